/*
 * Reads sound, sound table and bus fields from JSON, and loads clips through a cache kept in the
 * running engine context. The table reader passes each entry to the Sound reader, which calls
 * LoadClip only once the whole description has been checked. A malformed description fails the
 * field through the FieldContext, while a file that cannot be decoded just leaves a null clip and
 * the field still reads as successful.
 */
#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

#include "platform/audio/sound_codec.h"
#include "platform/audio/wav_file.h"
#include "platform/content/content.h"
#include "platform/core/engine_context.h"
#include "platform/core/log.h"

namespace engine::audio {
namespace {

struct ClipCache {
  std::mutex mutex;                      // tests load content from one thread; kept simple and safe
  std::map<std::string, ClipPtr> clips;  // null: refused once, not asked again
};
ClipCache& Cache() { return Running().State<ClipCache>(); }

}  // namespace

ClipPtr LoadClip(const std::string& id) {
  ClipCache& cache = Cache();
  // Held across the file read and decode, so a second thread asking for the same id waits and then
  // finds the entry instead of reading the file again.
  std::lock_guard lock(cache.mutex);
  if (auto it = cache.clips.find(id); it != cache.clips.end()) return it->second;
  WavReadResult read = ReadWav(content::PathOf(id));
  ClipPtr clip;
  if (read) {
    read.clip->id = id;
    clip = read.clip;
  } else {
    LogWarn("sound refused: " + id + ": expected " + read.error + "; it stays silent");
  }
  // A null clip is stored too, so neither the read nor the warning repeats until ClearClipCache.
  cache.clips[id] = clip;
  return clip;
}

void ClearClipCache() {
  std::lock_guard lock(Cache().mutex);
  Cache().clips.clear();
}

}  // namespace engine::audio

namespace engine {

bool FieldCodec<audio::Sound>::Read(const nlohmann::json& j, audio::Sound& v, FieldContext& c) {
  // Omitted keys and a null value keep these defaults: no clip, volume 1, no pitch spread.
  v = {};
  if (j.is_null()) return true;
  std::string id;
  if (j.is_string()) {
    id = j.get<std::string>();
  } else if (j.is_object()) {
    for (auto it = j.begin(); it != j.end(); ++it) {
      if (it.key() == "clip") {
        if (!codec::ReadString(it.value(), id, c)) return false;
      } else if (it.key() == "volume") {
        if (!codec::ReadFloat(it.value(), v.volume, c)) return false;
        // Negating >= refuses NaN as well; a plain < 0 would let it pass.
        if (!(v.volume >= 0.0f)) {
          c.Fail("a volume of 0 or more");
          return false;
        }
      } else if (it.key() == "pitchVariance") {
        if (!codec::ReadFloat(it.value(), v.pitchVariance, c)) return false;
        if (!(v.pitchVariance >= 0.0f && v.pitchVariance <= 0.5f)) {
          c.Fail("a pitchVariance from 0 to 0.5");
          return false;
        }
      } else {
        c.Fail("only clip, volume and pitchVariance (not \"" + it.key() + "\")");
        return false;
      }
    }
  } else {
    c.Fail("a clip id or {clip, volume, pitchVariance}");
    return false;
  }
  // An empty id is accepted and means silence, so it skips both this check and the load.
  if (!id.empty() && !content::IsContentId(id)) {
    c.Fail(std::string("a clip that is ") + content::kContentIdExpected);
    return false;
  }
  if (!id.empty()) v.clip = audio::LoadClip(id);
  return true;
}

bool FieldCodec<audio::SoundMap>::Read(const nlohmann::json& j, audio::SoundMap& v,
                                       FieldContext& c) {
  v = {};
  if (j.is_null()) return true;
  if (!j.is_object()) {
    c.Fail("a sound table {default, byTag, byMaterial}");
    return false;
  }
  auto readTable = [&](const nlohmann::json& t, std::map<std::string, audio::Sound>& out) {
    if (!t.is_object()) {
      c.Fail("an object of sounds by name");
      return false;
    }
    // Indexing creates the entry before it is read, so a null value in the table gives a silent
    // entry, which Find returns instead of moving on to the default.
    for (auto it = t.begin(); it != t.end(); ++it)
      if (!FieldCodec<audio::Sound>::Read(it.value(), out[it.key()], c)) return false;
    return true;
  };
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (it.key() == "default") {
      if (!FieldCodec<audio::Sound>::Read(it.value(), v.fallback, c)) return false;
    } else if (it.key() == "byTag") {
      if (!readTable(it.value(), v.byTag)) return false;
    } else if (it.key() == "byMaterial") {
      if (!readTable(it.value(), v.byMaterial)) return false;
    } else {
      c.Fail("only default, byTag and byMaterial (not \"" + it.key() + "\")");
      return false;
    }
  }
  return true;
}

bool FieldCodec<audio::Bus, void>::Read(const nlohmann::json& j, audio::Bus& v, FieldContext& c) {
  std::string name;
  if (!codec::ReadString(j, name, c)) return false;
  // The output is written only on a match; a refused name leaves the bus as it was.
  if (name == "effects")
    v = audio::Bus::Effects;
  else if (name == "music")
    v = audio::Bus::Music;
  else if (name == "interface")
    v = audio::Bus::Interface;
  else {
    c.Fail("\"effects\", \"music\" or \"interface\"");
    return false;
  }
  return true;
}

}  // namespace engine

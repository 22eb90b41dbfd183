/*
 * Switches music and effects on or off and keeps the choice in the save store. ApplySavedMute puts
 * a stored choice into the audio system; after that the audio system holds the state, and the
 * buttons read it from there both to flip a channel and to write the caption.
 */
#include "game/ui/mute_toggle.h"

#include "game/economy/save_manager.h"
#include "platform/audio/audio_system.h"
#include "platform/core/log.h"
#include "platform/save/save_store.h"

namespace game {
namespace {

engine::SaveRecord RecordOf(engine::audio::MuteState m) {
  engine::SaveRecord record = engine::SaveRecord::Object();
  record.Set("music", m.music);
  record.Set("effects", m.effects);
  return record;
}

}  // namespace

void ApplySavedMute(const engine::SaveStore& store) {
  std::optional<engine::SaveRecord> saved = store.LoadValue(MuteToggle::kSaveKey);
  // Nothing saved yet leaves the audio system's state untouched.
  if (!saved) return;
  // A record of the wrong shape is a damaged one: said once, and the sound stays on.
  engine::audio::MuteState m;
  bool damaged = !saved->IsObject();
  engine::ForEachProperty(*saved, [&](const std::string& name, const engine::SaveRecord& value) {
    // The read comes before the old flag so that it always runs, and the flag, once set, stays
    // set: a bad "music" followed by a good "effects" still gives damaged = true.
    if (name == "music") damaged = !engine::ReadValue(value, m.music) || damaged;
    if (name == "effects") damaged = !engine::ReadValue(value, m.effects) || damaged;
  });
  if (damaged) {
    engine::LogWarn(std::string("save: record under \"") + MuteToggle::kSaveKey +
                    "\" is damaged; the sound is on");
    // Drops a half-read result, so one good field of a damaged record is not applied.
    m = {};
  }
  engine::audio::Audio().SetMute(m);
}

void MuteToggle::Start() {
  if (channel != "music" && channel != "effects")
    engine::LogWarn("MuteToggle: channel must be \"music\" or \"effects\", not \"" + channel +
                    "\"");
  ShowState();
}

void MuteToggle::Toggle() {
  engine::audio::AudioSystem& audio = engine::audio::Audio();
  // Starts from the mute in effect, override included, so the press flips what the player hears.
  engine::audio::MuteState m = audio.EffectiveMute();
  if (channel == "music")
    m.music = !m.music;
  else if (channel == "effects")
    m.effects = !m.effects;
  else
    return;
  audio.SetMute(m);
  audio.SetMuteOverride(std::nullopt);  // the player's own choice wins over --mute from now on
  if (SaveManager* save = SaveManager::Instance())
    if (engine::SaveStore* store = save->Store()) store->SaveValue(kSaveKey, RecordOf(m));
  ShowState();
}

void MuteToggle::ShowState() {
  engine::ui::Text* text = caption.Get();
  if (!text) return;
  const engine::audio::MuteState m = engine::audio::Audio().EffectiveMute();
  const bool muted = channel == "music" ? m.music : m.effects;
  text->SetText(label + (muted ? " off" : " on"));
}

}  // namespace game

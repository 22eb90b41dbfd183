#include "game/ui/mute_toggle.h"

#include "game/economy/save_manager.h"
#include "platform/audio/audio_system.h"
#include "platform/core/log.h"
#include "platform/save/save_store.h"

namespace game {
namespace {

nlohmann::json ToJson(engine::audio::MuteState m) {
  return {{"music", m.music}, {"effects", m.effects}};
}

}  // namespace

void ApplySavedMute(const engine::SaveStore& store) {
  std::optional<nlohmann::json> saved = store.LoadJson(MuteToggle::kSaveKey);
  if (!saved) return;
  // A record of the wrong shape is a damaged one: said once, and the sound stays on.
  engine::audio::MuteState m;
  bool damaged = !saved->is_object();
  engine::ForEachProperty(*saved, [&](const std::string& name, const nlohmann::json& value) {
    if (name == "music") damaged = !engine::ReadValue(value, m.music) || damaged;
    if (name == "effects") damaged = !engine::ReadValue(value, m.effects) || damaged;
  });
  if (damaged) {
    engine::LogWarn(std::string("save: record under \"") + MuteToggle::kSaveKey +
                    "\" is damaged; the sound is on");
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
    if (engine::SaveStore* store = save->Store()) store->SaveJson(kSaveKey, ToJson(m));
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

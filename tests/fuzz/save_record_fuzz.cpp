// A value in the save store, read back under every key the game reads: the level, the sword
// list, the inventory, the sound switches and the reminder list.
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "game/economy/inventory_save_type.h"
#include "game/economy/weapon_save_type.h"
#include "game/ui/mute_toggle.h"
#include "platform/content/content.h"
#include "platform/core/json_text.h"
#include "platform/device/desktop_notifications.h"
#include "platform/device/notifications.h"
#include "platform/save/save_json.h"
#include "platform/save/save_store.h"
#include "tests/fuzz/fuzz_content.h"
#include "tests/support/temp_folder.h"

namespace {
// The static initialiser runs once, so the first input opens the store and later ones reuse it.
// Both adapters are registered before the store is returned, ahead of any load of the game's
// types.
engine::SaveStore& Store() {
  static engine::SaveStore* store = [] {
    // Removed when the process ends normally (libFuzzer exits through exit()).
    static kestrune::testing::TempFolder folder("kestrune-fuzz-save");
    if (!folder.Ok()) std::abort();
    auto* s = new engine::SaveStore(engine::SaveStore::Open(folder.File("save.db")).store);
    s->RegisterAdapter(game::WeaponSaveType{});
    s->RegisterAdapter(game::InventorySaveType{});
    return s;
  }();
  return *store;
}
}  // namespace

// Stores one parsed value under six keys, so each reader also meets data shaped for another.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::InitContent();
  engine::JsonTextError bad;
  auto value =
      engine::ParseJsonText(std::string_view(reinterpret_cast<const char*>(data), size), bad);
  // Input that is not JSON ends here, so only parsed values reach the readers below.
  if (!value) return 0;
  engine::SaveStore& store = Store();
  const engine::SaveRecord record = engine::ToRecord(*value);
  // Every key is rewritten for each input, so the reads below don't see the previous input's
  // values.
  store.SaveAll(std::vector<engine::SaveEntry>{{"current_lvl", record},
                                               {"Weapons", record},
                                               {"Inventory", record},
                                               {"device.notifications", record},
                                               {"device.notification_channels", record},
                                               {"SoundMute", record}});
  store.LoadInt("current_lvl", 1);
  game::ApplySavedMute(store);
  std::vector<game::Weapon> swords(3);
  // These pointers aim into swords, which must not grow while the list is in use.
  std::vector<game::Weapon*> list{&swords[0], &swords[1], &swords[2]};
  store.LoadListInto("Weapons", list);
  game::Inventory inventory;
  store.LoadInto("Inventory", inventory);
  // The fixed clock keeps a replayed input repeatable.
  engine::DesktopNotifications notifications(
      store, [] { return engine::LocalDateTime{2025, 3, 24, 18, 30, 0}; });
  notifications.Pending();
  notifications.Channels();
  engine::Notification n;
  n.channelId = "mainChannel";
  // One day after the fixed clock, so the reminder is still ahead when sent, on top of whatever
  // the stored record held.
  n.fireTime = {2025, 3, 25, 18, 30, 0};
  notifications.Send(n);
  return 0;
}

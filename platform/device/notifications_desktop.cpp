/*
 * Keeps channels and reminders as two JSON values in the save store and fires nothing itself. Each
 * call reads the stored value afresh, and changes go through UpdateJson, which hands the old value
 * to a function that returns the new one. A reminder counts as fired once its time is no longer
 * later than the clock: Pending leaves it out, and the next Send drops it from the store.
 */
#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/core/log.h"
#include "platform/device/desktop_notifications.h"
#include "platform/device/notifications.h"
#include "platform/save/save_json.h"
#include "platform/save/save_store.h"

namespace engine {
namespace {
using nlohmann::json;

constexpr const char* kChannelsKey = "device.notification_channels";
constexpr const char* kRemindersKey = "device.notifications";

// The property names must match those in ChannelFrom, which reads the record back.
json ChannelRecord(const NotificationChannel& c) {
  return {{"id", c.id},
          {"name", c.name},
          {"description", c.description},
          {"importance", c.importance},
          {"canBypassDnd", c.canBypassDnd},
          {"canShowBadge", c.canShowBadge},
          {"enableLights", c.enableLights},
          {"enableVibration", c.enableVibration},
          {"vibrationPattern", c.vibrationPattern},
          {"lockScreenVisibility", c.lockScreenVisibility}};
}

// Properties are matched by name, so their order does not matter and an absent one leaves the
// struct's default.
NotificationChannel ChannelFrom(const json& record) {
  NotificationChannel c;
  ForEachProperty(record, [&](const std::string& name, const json& v) {
    if (name == "id") ReadValue(v, c.id);
    if (name == "name") ReadValue(v, c.name);
    if (name == "description") ReadValue(v, c.description);
    if (name == "importance") ReadValue(v, c.importance);
    if (name == "canBypassDnd") ReadValue(v, c.canBypassDnd);
    if (name == "canShowBadge") ReadValue(v, c.canShowBadge);
    if (name == "enableLights") ReadValue(v, c.enableLights);
    if (name == "enableVibration") ReadValue(v, c.enableVibration);
    if (name == "lockScreenVisibility") ReadValue(v, c.lockScreenVisibility);
    if (name == "vibrationPattern" && v.is_array()) {
      for (const json& ms : v) {
        std::int64_t value = 0;
        if (ReadValue(ms, value)) c.vibrationPattern.push_back(value);
      }
    }
  });
  return c;
}

// The id is a separate argument because Send picks it, whatever the notification's own id field
// holds.
json ReminderRecord(int id, const Notification& n) {
  return {{"id", id},
          {"title", n.title},
          {"text", n.text},
          {"fireTime", FormatLocal(n.fireTime)},
          {"channelId", n.channelId}};
}

// Null for a record that lacks an id or a readable fire time.
std::optional<Notification> ReminderFrom(const json& record) {
  Notification n;
  bool hasTime = false;
  ForEachProperty(record, [&](const std::string& name, const json& v) {
    std::string text;
    if (name == "id") ReadValue(v, n.id);
    if (name == "title") ReadValue(v, n.title);
    if (name == "text") ReadValue(v, n.text);
    if (name == "channelId") ReadValue(v, n.channelId);
    if (name == "fireTime" && ReadValue(v, text)) {
      if (auto t = ParseLocal(text)) {
        n.fireTime = *t;
        hasTime = true;
      }
    }
  });
  // An absent id leaves n.id at 0, so one test rejects missing and non-positive ids alike.
  if (!hasTime || n.id <= 0) return std::nullopt;
  return n;
}

// Identifiers stay positive: after the largest int the count starts again at 1.
int NextId(int id) { return id >= std::numeric_limits<int>::max() ? 1 : id + 1; }

// The stored reminder list: { "nextId": n, "scheduled": [ records ] }.
json RemindersOrEmpty(const std::optional<json>& stored) {
  // Anything but an object with a "scheduled" array counts as an empty list, so callers can loop
  // over that array unchecked; the next write then replaces the malformed value.
  if (stored && stored->is_object() && stored->contains("scheduled") &&
      (*stored)["scheduled"].is_array()) {
    return *stored;
  }
  return {{"nextId", 1}, {"scheduled", json::array()}};
}

}  // namespace

// An empty clock falls back to the device's local time, so clock_ can be called without a check.
DesktopNotifications::DesktopNotifications(SaveStore& store, LocalClock clock)
    : store_(store), clock_(clock ? std::move(clock) : LocalClock(LocalNow)) {}

void DesktopNotifications::RegisterChannel(const NotificationChannel& channel) {
  bool ok = UpdateJson(store_, kChannelsKey, [&](std::optional<json> stored) {
    json channels = stored && stored->is_object() ? *stored : json::object();
    // Channels are keyed by id, so registering an id again overwrites its whole record.
    channels[channel.id] = ChannelRecord(channel);
    return channels;
  });
  if (ok) LogDebug("notifications: channel \"" + channel.id + "\" registered");
}

int DesktopNotifications::Send(const Notification& notification) {
  auto channels = LoadJson(store_, kChannelsKey);
  // An unknown channel only causes a warning; the reminder is still stored below.
  if (!channels || !channels->is_object() || !channels->contains(notification.channelId)) {
    LogWarn("notifications: \"" + notification.title + "\" is on unknown channel \"" +
            notification.channelId + "\"");
  }
  const LocalDateTime now = clock_();
  int id = -1;
  bool ok = UpdateJson(store_, kRemindersKey, [&](std::optional<json> stored) {
    json reminders = RemindersOrEmpty(stored);
    int next = 1;
    ReadValue(reminders["nextId"], next);
    json kept = json::array();
    std::set<int> taken;
    // Copies over only readable reminders that are still due, which keeps the list from growing
    // with fired ones and frees their ids.
    for (const json& record : reminders["scheduled"]) {
      auto n = ReminderFrom(record);
      if (n && n->fireTime > now) {
        kept.push_back(record);
        taken.insert(n->id);
      }
    }
    // Starts at the stored counter, raised to at least 1, and steps past ids still in use, which
    // matters once the count has wrapped. With nextId 7 and reminders 7 and 8 pending, the new one
    // gets 9 and nextId becomes 10.
    id = std::max(next, 1);
    while (taken.count(id)) id = NextId(id);
    kept.push_back(ReminderRecord(id, notification));
    return json{{"nextId", NextId(id)}, {"scheduled", kept}};
  });
  // The id may already have been picked when the update fails, so the result depends on ok and not
  // on id.
  if (!ok) return -1;
  LogDebug("notifications: \"" + notification.title + "\" scheduled for " +
           FormatLocal(notification.fireTime));
  return id;
}

std::vector<Notification> DesktopNotifications::Pending() {
  std::vector<Notification> pending;
  // Reads without writing back, so fired reminders are filtered from the result but stay stored
  // until the next Send.
  json reminders = RemindersOrEmpty(LoadJson(store_, kRemindersKey));
  const LocalDateTime now = clock_();
  for (const json& record : reminders["scheduled"]) {
    auto n = ReminderFrom(record);
    if (n && n->fireTime > now) pending.push_back(*n);
  }
  // Send appends, so stored order is the order sent; the stable sort keeps it for equal fire
  // times.
  std::stable_sort(
      pending.begin(), pending.end(),
      [](const Notification& a, const Notification& b) { return a.fireTime < b.fireTime; });
  return pending;
}

void DesktopNotifications::CancelAllScheduled() {
  UpdateJson(store_, kRemindersKey, [](std::optional<json> stored) {
    json reminders = RemindersOrEmpty(stored);
    // Only the list is emptied. The counter stays, so new reminders do not at once reuse the ids
    // of cancelled ones.
    reminders["scheduled"] = json::array();
    return reminders;
  });
}

std::vector<NotificationChannel> DesktopNotifications::Channels() const {
  std::vector<NotificationChannel> channels;
  auto stored = LoadJson(store_, kChannelsKey);
  if (!stored || !stored->is_object()) return channels;
  // A json object iterates in key order, so channels come out sorted by id, not in the order
  // registered.
  for (const auto& item : stored->items()) channels.push_back(ChannelFrom(item.value()));
  return channels;
}

std::string FormatNotificationLine(const Notification& n) {
  std::string when = FormatLocal(n.fireTime);
  // Index 10 is the T after a ten-character date such as 2025-03-24.
  when[10] = ' ';
  return when + "  " + n.channelId + "  " + n.title + ": " + n.text;
}

}  // namespace engine

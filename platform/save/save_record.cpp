/*
 * Wraps one JSON value so that record adapters can build and read it without including the JSON
 * library. Each record owns its value through a holder that is never null, which is why the
 * methods use it unchecked. Set and Append build values up, while At and ForEachProperty hand out
 * copies, so changing those leaves the source alone. The Read methods rely on the type checks of
 * the JSON ReadValue.
 */
#include "platform/save/save_record.h"

#include "platform/save/save_json.h"

namespace engine {

SaveRecord::SaveRecord() : data_(std::make_unique<Data>()) {}
SaveRecord::SaveRecord(bool flag) : data_(std::make_unique<Data>(Data{flag})) {}
SaveRecord::SaveRecord(int whole) : data_(std::make_unique<Data>(Data{whole})) {}
SaveRecord::SaveRecord(std::int64_t whole) : data_(std::make_unique<Data>(Data{whole})) {}
SaveRecord::SaveRecord(double number) : data_(std::make_unique<Data>(Data{number})) {}
SaveRecord::SaveRecord(const char* text) : data_(std::make_unique<Data>(Data{text})) {}
SaveRecord::SaveRecord(const std::string& text) : data_(std::make_unique<Data>(Data{text})) {}

SaveRecord SaveRecord::Object() { return ToRecord(nlohmann::json::object()); }
SaveRecord SaveRecord::List() { return ToRecord(nlohmann::json::array()); }

SaveRecord::SaveRecord(const SaveRecord& other) : data_(std::make_unique<Data>(*other.data_)) {}
// A moved-from record is null again, never empty of its value holder.
SaveRecord::SaveRecord(SaveRecord&& other) noexcept
    : data_(std::exchange(other.data_, std::make_unique<Data>())) {}
SaveRecord& SaveRecord::operator=(const SaveRecord& other) {
  // Copies into the existing holder instead of replacing it, so references from Get() stay valid.
  if (this != &other) data_->json = other.data_->json;
  return *this;
}
SaveRecord& SaveRecord::operator=(SaveRecord&& other) noexcept {
  if (this != &other) data_->json = std::move(other.data_->json);
  return *this;
}
// Defined here, where Data is a complete type that the unique_ptr can delete.
SaveRecord::~SaveRecord() = default;

void SaveRecord::Set(const std::string& name, SaveRecord value) {
  // Only null turns into a record. On a list, number or text, the named access below throws a JSON
  // type error.
  if (data_->json.is_null()) data_->json = nlohmann::json::object();
  data_->json[name] = std::move(value.data_->json);
}

void SaveRecord::Append(SaveRecord value) {
  // As in Set, only null is converted; appending to a record or a plain value throws.
  if (data_->json.is_null()) data_->json = nlohmann::json::array();
  data_->json.push_back(std::move(value.data_->json));
}

bool SaveRecord::IsObject() const { return data_->json.is_object(); }
bool SaveRecord::IsList() const { return data_->json.is_array(); }
std::size_t SaveRecord::Size() const { return IsList() ? data_->json.size() : 0; }
SaveRecord SaveRecord::At(std::size_t i) const {
  // An index past the end, or a value that is not a list, gives a null record.
  return i < Size() ? ToRecord(data_->json[i]) : SaveRecord();
}

void SaveRecord::ForEachProperty(
    const std::function<void(const std::string&, const SaveRecord&)>& visit) const {
  // Qualified because the member's own name would hide the free function. Each visited record is a
  // temporary copy, gone once visit returns.
  engine::ForEachProperty(data_->json, [&](const std::string& name, const nlohmann::json& value) {
    visit(name, ToRecord(value));
  });
}

std::string SaveRecord::Shown(std::size_t max) const {
  // The replace handler swaps invalid UTF-8 for a substitute character, where the default one
  // would throw in the middle of logging.
  std::string shown = data_->json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  // The dots come on top of the limit: 50 bytes with max 40 are shown as 43.
  if (shown.size() > max) shown = shown.substr(0, max) + "...";
  return shown;
}

bool SaveRecord::ReadBool(bool& out) const { return ReadValue(data_->json, out); }
bool SaveRecord::ReadInteger(std::int64_t min, std::int64_t max, std::int64_t& out) const {
  std::int64_t v = 0;
  // Reads into a local first, so a refused value leaves out untouched: 300 with a max of 127
  // returns false.
  if (!ReadValue(data_->json, v) || v < min || v > max) return false;
  out = v;
  return true;
}
bool SaveRecord::ReadUnsigned(std::uint64_t max, std::uint64_t& out) const {
  std::uint64_t v = 0;
  // Negative numbers already fail in ReadValue, so only the upper limit is checked here.
  if (!ReadValue(data_->json, v) || v > max) return false;
  out = v;
  return true;
}
bool SaveRecord::ReadNumber(double& out) const { return ReadValue(data_->json, out); }
bool SaveRecord::ReadText(std::string& out) const { return ReadValue(data_->json, out); }

bool SaveRecord::operator==(const SaveRecord& other) const {
  return data_->json == other.data_->json;
}

}  // namespace engine

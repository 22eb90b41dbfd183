/*
 * Keeps the descriptions of registered types and uses them to look up fields, call methods by name
 * and name types in messages. Lookups of fields and methods climb the base chain from the most
 * derived type. The codec readers turn JSON into field values: each either fills its output and
 * returns true, or reports what it expected through FieldContext::Fail and returns false. Limits
 * are parsed out of a field's doc text when the field is registered, and checked after its value
 * is read.
 */
#include "platform/core/reflection.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>

#include "platform/core/json_text.h"
#include "platform/core/log.h"
#include "platform/core/object.h"

namespace engine {

namespace {

// A whole number text such as "0", "-1.5" or "179"; nullopt for anything else.
std::optional<double> LimitNumber(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  // strtod on an empty text stops at the end at once, so the test below would accept it as 0 and
  // "[..5]" would become a range.
  if (text.empty()) return std::nullopt;
  // strtod needs a terminating null, which a string_view into the doc does not have.
  const std::string s(text);
  char* end = nullptr;
  const double v = std::strtod(s.c_str(), &end);
  if (end != s.c_str() + s.size()) return std::nullopt;
  return v;
}

// std::to_string writes six decimals: 1.5 gives "1.500000" and is cut to "1.5", while 10 gives
// "10.000000", then "10." and "10". The point stops the erase, so the zeros of the whole part
// stay.
std::string LimitText(double v) {
  std::string s = std::to_string(v);
  s.erase(s.find_last_not_of('0') + 1);
  if (s.back() == '.') s.pop_back();
  return s;
}

}  // namespace

// Takes the first bracket that reads as a limit and passes over others, such as units: "Speed
// [m/s] [0..20]" gives min 0 and max 20. Returns nullopt when no bracket fits.
std::optional<FieldLimit> ParseFieldLimit(std::string_view doc) {
  for (std::size_t open = doc.find('['); open != std::string_view::npos;
       open = doc.find('[', open + 1)) {
    const std::size_t close = doc.find(']', open);
    if (close == std::string_view::npos) break;
    std::string_view inside = doc.substr(open + 1, close - open - 1);
    FieldLimit limit;
    // Tested before ">", which also matches the start of ">=5" and would leave "=5", not a number,
    // so the limit would be lost.
    if (inside.rfind(">=", 0) == 0) {
      if (auto v = LimitNumber(inside.substr(2))) return limit.min = *v, limit;
    } else if (inside.rfind(">", 0) == 0) {
      if (auto v = LimitNumber(inside.substr(1))) {
        limit.min = *v;
        limit.minExclusive = true;
        return limit;
      }
    } else if (std::size_t dots = inside.find(".."); dots != std::string_view::npos) {
      auto lo = LimitNumber(inside.substr(0, dots)), hi = LimitNumber(inside.substr(dots + 2));
      if (lo && hi) {
        limit.min = *lo;
        limit.max = *hi;
        limit.hasMax = true;
        return limit;
      }
    }
  }
  return std::nullopt;
}

std::string FieldLimit::Expected() const {
  if (hasMax) return "a value from " + LimitText(min) + " to " + LimitText(max);
  return std::string(minExclusive ? "a value above " : "a value of at least ") + LimitText(min);
}

// Fields of the base come first, then the type's own, in the order they were registered.
std::vector<const FieldInfo*> TypeInfo::AllFields() const {
  std::vector<const FieldInfo*> out;
  if (base) out = base->AllFields();
  for (const FieldInfo& f : fields) out.push_back(&f);
  return out;
}

// The nearest type wins, so a field of a derived type hides one of the same name in its base.
const FieldInfo* TypeInfo::FindField(const std::string& field) const {
  for (const TypeInfo* t = this; t; t = t->base)
    for (const FieldInfo& f : t->fields)
      if (f.name == field) return &f;
  return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(const std::string& method) const {
  for (const TypeInfo* t = this; t; t = t->base)
    for (const MethodInfo& m : t->methods)
      if (m.name == method) return &m;
  return nullptr;
}

// Compares addresses, not names, so both sides must be the registry's own descriptions; a copied
// TypeInfo would not match.
bool TypeInfo::IsA(const TypeInfo& other) const {
  for (const TypeInfo* t = this; t; t = t->base)
    if (t == &other) return true;
  return false;
}

TypeRegistry& TypeRegistry::Get() {
  static TypeRegistry registry;
  return registry;
}

const TypeInfo* TypeRegistry::Find(const std::string& name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second.get();
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

TypeInfo& TypeRegistry::Add(TypeInfo info) {
  // Registering twice (two module init calls) keeps the first description.
  if (auto it = byName_.find(info.name); it != byName_.end()) return *it->second;
  // Held on the heap so that its address stays the same when ownership moves into byName_; byType_
  // and the base pointers of derived types keep that address.
  auto owned = std::make_unique<TypeInfo>(std::move(info));
  TypeInfo& ref = *owned;
  byType_[ref.type] = &ref;
  byName_[ref.name] = std::move(owned);
  return ref;
}

std::vector<const TypeInfo*> TypeRegistry::All() const {
  std::vector<const TypeInfo*> out;
  for (auto& [name, info] : byName_) out.push_back(info.get());
  return out;
}

namespace {
std::map<std::type_index, std::string>& TypeNames() {
  static std::map<std::type_index, std::string> names;
  return names;
}
}  // namespace

void RegisterTypeName(std::type_index type, std::string name) {
  TypeNames()[type] = std::move(name);
}

// Tries the registered description first, then a name given to RegisterTypeName, then the
// demangled C++ name, and falls back to the raw name if demangling fails.
std::string TypeNameOf(std::type_index type) {
  if (const TypeInfo* t = TypeRegistry::Get().Find(type)) return t->name;
  if (auto it = TypeNames().find(type); it != TypeNames().end()) return it->second;
  int status = 0;
  // __cxa_demangle returns a malloc'd buffer, so it is released with free, not delete.
  std::unique_ptr<char, void (*)(void*)> demangled(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  return status == 0 && demangled ? demangled.get() : type.name();
}

bool CallMethod(Component& component, const std::string& method) {
  return CallMethod(component, method, nullptr);
}

// True means the method was found and called, not that it did anything: one that takes an object
// but gets null goes to its plain call, which only logs a warning. An argument given to a method
// that takes none is ignored.
bool CallMethod(Component& component, const std::string& method, Object* argument) {
  const TypeInfo* type = component.Type();
  // typeid on the reference gives the component's dynamic type, so the description found is that
  // of the derived class.
  if (!type) type = TypeRegistry::Get().Find(typeid(component));
  if (!type) return false;
  const MethodInfo* m = type->FindMethod(method);
  if (!m) return false;
  if (m->TakesObject() && argument) {
    m->callWithObject(&component, *argument);
  } else {
    m->call(&component);
  }
  return true;
}

namespace detail {
void RefuseCallWithoutObject(const std::string& typeAndMethod) {
  LogWarn(typeAndMethod + " takes an object and was called without one; nothing done");
}
}  // namespace detail

namespace codec {

bool ReadBool(const nlohmann::json& j, bool& out, FieldContext& ctx) {
  if (!j.is_boolean()) {
    ctx.Fail("true or false");
    return false;
  }
  out = j.get<bool>();
  return true;
}

bool ReadInt(const nlohmann::json& j, int& out, FieldContext& ctx) {
  if (!JsonInt(j, out)) {
    ctx.Fail("a whole number (32-bit)");
    return false;
  }
  return true;
}

bool ReadFloat(const nlohmann::json& j, float& out, FieldContext& ctx) {
  if (!JsonFloat(j, out)) {
    ctx.Fail("a number within the range of a float");
    return false;
  }
  return true;
}

bool ReadString(const nlohmann::json& j, std::string& out, FieldContext& ctx) {
  if (!j.is_string()) {
    ctx.Fail("a string");
    return false;
  }
  out = j.get<std::string>();
  return true;
}

// The length must be exactly n. Elements are written as they are read, so a bad one leaves those
// before it already changed in out.
bool ReadFloats(const nlohmann::json& j, float* out, int n, FieldContext& ctx, const char* what) {
  if (!j.is_array() || static_cast<int>(j.size()) != n) {
    ctx.Fail(what);
    return false;
  }
  for (int i = 0; i < n; ++i) {
    if (!JsonFloat(j[i], out[i])) {
      ctx.Fail(what);
      return false;
    }
  }
  return true;
}

bool ReadColor(const nlohmann::json& j, glm::vec4& out, FieldContext& ctx) {
  const char* what = "a colour: [r, g, b], [r, g, b, a] or \"#rrggbb[aa]\"";
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
      char* end = nullptr;
      unsigned long v = std::strtoul(s.c_str() + 1, &end, 16);
      // strtoul stops at the first character that is not a hex digit, so only a text read to its
      // end counts.
      if (end && *end == '\0') {
        // Six digits lack alpha, so they move up a byte and get ff: "#ff0000" becomes 0xff0000ff,
        // which is opaque red (1, 0, 0, 1).
        if (s.size() == 7) v = (v << 8) | 0xff;
        out = glm::vec4((v >> 24) & 0xff, (v >> 16) & 0xff, (v >> 8) & 0xff, v & 0xff) / 255.0f;
        return true;
      }
    }
    ctx.Fail(what);
    return false;
  }
  if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
    // Set beforehand because a list of three leaves alpha unwritten; a list of four overwrites it.
    out.a = 1.0f;
    return ReadFloats(j, &out.x, static_cast<int>(j.size()), ctx, what);
  }
  ctx.Fail(what);
  return false;
}

bool ReadLayerMask(const nlohmann::json& j, LayerMask& out, FieldContext& ctx) {
  const char* what = "a layer mask: a list of layer names or numbers 0-31";
  // A bare number is the mask itself, while a number in a list is a layer: 5 sets bits 0 and 2,
  // but [5] sets bit 5.
  if (j.is_number_integer()) {
    std::int64_t bits = 0;
    if (!JsonInt(j, 0, 0xffffffffLL, bits)) {
      ctx.Fail(what);
      return false;
    }
    out.bits = static_cast<uint32_t>(bits);
    return true;
  }
  if (!j.is_array()) {
    ctx.Fail(what);
    return false;
  }
  // The list replaces the earlier mask instead of adding to it, so an empty list selects no layer.
  out.bits = 0;
  for (const auto& item : j) {
    int layer = -1;
    if (item.is_string())
      layer = ctx.LayerByName(item.get<std::string>());
    else if (!JsonInt(item, layer))
      layer = -1;
    // Catches unknown names and unreadable items, both -1 by now, and keeps the shift below within
    // the mask's bits.
    if (layer < 0 || layer >= kLayerCount) {
      ctx.Fail(what);
      return false;
    }
    out.bits |= 1u << layer;
  }
  return true;
}

bool IsArray(const nlohmann::json& j) { return j.is_array(); }
size_t ArraySize(const nlohmann::json& j) { return j.size(); }
const nlohmann::json& ArrayItem(const nlohmann::json& j, size_t i) { return j[i]; }

// Matches the exact type only, so a component of a derived type is passed over even if it comes
// first. The reader of component refs tries this before GetComponent, which accepts derived types
// too.
Component* FindComponentOn(Object* object, std::type_index type) {
  if (!object) return nullptr;
  for (const auto& c : object->Components()) {
    const Component& component = *c;  // typeid of a named object: no call inside typeid
    if (std::type_index(typeid(component)) == type) return c.get();
  }
  return nullptr;
}

}  // namespace codec
}  // namespace engine

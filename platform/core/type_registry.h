#pragma once
// Type descriptions: the designer fields and named methods of components and data assets.
// Content loading, Instantiate (which copies designer fields only), button bindings, delayed
// calls and animation events all go through these descriptions, and `kestrune check
// --components` prints them, so the reference and the code never disagree.
//
// This header is the light half, for code that looks types up or calls methods by name; it
// keeps the JSON library out. The registering half (field codecs and TypeBuilder, with the whole
// JSON library) is platform/core/reflection.h, included by the *_types.cpp files that register
// types.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace engine {

class Object;
class Component;
class Trackable;

/// What a field reader may ask of the loader, and the content value it reads: both are in the
/// registering half (platform/core/reflection.h), with the JSON library.
class FieldContext;
struct FieldValue;

/// The range a numeric designer field must lie in, written in its doc as "[> 0]", "[>= 0]" or
/// "[0..1]": the reference prints it and the loader refuses a value outside it.
struct FieldLimit {
  double min = 0.0, max = 0.0;
  bool hasMax = false;
  bool minExclusive = false;
  bool Allows(double v) const {
    return (minExclusive ? v > min : v >= min) && (!hasMax || v <= max);
  }
  /// What a refusal says was expected, e.g. "a value above 0".
  std::string Expected() const;
};

/// The limit written in a field's doc, if any.
std::optional<FieldLimit> ParseFieldLimit(std::string_view doc);

struct FieldInfo {
  std::string name;
  std::string doc;
  /// Set for a numeric field whose doc states a limit.
  std::optional<FieldLimit> limit;
  std::function<std::string()> typeName;
  std::function<bool(void* self, const FieldValue&, FieldContext&)> read;
  std::function<void(const void* src, void* dst)> copy;
  /// Rewrites references (Instantiate points copies at copies); empty for plain values.
  std::function<void(void* self, const std::function<Trackable*(Trackable*)>& map)> remap;
};

struct MethodInfo {
  std::string name;
  /// The call without an argument. For a method that takes an object it refuses with one log
  /// line instead (a delayed call or an animation event has no object to give).
  std::function<void(void* self)> call;
  /// Set only for methods that take an object; a button binding passes its "argument".
  std::function<void(void* self, Object& argument)> callWithObject;
  bool TakesObject() const { return static_cast<bool>(callWithObject); }
};

struct TypeInfo {
  std::string name;
  std::string doc;
  std::type_index type = typeid(void);
  const TypeInfo* base = nullptr;
  bool isComponent = false;
  std::function<std::unique_ptr<Component>()> createComponent;  // components
  std::function<std::shared_ptr<void>()> createAsset;           // data assets
  std::vector<FieldInfo> fields;
  std::vector<MethodInfo> methods;
  /// Animator parameters this component sets by name; the check holds controllers to them.
  std::vector<std::string> animatorParameters;

  /// Fields of this type and its bases, base first.
  std::vector<const FieldInfo*> AllFields() const;
  const FieldInfo* FindField(const std::string& field) const;
  const MethodInfo* FindMethod(const std::string& method) const;
  bool IsA(const TypeInfo& other) const;
};

class TypeRegistry {
 public:
  static TypeRegistry& Get();
  const TypeInfo* Find(const std::string& name) const;
  const TypeInfo* Find(std::type_index type) const;
  TypeInfo& Add(TypeInfo info);
  std::vector<const TypeInfo*> All() const;  // sorted by name

 private:
  std::map<std::string, std::unique_ptr<TypeInfo>> byName_;
  std::map<std::type_index, TypeInfo*> byType_;
};

/// Registered name of a C++ type, or a readable fallback (the demangled C++ name).
std::string TypeNameOf(std::type_index type);
/// Names a type that is not a component (an asset kind such as a mesh) for references and errors.
void RegisterTypeName(std::type_index type, std::string name);

/// Calls a registered method by name on a component; false when its type has none.
bool CallMethod(Component& component, const std::string& method);
/// The same with an object for methods that take one (`argument` is ignored by the others; a
/// method that takes an object and gets null refuses with one log line).
bool CallMethod(Component& component, const std::string& method, Object* argument);

}  // namespace engine

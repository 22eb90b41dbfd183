#pragma once
// Registering types: the field codecs (how each field type is read from JSON, copied and
// remapped) and TypeBuilder. Included by the *_types.cpp files that register types; code that
// only looks types up uses platform/core/type_registry.h.
//
// Each module registers its types from one function (for example RegisterPhysicsTypes()),
// called once at start-up; there is no static-initialisation magic.

#include <functional>
#include <glm/glm.hpp>
#include <initializer_list>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/layer_mask.h"
#include "platform/core/trackable.h"
#include "platform/core/type_registry.h"

namespace engine {

/// What a field reader may ask of the loader. Implemented by platform/content.
class FieldContext {
 public:
  virtual ~FieldContext() = default;
  /// An object of the same file ({"ref": "Path/To/Object"}) or a template root
  /// ({"template": "templates/x.json"}); null with an error recorded otherwise.
  virtual Object* ResolveObject(const nlohmann::json& value) = 0;
  /// An asset ({"asset": "materials/x.json"} or a plain id string) of the given C++ type.
  virtual std::shared_ptr<void> ResolveAsset(const nlohmann::json& value, std::type_index type) = 0;
  virtual int LayerByName(const std::string& name) = 0;  // -1 when unknown
  /// Records what was expected at the current place; the first error wins.
  virtual void Fail(const std::string& expected) = 0;
};

/// One value of a content file, as a field reader gets it.
struct FieldValue {
  const nlohmann::json& json;
};

// ---- Field codecs: how each field type is read from JSON, copied and remapped. ----

template <class F, class = void>
struct FieldCodec;  // undefined: a field type without a codec fails to compile

namespace codec {
bool ReadBool(const nlohmann::json& j, bool& out, FieldContext& ctx);
bool ReadInt(const nlohmann::json& j, int& out, FieldContext& ctx);
bool ReadFloat(const nlohmann::json& j, float& out, FieldContext& ctx);
bool ReadString(const nlohmann::json& j, std::string& out, FieldContext& ctx);
bool ReadFloats(const nlohmann::json& j, float* out, int n, FieldContext& ctx, const char* what);
bool ReadColor(const nlohmann::json& j, glm::vec4& out, FieldContext& ctx);
bool ReadLayerMask(const nlohmann::json& j, LayerMask& out, FieldContext& ctx);
bool IsArray(const nlohmann::json& j);
size_t ArraySize(const nlohmann::json& j);
const nlohmann::json& ArrayItem(const nlohmann::json& j, size_t i);
Component* FindComponentOn(Object* object, std::type_index type);
}  // namespace codec

template <>
struct FieldCodec<bool> {
  static std::string Name() { return "bool"; }
  static bool Read(const nlohmann::json& j, bool& v, FieldContext& c) {
    return codec::ReadBool(j, v, c);
  }
};
template <>
struct FieldCodec<int> {
  static std::string Name() { return "int"; }
  static bool Read(const nlohmann::json& j, int& v, FieldContext& c) {
    return codec::ReadInt(j, v, c);
  }
};
template <>
struct FieldCodec<float> {
  static std::string Name() { return "float"; }
  static bool Read(const nlohmann::json& j, float& v, FieldContext& c) {
    return codec::ReadFloat(j, v, c);
  }
};
template <>
struct FieldCodec<std::string> {
  static std::string Name() { return "string"; }
  static bool Read(const nlohmann::json& j, std::string& v, FieldContext& c) {
    return codec::ReadString(j, v, c);
  }
};
template <>
struct FieldCodec<glm::vec2> {
  static std::string Name() { return "vec2 [x, y]"; }
  static bool Read(const nlohmann::json& j, glm::vec2& v, FieldContext& c) {
    return codec::ReadFloats(j, &v.x, 2, c, "an array of 2 numbers");
  }
};
template <>
struct FieldCodec<glm::vec3> {
  static std::string Name() { return "vec3 [x, y, z]"; }
  static bool Read(const nlohmann::json& j, glm::vec3& v, FieldContext& c) {
    return codec::ReadFloats(j, &v.x, 3, c, "an array of 3 numbers");
  }
};
/// Colours are vec4: [r, g, b] or [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa".
template <>
struct FieldCodec<glm::vec4> {
  static std::string Name() { return "colour [r, g, b, a] or \"#rrggbbaa\""; }
  static bool Read(const nlohmann::json& j, glm::vec4& v, FieldContext& c) {
    return codec::ReadColor(j, v, c);
  }
};
template <>
struct FieldCodec<LayerMask> {
  static std::string Name() { return "layer mask (list of layer names or numbers)"; }
  static bool Read(const nlohmann::json& j, LayerMask& v, FieldContext& c) {
    return codec::ReadLayerMask(j, v, c);
  }
};
template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static std::string Name() { return "int (enumeration)"; }
  static bool Read(const nlohmann::json& j, E& v, FieldContext& c) {
    int i = 0;
    if (!codec::ReadInt(j, i, c)) return false;
    v = static_cast<E>(i);
    return true;
  }
};
template <class F>
struct FieldCodec<std::vector<F>> {
  static std::string Name() { return "list of " + FieldCodec<F>::Name(); }
  static bool Read(const nlohmann::json& j, std::vector<F>& v, FieldContext& c) {
    if (!codec::IsArray(j)) {
      c.Fail("a list");
      return false;
    }
    v.clear();
    v.resize(codec::ArraySize(j));
    for (size_t i = 0; i < v.size(); ++i)
      if (!FieldCodec<F>::Read(codec::ArrayItem(j, i), v[i], c)) return false;
    return true;
  }
  static void Remap(std::vector<F>& v, const std::function<Trackable*(Trackable*)>& map) {
    if constexpr (requires(F & f) { FieldCodec<F>::Remap(f, map); })
      for (F& f : v) FieldCodec<F>::Remap(f, map);
  }
};
/// A table by name, such as points by tag: a JSON object of name to value.
template <class F>
struct FieldCodec<std::map<std::string, F>> {
  static std::string Name() { return "table of name to " + FieldCodec<F>::Name(); }
  static bool Read(const nlohmann::json& j, std::map<std::string, F>& v, FieldContext& c) {
    if (!j.is_object()) {
      c.Fail("an object of name to value");
      return false;
    }
    v.clear();
    for (auto it = j.begin(); it != j.end(); ++it)
      if (!FieldCodec<F>::Read(it.value(), v[it.key()], c)) return false;
    return true;
  }
};
/// A 4x4 matrix in content: 16 numbers, column by column (as glTF writes them). Lets the
/// inverse bind matrices travel with Instantiate like any designer field.
template <>
struct FieldCodec<glm::mat4> {
  static std::string Name() { return "matrix (16 numbers, column-major)"; }
  static bool Read(const nlohmann::json& j, glm::mat4& v, FieldContext& c) {
    return codec::ReadFloats(j, &v[0][0], 16, c, "an array of 16 numbers");
  }
};
/// References to objects ({"ref": path} or {"template": file}) and components (the same,
/// then the first component of the type on that object).
template <class T>
struct FieldCodec<Ref<T>> {
  static std::string Name() {
    if constexpr (std::is_same_v<T, Object>)
      return "object ref";
    else
      return "ref " + TypeNameOf(typeid(T));
  }
  static bool Read(const nlohmann::json& j, Ref<T>& v, FieldContext& c);
  static void Remap(Ref<T>& v, const std::function<Trackable*(Trackable*)>& map) {
    if (T* t = v.Get()) v = Ref<T>(dynamic_cast<T*>(map(t)));
  }
};
/// Shared assets: meshes, materials, sprites, data assets.
template <class T>
struct FieldCodec<std::shared_ptr<T>> {
  static std::string Name() { return "asset " + TypeNameOf(typeid(T)); }
  static bool Read(const nlohmann::json& j, std::shared_ptr<T>& v, FieldContext& c) {
    if (codec::IsArray(j)) {
      c.Fail("an asset id");
      return false;
    }
    auto p = c.ResolveAsset(j, typeid(T));
    if (!p) return false;
    v = std::static_pointer_cast<T>(p);
    return true;
  }
};

namespace detail {
/// One log line: `typeAndMethod` needs an object and was called without one.
void RefuseCallWithoutObject(const std::string& typeAndMethod);
}  // namespace detail

// ---- Builder ----

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(std::string name, std::string doc = "") {
    info_.name = std::move(name);
    info_.doc = std::move(doc);
    info_.type = typeid(T);
    if constexpr (std::is_base_of_v<Component, T>) {
      info_.isComponent = true;
      if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
        info_.createComponent = [] { return std::unique_ptr<Component>(new T()); };
    } else if constexpr (std::is_default_constructible_v<T>) {
      info_.createAsset = [] { return std::static_pointer_cast<void>(std::make_shared<T>()); };
    }
  }
  template <class B>
  TypeBuilder& Base() {
    static_assert(std::is_base_of_v<B, T>);
    info_.base = TypeRegistry::Get().Find(typeid(B));
    return *this;
  }
  /// A designer field. `doc` gives meaning, units and limits.
  template <class F>
  TypeBuilder& Field(const char* name, F T::*member, const char* doc = "") {
    FieldInfo f;
    f.name = name;
    f.doc = doc;
    f.typeName = [] { return FieldCodec<F>::Name(); };
    if constexpr (std::is_arithmetic_v<F> && !std::is_same_v<F, bool>)
      f.limit = ParseFieldLimit(doc);
    f.read = [member, limit = f.limit](void* self, const FieldValue& v, FieldContext& c) {
      F& value = static_cast<T*>(self)->*member;
      if (!FieldCodec<F>::Read(v.json, value, c)) return false;
      if constexpr (std::is_arithmetic_v<F>) {
        if (limit && !limit->Allows(static_cast<double>(value))) {
          c.Fail(limit->Expected());
          return false;
        }
      } else {
        (void)limit;
      }
      return true;
    };
    f.copy = [member](const void* src, void* dst) {
      static_cast<T*>(dst)->*member = static_cast<const T*>(src)->*member;
    };
    if constexpr (requires(F & v, const std::function<Trackable*(Trackable*)>& m) {
                    FieldCodec<F>::Remap(v, m);
                  }) {
      f.remap = [member](void* self, const std::function<Trackable*(Trackable*)>& map) {
        FieldCodec<F>::Remap(static_cast<T*>(self)->*member, map);
      };
    }
    info_.fields.push_back(std::move(f));
    return *this;
  }
  /// A designer field kept behind a getter and a setter: content and copies write through the
  /// setter, so the component learns of every change (a collider marks its shape for a rebuild).
  template <class F>
  TypeBuilder& Property(const char* name, F (T::*get)() const, void (T::*set)(F),
                        const char* doc = "") {
    FieldInfo f;
    f.name = name;
    f.doc = doc;
    f.typeName = [] { return FieldCodec<F>::Name(); };
    if constexpr (std::is_arithmetic_v<F> && !std::is_same_v<F, bool>)
      f.limit = ParseFieldLimit(doc);
    f.read = [get, set, limit = f.limit](void* self, const FieldValue& v, FieldContext& c) {
      T& object = *static_cast<T*>(self);
      F value = (object.*get)();
      if (!FieldCodec<F>::Read(v.json, value, c)) return false;
      if constexpr (std::is_arithmetic_v<F>) {
        if (limit && !limit->Allows(static_cast<double>(value))) {
          c.Fail(limit->Expected());
          return false;
        }
      } else {
        (void)limit;
      }
      (object.*set)(value);
      return true;
    };
    f.copy = [get, set](const void* src, void* dst) {
      (static_cast<T*>(dst)->*set)((static_cast<const T*>(src)->*get)());
    };
    info_.fields.push_back(std::move(f));
    return *this;
  }
  /// A method that content may call by name (buttons, delayed calls, animation events).
  TypeBuilder& Method(const char* name, void (T::*method)()) {
    info_.methods.push_back(
        {name, [method](void* self) { (static_cast<T*>(self)->*method)(); }, {}});
    return *this;
  }
  /// A method that takes an object (a button's "argument", such as the panel it toggles).
  TypeBuilder& Method(const char* name, void (T::*method)(Object&)) {
    MethodInfo m;
    m.name = name;
    m.call = [label = info_.name + "." + name](void*) { detail::RefuseCallWithoutObject(label); };
    m.callWithObject = [method](void* self, Object& argument) {
      (static_cast<T*>(self)->*method)(argument);
    };
    info_.methods.push_back(std::move(m));
    return *this;
  }
  /// The animator parameters this component sets: a controller on its object must declare
  /// each, and a controller parameter no component type sets is refused.
  TypeBuilder& Drives(std::initializer_list<const char*> parameters) {
    for (const char* p : parameters) info_.animatorParameters.emplace_back(p);
    return *this;
  }
  const TypeInfo& Register() { return TypeRegistry::Get().Add(std::move(info_)); }

 private:
  TypeInfo info_;
};

}  // namespace engine

#include "platform/core/object.h"

namespace engine {
template <class T>
bool FieldCodec<Ref<T>>::Read(const nlohmann::json& j, Ref<T>& v, FieldContext& c) {
  if (j.is_null()) {
    v = nullptr;
    return true;
  }
  Object* o = c.ResolveObject(j);
  if (!o) return false;
  if constexpr (std::is_same_v<T, Object>) {
    v = o;
  } else {
    T* t = dynamic_cast<T*>(codec::FindComponentOn(o, typeid(T)));
    if (!t) t = o->template GetComponent<T>();
    if (!t) {
      c.Fail("an object with a " + TypeNameOf(typeid(T)) + " component");
      return false;
    }
    v = t;
  }
  return true;
}
}  // namespace engine

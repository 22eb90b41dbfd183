#pragma once
// How a button call is read from content and remapped by Instantiate: for the files that
// register fields of type ButtonCall.

#include <functional>
#include <string>

#include "platform/core/reflection.h"
#include "platform/ui/button.h"

namespace engine {
template <>
struct FieldCodec<ui::ButtonCall> {
  static std::string Name() {
    return "button call {target: ref, method: string, component?, argument?: object ref}";
  }
  static bool Read(const nlohmann::json& j, ui::ButtonCall& v, FieldContext& c);
  static void Remap(ui::ButtonCall& v, const std::function<Trackable*(Trackable*)>& map) {
    FieldCodec<Ref<Component>>::Remap(v.target, map);
    FieldCodec<Ref<Object>>::Remap(v.argument, map);
  }
};
}  // namespace engine

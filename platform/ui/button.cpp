/*
 * Runs a button's click and reads its bound calls from JSON content. A pointer click passes the
 * interactable check, plays the sound and goes on to Press, which runs the bound calls by method
 * name and then the runtime listeners. The codec finds the target component and checks the method
 * and its argument at load time, so a bad binding is reported there.
 */
#include "platform/ui/button.h"

#include "platform/audio/audio_system.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/ui/button_codec.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/pointer_event_data.h"

namespace engine::ui {

bool Button::IsInteractable() const {
  return interactable && EffectiveGroupState(GetObject()).interactable;
}

void Button::Press() {
  // A call may change this button (or destroy its object at the end of the frame): walk a copy.
  std::vector<ButtonCall> calls = onClick;
  // A missing target or method is logged and skipped, so the remaining calls still run.
  for (const ButtonCall& call : calls) {
    Component* target = call.target.Get();
    if (!target) {
      LogWarn("Button " + ToString() + ": the target of '" + call.method + "' no longer exists");
      continue;
    }
    if (!CallMethod(*target, call.method, call.argument.Get()))
      LogWarn("Button " + ToString() + ": " + target->ToString() + " has no method '" +
              call.method + "'");
  }
  // Copied after the bound calls: a listener added by one of them runs in this press, while one
  // added by a listener waits for the next.
  auto listeners = listeners_;
  for (auto& l : listeners) l();
}

// The check happens at release, so a button switched off while it is held down does not click.
void Button::OnPointerClick(PointerEventData&) {
  if (!IsInteractable()) return;
  audio::Audio().PlayInterface(clickSound);
  Press();
}

}  // namespace engine::ui

namespace engine {
namespace {

// The optional "argument": required by a method that takes an object, refused by the others.
bool ReadArgument(const nlohmann::json& j, const MethodInfo& method, ui::ButtonCall& v,
                  FieldContext& c) {
  // Cleared first so no earlier argument survives in a reused value; a JSON null counts as not
  // given.
  v.argument = nullptr;
  const bool given = j.contains("argument") && !j["argument"].is_null();
  if (method.TakesObject() != given) {
    c.Fail(method.TakesObject() ? "an \"argument\": {\"ref\": \"Path\"} for '" + v.method +
                                      "', which takes an object"
                                : "no \"argument\" for '" + v.method + "', which takes none");
    return false;
  }
  if (!given) return true;
  Object* o = c.ResolveObject(j["argument"]);
  if (!o) return false;
  v.argument = o;
  return true;
}

}  // namespace

bool FieldCodec<ui::ButtonCall>::Read(const nlohmann::json& j, ui::ButtonCall& v, FieldContext& c) {
  if (!j.is_object() || !j.contains("target") || !j.contains("method") ||
      !j["method"].is_string()) {
    c.Fail("a button call {\"target\": {\"ref\": \"Path\"}, \"method\": \"Name\"}");
    return false;
  }
  // Stored before anything is resolved because the later error messages quote it.
  v.method = j["method"].get<std::string>();
  Object* o = c.ResolveObject(j["target"]);
  if (!o) return false;
  // Stays null when no "component" is given, which lets a component of any registered type match.
  const TypeInfo* wanted = nullptr;
  if (j.contains("component")) {
    if (!j["component"].is_string() ||
        !(wanted = TypeRegistry::Get().Find(j["component"].get<std::string>()))) {
      c.Fail("\"component\": the name of a registered component type");
      return false;
    }
  }
  for (const auto& comp : o->Components()) {
    const Component& component = *comp;  // typeid of a named object: no call inside typeid
    const TypeInfo* type =
        comp->Type() ? comp->Type() : TypeRegistry::Get().Find(typeid(component));
    if (!type || (wanted && !type->IsA(*wanted))) continue;
    if (const MethodInfo* method = type->FindMethod(v.method)) {
      v.target = comp.get();
      // The first component with the method decides: if its argument is wrong the read fails, and
      // later components are not tried.
      return ReadArgument(j, *method, v, c);
    }
  }
  c.Fail("an object with a component that has the method '" + v.method + "'");
  return false;
}

}  // namespace engine

/*
 * Checks one object's components for assets that cannot be loaded and for animation names that
 * nothing answers or sets. CheckObjectAssets picks the check by component type and stops at the
 * first problem, which fills the ContentError with the place and what was expected there. Fonts,
 * sprites and material textures go through the real loaders, so a missing or broken file shows up
 * here; for a particle texture only the id is checked.
 */
#include "platform/app/asset_check.h"

#include <filesystem>

#include "platform/anim/animator.h"
#include "platform/content/content.h"
#include "platform/core/object.h"
#include "platform/core/printable.h"
#include "platform/core/type_registry.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/overlay.h"
#include "platform/render/particle_system.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/ui/content_path.h"
#include "platform/ui/font.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace engine {

namespace {
// The result is false in every case, so a check can fill the error and fail in one return
// statement.
bool Refuse(ContentError& error, const std::string& place, const std::string& expected) {
  error.place = place;
  error.expected = expected;
  return false;
}

// Null materials and materials without a texture pass. `type` names the component in the error's
// place, as in "MeshRenderer.materials".
bool TexturesLoad(const std::vector<MaterialPtr>& materials, const char* type,
                  ContentError& error) {
  for (const MaterialPtr& m : materials)
    if (m && !m->texture.empty() && textures::LoadPng(m->texture) == 0)
      return Refuse(error, std::string(type) + ".materials",
                    "a material whose texture is a readable PNG image, not " + m->texture);
  return true;
}
// The component's own type info comes first, then a registry lookup by its dynamic C++ type. The
// result can be null, which callers must check.
const TypeInfo* TypeOf(const Component& c) {
  return c.Type() ? c.Type() : TypeRegistry::Get().Find(typeid(c));
}
// An animation event calls a method by name on the animator's object: a name no component
// there answers (a method renamed in the model or the code) is an event that never happens.
bool EventsAnswered(const anim::Animator& animator, ContentError& error) {
  // An animator without a controller has no events to check and passes, as does a state without a
  // clip. One answering component is enough for an event, whichever it is.
  if (!animator.controller) return true;
  const Object& self = animator.GetObject();
  for (const anim::AnimatorState& state : animator.controller->states) {
    if (!state.clip) continue;
    for (const anim::AnimationEvent& e : state.clip->events) {
      bool answered = false;
      for (const auto& component : self.Components()) {
        const Component* c = component.get();
        const TypeInfo* type = TypeOf(*c);
        answered = answered || (type && type->FindMethod(e.method));
      }
      if (!answered)
        return Refuse(error, "Animator.controller",
                      "an animation event a component of the object answers, not \"" +
                          PrintableExcerpt(e.method) + "\" (state \"" +
                          PrintableExcerpt(state.name) + "\")");
    }
  }
  return true;
}
// The game sets animator parameters by name: a controller parameter no component type sets
// never changes, and one a component on the object sets that the controller lacks (renamed
// there) is a set that does nothing.
bool ParametersDriven(const anim::Animator& animator, ContentError& error) {
  // Works in two directions with different scopes: controller parameters are looked up among all
  // registered types, while the names set by components are taken from this object alone.
  const anim::AnimatorController* controller = animator.controller.get();
  if (!controller) return true;
  // The controller's id, not where this machine keeps the content folder.
  const std::string id =
      std::filesystem::path(controller->name).lexically_relative(content::Root()).generic_string();
  const std::string in = " (" + PrintableExcerpt(id) + ")";
  // The setter may sit on another object, so any registered type that lists the name will do.
  // Names must match exactly: a parameter "speed" is refused if types list only "Speed".
  for (const anim::AnimatorParameter& p : controller->parameters) {
    bool driven = false;
    for (const TypeInfo* t : TypeRegistry::Get().All())
      for (const std::string& name : t->animatorParameters) driven = driven || name == p.name;
    if (!driven)
      return Refuse(
          error, "Animator.controller",
          "a parameter some component sets, not \"" + PrintableExcerpt(p.name) + "\"" + in);
  }
  // Walks up the base types too, so a parameter name listed on a base class is also required of
  // the controller. A component without type info is skipped.
  for (const auto& component : animator.GetObject().Components())
    for (const TypeInfo* t = TypeOf(*component); t; t = t->base)
      for (const std::string& name : t->animatorParameters)
        if (controller->FindParameter(name) < 0)
          return Refuse(
              error, "Animator.controller",
              "a controller with the parameter \"" + name + "\" that " + t->name + " sets" + in);
  return true;
}
}  // namespace

// Each component takes the first branch its type matches, and types with no branch pass
// unexamined. Later components are not looked at after a refusal, so an object with two problems
// reports them one at a time.
bool CheckObjectAssets(Object& object, ContentError& error) {
  for (const auto& component : object.Components()) {
    Component* c = component.get();
    if (auto* text = dynamic_cast<ui::Text*>(c)) {
      // The id is checked before it is turned into a path, so a bad id gets its own message
      // instead of a font loading error. An empty font goes through this check as well, unlike an
      // empty sprite below, which is accepted.
      if (!content::IsContentId(text->font))
        return Refuse(error, "Text.font",
                      std::string(content::kContentIdExpected) + ", not \"" +
                          PrintableExcerpt(text->font) + "\"");
      // The atlas is requested at the component's own size, so the same font can pass on one Text
      // and be refused on another.
      if (!ui::GetFontAtlas(ui::ContentPath(text->font), text->fontSize))
        return Refuse(error, "Text.font",
                      "a readable TrueType font at size " + std::to_string(text->fontSize) +
                          ", not \"" + PrintableExcerpt(text->font) +
                          "\" (see the log line above)");
    } else if (auto* image = dynamic_cast<ui::Image*>(c)) {
      if (!image->sprite.empty() && !content::IsContentId(image->sprite))
        return Refuse(error, "Image.sprite",
                      std::string(content::kContentIdExpected) + ", not \"" +
                          PrintableExcerpt(image->sprite) + "\"");
      // A sprite handle of 0 means the load failed.
      if (!image->sprite.empty() && ui::LoadSprite(image->sprite) == 0)
        return Refuse(error, "Image.sprite",
                      "a readable PNG image, not \"" + PrintableExcerpt(image->sprite) +
                          "\" (see the log line above)");
    } else if (auto* mesh = dynamic_cast<MeshRenderer*>(c)) {
      if (!TexturesLoad(mesh->materials, "MeshRenderer", error)) return false;
    } else if (auto* skinned = dynamic_cast<SkinnedMeshRenderer*>(c)) {
      if (!TexturesLoad(skinned->materials, "SkinnedMeshRenderer", error)) return false;
    } else if (auto* animator = dynamic_cast<anim::Animator*>(c)) {
      // Events are checked first; when one is unanswered the parameters are not examined, and the
      // error describes the event.
      if (!EventsAnswered(*animator, error) || !ParametersDriven(*animator, error)) return false;
    } else if (auto* particles = dynamic_cast<ParticleSystem*>(c)) {
      if (!particles->texture.empty() && !content::IsContentId(particles->texture))
        return Refuse(error, "ParticleSystem.texture",
                      std::string(content::kContentIdExpected) + ", not \"" +
                          PrintableExcerpt(particles->texture) + "\"");
    }
  }
  return true;
}

}  // namespace engine

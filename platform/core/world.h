#pragma once
// The world: every live object of the loaded scene and of the persistent set, the lifecycle
// dispatch, the searches, Instantiate and end-of-frame destruction.
//
// A world belongs to one engine context (its owner's): it installs itself there as the
// context's World, and components reach the context's services through their world
// (`GetWorld().Context()`). Tests make their own context and world.

#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/engine_context.h"
#include "platform/core/handle.h"
#include "platform/core/object.h"

namespace engine {

class World {
 public:
  /// Installs itself as `context`'s World (one world per context).
  explicit World(EngineContext& context);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  /// The context this world belongs to: its services and module state.
  EngineContext& Context() const { return context_; }

  // ---- Making and removing objects ----
  /// A new active root object in the loaded scene (or under `parent`).
  Object& CreateObject(std::string name, Transform* parent = nullptr);
  /// A template object: never active, found by no search, copied by Instantiate.
  Object& CreatePrototype(std::string name, Transform* parent = nullptr);
  /// Copies `source` and its children with all components and designer fields; references
  /// inside the copied tree point at the copies. The copy is active when the source is
  /// (prototypes count by their own active flag).
  Object& Instantiate(const Object& source, Transform* parent = nullptr);
  Object& Instantiate(const Object& source, const glm::vec3& position, const glm::quat& rotation,
                      Transform* parent = nullptr);
  template <class T>
  T* Instantiate(const T& component, const glm::vec3& position, const glm::quat& rotation,
                 Transform* parent = nullptr) {
    Object& copy = Instantiate(component.GetObject(), position, rotation, parent);
    return CorrespondingComponent<T>(component, copy);
  }
  /// A template copy of `source` (for content loading): no hooks, found by no search.
  Object& ClonePrototype(const Object& source, Transform* parent = nullptr);
  /// Copies several template trees at once, keeping references between them, then activates
  /// them together: every Awake of the group sees the whole group active. Names are kept.
  std::vector<Object*> InstantiateGroup(const std::vector<Object*>& roots);
  /// Deletes a template tree at once (it never ran a hook).
  void DestroyPrototype(Object* root);
  /// Removes an object (and its children) or a component at the end of the frame.
  void Destroy(Object* object);
  void Destroy(Component* component);
  /// The object and its children survive scene loads (it is made a root first).
  void DontDestroyOnLoad(Object& object);
  bool IsPersistent(const Object& object) const;

  // ---- Searches (active objects only; prototypes never) ----
  /// First component of exactly type T on an active object, in creation order. Walks the list
  /// of T and its derived types, not the world.
  template <class T>
  T* FindFirstExact() const {
    return static_cast<T*>(FindFirstExact(typeid(T), &Matches<T>));
  }
  /// The same for a type known at run time; `matches` tests for it or a type derived from it.
  Component* FindFirstExact(const std::type_info& type, bool (*matches)(const Component&)) const;
  /// Every component of type T or derived on an active object, in creation order. The world
  /// keeps a list per type asked for, so a search costs the components of that type only.
  template <class T>
  std::vector<T*> FindAll() const {
    std::vector<T*> out;
    for (const ListEntry& e : ListOf(typeid(T), &Matches<T>).items)
      if (e.component && !e.component->destroying_ && e.component->object_->activeInHierarchy_)
        out.push_back(dynamic_cast<T*>(e.component));
    return out;
  }
  template <class T>
  T* FindFirst() const {
    for (const ListEntry& e : ListOf(typeid(T), &Matches<T>).items)
      if (e.component && !e.component->destroying_ && e.component->object_->activeInHierarchy_)
        return dynamic_cast<T*>(e.component);
    return nullptr;
  }
  /// First active object with this name, or a path "Root/Child".
  Object* FindObject(std::string_view name) const;
  /// Every active object with this tag.
  std::vector<Object*> FindObjectsWithTag(std::string_view tag) const;
  /// Every live object (active or not) of the loaded scene and the persistent set.
  std::vector<Object*> AllObjects() const;
  std::vector<Object*> RootObjects() const;
  /// Every live object, templates included, inactive ones too (warming caches at a load).
  void ForEachObjectAndTemplate(const std::function<void(Object&)>& visit) const;

  // ---- Frame phases, called by the frame loop in order ----
  void RunStarts();
  void RunFixedUpdate();
  void RunUpdate();
  void RunLateUpdate();
  void DispatchApplicationPause(bool paused);
  void DispatchApplicationQuit();
  /// Pending destructions, then the unload of the scene if one was requested.
  void EndOfFrame();
  /// Destroys every object that does not survive scene loads, at once (used by scene loads).
  void UnloadSceneObjects();
  /// Destroys everything, persistent objects and prototypes included (app shutdown).
  void Clear();

  /// Hooks that other modules run per fixed step (physics) after FixedUpdate.
  size_t ComponentCount() const { return liveComponents_; }
  size_t ObjectCount() const;

  /// Called for every component about to be destroyed (systems drop their records).
  void AddDestroyListener(std::function<void(Component&)> listener);

  // Internal: used by Object and Component.
  void OnComponentAdded(Object& object, Component& component);
  void OnActiveChanged(Object& object);
  void OnEnabledChanged(Component& component);

 private:
  // A list per searched type, in creation order; a destroyed entry is nulled (found by its
  // serial) and the holes are closed at the end of the frame.
  struct ListEntry {
    uint64_t serial;
    Component* component;
  };
  struct TypeList {
    bool (*matches)(const Component&) = nullptr;
    std::vector<ListEntry> items;
    size_t holes = 0;
  };
  template <class T>
  static bool Matches(const Component& c) {
    return dynamic_cast<const T*>(&c) != nullptr;
  }
  const TypeList& ListOf(std::type_index type, bool (*matches)(const Component&)) const;
  void Untrack(Component& c);

  template <class T>
  static T* CorrespondingComponent(const T& sourceComponent, Object& copy);
  Object& MakeObject(std::string name, Transform* parent, bool prototype);
  Object& InstantiateImpl(const Object& source, Transform* parent, const glm::vec3* position,
                          const glm::quat* rotation);
  void Track(Component& c);
  Object& CloneTree(const Object& source, Transform* parent,
                    std::vector<std::pair<Trackable*, Trackable*>>& map, bool asPrototype);
  void FinishClone(std::vector<std::pair<Trackable*, Trackable*>>& map, bool asPrototype);
  void UpdateActiveFlags(Object& o, bool parentActive,
                         std::vector<std::pair<Object*, bool>>& flipped);
  void RunActivationHooks(const std::vector<std::pair<Object*, bool>>& flipped);
  void Activate(Object& object);    // Awake/OnEnable down the tree where needed
  void Deactivate(Object& object);  // OnDisable down the tree where needed
  void RefreshActive(Object& object, bool parentActive);
  void WakeComponent(Component& c);
  void DestroyNow(Object& object);
  void DestroyComponentNow(Component& component);
  void MarkDestroying(Object& object);
  void Compact();

  std::vector<std::unique_ptr<Object>> objects_;  // creation order; null once deleted
  std::vector<Component*> components_;            // creation order; null once deleted
  std::vector<Ref<Component>> pendingStart_;
  std::vector<Ref<Object>> pendingDestroyObjects_;
  std::vector<Ref<Component>> pendingDestroyComponents_;
  std::vector<std::function<void(Component&)>> destroyListeners_;
  size_t liveComponents_ = 0;
  uint64_t nextSerial_ = 1;
  mutable std::unordered_map<std::type_index, TypeList> typeLists_;
  // For each concrete component type, the lists it belongs on (a type asked for later clears
  // it), so adding or removing a component tests its type once, not once per list.
  mutable std::unordered_map<std::type_index, std::vector<TypeList*>> listsOfType_;
  std::vector<TypeList*>& ListsContaining(const Component& c);
  bool needsCompact_ = false;
  EngineContext& context_;
};

template <class T>
T* World::CorrespondingComponent(const T& sourceComponent, Object& copy) {
  // Same path from the root and same index among components of the object.
  const Object& srcObj = sourceComponent.GetObject();
  size_t index = 0;
  for (const auto& c : srcObj.Components()) {
    if (c.get() == &sourceComponent) break;
    ++index;
  }
  if (index < copy.Components().size()) return dynamic_cast<T*>(copy.Components()[index].get());
  return copy.GetComponent<T>();
}

}  // namespace engine

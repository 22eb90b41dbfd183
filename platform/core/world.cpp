/*
 * Runs the life of a scene's objects and components: creation, cloning, activation, frame
 * callbacks, searches and destruction. objects_ owns the objects, each object owns its components,
 * and components_ lists the tracked components in the order of the update passes. A component goes
 * through Track, WakeComponent (Awake, OnEnable) and RunStarts before it gets updates. Destroy
 * only flags and queues; EndOfFrame runs the hooks and deletes. Removal leaves null slots that
 * Compact closes later, so loops over these lists have to accept null. Templates (prototype_) are
 * kept inactive, so their components don't wake.
 */
#include "platform/core/world.h"

#include <algorithm>
#include <cassert>

#include "platform/core/log.h"
#include "platform/core/type_registry.h"

namespace engine {

World::World(EngineContext& context) : context_(context) { context_.Provide(*this); }

World::~World() {
  // Clear goes first so that destruction hooks can still find the world in the context. The test
  // after it leaves a different world alone if one has been provided since.
  Clear();
  if (context_.Find<World>() == this) context_.Remove<World>();
}

Object& World::MakeObject(std::string name, Transform* parent, bool prototype) {
  auto obj = std::unique_ptr<Object>(new Object(*this));
  Object& o = *obj;
  o.name = std::move(name);
  o.prototype_ = prototype;
  objects_.push_back(std::move(obj));
  // Linked directly rather than through SetParent, so the new object keeps its default local pose.
  // A child of a template is a template whatever the caller asked for, and persistence comes from
  // the parent as well.
  if (parent) {
    o.transform_.parent_ = parent;
    parent->children_.push_back(&o.transform_);
    o.transform_.Touch();
    o.prototype_ = o.prototype_ || parent->GetObject().prototype_;
    o.persistent_ = parent->GetObject().persistent_;
  }
  bool parentActive = !parent || parent->GetObject().activeInHierarchy_;
  o.activeInHierarchy_ = !o.prototype_ && o.activeSelf_ && parentActive;
  return o;
}

Object& World::CreateObject(std::string name, Transform* parent) {
  return MakeObject(std::move(name), parent, false);
}

Object& World::CreatePrototype(std::string name, Transform* parent) {
  return MakeObject(std::move(name), parent, true);
}

void World::OnComponentAdded(Object& object, Component& c) {
  if (!c.type_) c.type_ = TypeRegistry::Get().Find(typeid(c));
  if (object.prototype_) return;  // templates hold components but never run them
  // Tracked before waking, so a search made in Awake can find this component.
  Track(c);
  if (object.activeInHierarchy_) WakeComponent(c);
}

void World::WakeComponent(Component& c) {
  if (!c.awoken_) {
    // Set before the call, so an activation change made inside Awake can't start Awake a second
    // time. Awake runs even when the component is disabled; only OnEnable depends on enabled_.
    c.awoken_ = true;
    c.Awake();
    if (c.destroying_) return;
    // Queued even when Awake deactivated the object: Start waits for its return.
    pendingStart_.push_back(&c);
    if (!c.object_->activeInHierarchy_) return;
  }
  // enableNotified_ records that OnEnable has run without a matching OnDisable yet, which keeps
  // the two in pairs however often the states change.
  if (c.enabled_ && !c.enableNotified_ && c.object_->activeInHierarchy_) {
    c.enableNotified_ = true;
    c.OnEnable();
  }
}

void World::OnEnabledChanged(Component& c) {
  // Before Awake there is nothing to announce: WakeComponent reads enabled_ itself once the object
  // becomes active.
  if (c.object_->prototype_ || !c.object_->activeInHierarchy_ || !c.awoken_) return;
  if (c.enabled_ && !c.enableNotified_) {
    c.enableNotified_ = true;
    c.OnEnable();
  } else if (!c.enabled_ && c.enableNotified_) {
    c.enableNotified_ = false;
    c.OnDisable();
  }
}

void World::OnActiveChanged(Object& object) {
  if (object.prototype_) return;
  Transform* parent = object.transform_.parent_;
  bool parentActive = !parent || parent->GetObject().activeInHierarchy_;
  RefreshActive(object, parentActive);
}

// Two phases: first every activeInHierarchy flag of the subtree is brought up to date, then
// the hooks run in object order. So an Awake that searches the scene already sees every object
// of the same activation (a whole scene load is one activation).
void World::RefreshActive(Object& o, bool parentActive) {
  std::vector<std::pair<Object*, bool>> flipped;
  UpdateActiveFlags(o, parentActive, flipped);
  RunActivationHooks(flipped);
}

void World::UpdateActiveFlags(Object& o, bool parentActive,
                              std::vector<std::pair<Object*, bool>>& flipped) {
  bool now = !o.prototype_ && o.activeSelf_ && parentActive;
  // Only real changes are listed: a child whose own activeSelf_ is false stays off when its parent
  // turns on, and gets no hooks.
  if (now != o.activeInHierarchy_) {
    o.activeInHierarchy_ = now;
    if (!now) ++o.epoch_;
    flipped.emplace_back(&o, now);
  }
  for (Transform* child : o.transform_.children_)
    UpdateActiveFlags(child->GetObject(), now, flipped);
}

void World::RunActivationHooks(const std::vector<std::pair<Object*, bool>>& flipped) {
  // Refs replace the raw pointers because a hook may delete an object that comes later in the
  // list.
  std::vector<std::pair<Ref<Object>, bool>> list;
  list.reserve(flipped.size());
  for (auto& [o, on] : flipped) list.emplace_back(o, on);
  for (auto& [ref, on] : list) {
    Object* o = ref.Get();
    // A hook may have flipped it back meanwhile; act on the state it has now.
    if (!o || o->activeInHierarchy_ != on) continue;
    // By index, as a hook may add components and grow the vector. One added while the object is
    // active is woken at once by OnComponentAdded; meeting it again here does nothing, thanks to
    // awoken_ and enableNotified_.
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component& c = *o->components_[i];
      if (on) {
        WakeComponent(c);
      } else if (c.enableNotified_) {
        c.enableNotified_ = false;
        c.OnDisable();
      }
      // The hook just run flipped this object, and that change has already run its own hooks.
      if (o->activeInHierarchy_ != on) break;
    }
  }
}

// Builds an inert copy, parents before children, and records each original with its copy in `map`.
// Callers must follow with FinishClone, then with activation unless the copy is a template.
Object& World::CloneTree(const Object& src, Transform* parent,
                         std::vector<std::pair<Trackable*, Trackable*>>& map, bool asPrototype) {
  Object& dst = MakeObject(src.name, parent, asPrototype);
  dst.tag = src.tag;
  dst.layer = src.layer;
  dst.activeSelf_ = src.activeSelf_;
  // MakeObject may have set this to true; left so, UpdateActiveFlags would see no flip and the
  // copy's Awake would not run.
  dst.activeInHierarchy_ = false;  // activated after the whole tree is built
  dst.transform_.localPosition_ = src.transform_.localPosition_;
  dst.transform_.localRotation_ = src.transform_.localRotation_;
  dst.transform_.localScale_ = src.transform_.localScale_;
  dst.transform_.Touch();
  map.emplace_back(const_cast<Object*>(&src), &dst);
  for (const auto& comp : src.components_) {
    const Component& component = *comp;  // typeid of a named object: no call inside typeid
    const TypeInfo* type = comp->type_ ? comp->type_ : TypeRegistry::Get().Find(typeid(component));
    if (!type || !type->createComponent) {
      LogWarn("Instantiate: component " + TypeNameOf(typeid(component)) + " on '" + src.name +
              "' is not registered and was not copied");
      continue;
    }
    std::unique_ptr<Component> copy = type->createComponent();
    for (const FieldInfo* f : type->AllFields()) f->copy(comp.get(), copy.get());
    copy->enabled_ = comp->enabled_;
    copy->type_ = type;
    copy->object_ = &dst;
    map.emplace_back(comp.get(), copy.get());
    // Put straight into the object's list, past OnComponentAdded: tracking waits for FinishClone
    // and waking for the activation pass.
    dst.components_.push_back(std::move(copy));
  }
  for (Transform* child : src.transform_.children_)
    CloneTree(child->GetObject(), &dst.transform_, map, asPrototype);
  return dst;
}

Object& World::Instantiate(const Object& source, Transform* parent) {
  return InstantiateImpl(source, parent, nullptr, nullptr);
}

Object& World::Instantiate(const Object& source, const glm::vec3& position,
                           const glm::quat& rotation, Transform* parent) {
  return InstantiateImpl(source, parent, &position, &rotation);
}

// `position` and `rotation` are world values; where one is null, the copied local value applies
// under the new parent. FinishClone comes before RefreshActive, so an Awake sees redirected
// references and can find the other copies.
Object& World::InstantiateImpl(const Object& source, Transform* parent, const glm::vec3* position,
                               const glm::quat* rotation) {
  std::vector<std::pair<Trackable*, Trackable*>> map;
  Object& root = CloneTree(source, parent, map, false);
  root.name += "(Clone)";
  // Place before activation so Awake sees the final pose.
  if (position) root.transform_.SetPosition(*position);
  if (rotation) root.transform_.SetRotation(*rotation);
  FinishClone(map, false);
  bool parentActive = !parent || parent->GetObject().activeInHierarchy_;
  RefreshActive(root, parentActive);
  return root;
}

void World::FinishClone(std::vector<std::pair<Trackable*, Trackable*>>& map, bool asPrototype) {
  // The map is in tree order, which is the creation order the copies register in.
  std::vector<Component*> copies;
  // Collected before the sort below, which orders the map by address and loses the tree order.
  for (auto& [from, to] : map)
    if (auto* comp = dynamic_cast<Component*>(to)) copies.push_back(comp);
  // Point references inside the copied trees at the copies.
  std::sort(map.begin(), map.end());
  auto lookup = [&map](Trackable* t) -> Trackable* {
    auto it = std::lower_bound(map.begin(), map.end(),
                               std::make_pair(t, static_cast<Trackable*>(nullptr)));
    // Say root A with child B is cloned: a reference from A's component to B becomes B's copy,
    // while one to an object outside the tree isn't in the map and comes back unchanged.
    return it != map.end() && it->first == t ? it->second : t;
  };
  for (Component* comp : copies)
    for (const FieldInfo* f : comp->type_->AllFields())
      if (f->remap) f->remap(comp, lookup);
  if (asPrototype) return;
  for (Component* c : copies) Track(*c);
}

// The copy stays inert: it is neither tracked nor activated, and its root keeps the source's name
// without "(Clone)".
Object& World::ClonePrototype(const Object& source, Transform* parent) {
  std::vector<std::pair<Trackable*, Trackable*>> map;
  Object& root = CloneTree(source, parent, map, true);
  FinishClone(map, true);
  return root;
}

std::vector<Object*> World::InstantiateGroup(const std::vector<Object*>& roots) {
  // One map serves all the roots, so a reference from one root's tree into another's is redirected
  // too.
  std::vector<std::pair<Trackable*, Trackable*>> map;
  std::vector<Object*> out;
  for (Object* r : roots) out.push_back(&CloneTree(*r, nullptr, map, false));
  FinishClone(map, false);
  std::vector<std::pair<Object*, bool>> flipped;
  // Flags of the whole group are set before the first hook runs, so an Awake in one tree sees the
  // other trees active.
  for (Object* r : out) UpdateActiveFlags(*r, true, flipped);
  RunActivationHooks(flipped);
  return out;
}

// Acts at once instead of waiting for EndOfFrame, and ignores objects that aren't templates.
void World::DestroyPrototype(Object* root) {
  if (!root || !root->prototype_) return;
  DestroyNow(*root);
  Compact();
}

void World::Track(Component& c) {
  // slot_ is the index that removal needs; serial_ keeps rising, so appending leaves each type
  // list sorted for the binary search in Untrack.
  c.slot_ = components_.size();
  c.serial_ = nextSerial_++;
  components_.push_back(&c);
  ++liveComponents_;
  for (TypeList* list : ListsContaining(c)) list->items.push_back({c.serial_, &c});
}

std::vector<World::TypeList*>& World::ListsContaining(const Component& c) {
  // Cached by concrete type: the lists are tested once, for the first component of that type, and
  // the answer is reused until ListOf adds a list and drops the cache.
  auto [it, added] = listsOfType_.try_emplace(typeid(c));
  if (added)
    for (auto& [type, list] : typeLists_)
      if (list.matches(c)) it->second.push_back(&list);
  return it->second;
}

void World::Untrack(Component& c) {
  for (TypeList* list : ListsContaining(c)) {
    auto it = std::lower_bound(list->items.begin(), list->items.end(), c.serial_,
                               [](const ListEntry& e, uint64_t s) { return e.serial < s; });
    if (it != list->items.end() && it->serial == c.serial_ && it->component == &c) {
      // Blanked rather than erased, so a loop walking this list isn't shifted; the count tells
      // Compact which lists to sweep.
      it->component = nullptr;
      ++list->holes;
    }
  }
  c.serial_ = 0;
}

// The list is in serial order, so this gives the earliest tracked match on an active object. The
// typeid test drops entries of other types that `matches` lets in.
Component* World::FindFirstExact(const std::type_info& type,
                                 bool (*matches)(const Component&)) const {
  for (const ListEntry& e : ListOf(type, matches).items)
    if (e.component && !e.component->destroying_ && e.component->object_->activeInHierarchy_ &&
        typeid(*e.component) == type)
      return e.component;
  return nullptr;
}

const World::TypeList& World::ListOf(std::type_index type,
                                     bool (*matches)(const Component&)) const {
  auto [it, added] = typeLists_.try_emplace(type);
  TypeList& list = it->second;
  // Answers cached by ListsContaining don't know the new list; unless dropped, later components of
  // types already seen would be missing from it. components_ is in serial order, so the list
  // starts out sorted. `matches` is stored on this first call and ignored afterwards.
  if (added) {
    // First search for this type: one pass over the world, then kept up to date.
    listsOfType_.clear();
    list.matches = matches;
    for (Component* c : components_)
      if (c && matches(*c)) list.items.push_back({c->serial_, c});
  }
  return list;
}

void World::MarkDestroying(Object& o) {
  // Flagging the whole subtree at once hides it from FindObject and the update passes before it is
  // deleted, and makes a later Destroy of a child do nothing.
  o.destroying_ = true;
  for (auto& c : o.components_) c->destroying_ = true;
  for (Transform* child : o.transform_.children_) MarkDestroying(child->GetObject());
}

void World::Destroy(Object* object) {
  if (!object || object->destroying_) return;
  if (object->prototype_) {
    LogWarn("Destroy: '" + object->name + "' is a template and stays");
    return;
  }
  MarkDestroying(*object);
  pendingDestroyObjects_.push_back(object);
}

void World::Destroy(Component* component) {
  if (!component || component->destroying_) return;
  component->destroying_ = true;
  pendingDestroyComponents_.push_back(component);
}

void World::DontDestroyOnLoad(Object& object) {
  // UnloadSceneObjects deletes whole trees from their roots, so a persistent object can't stay
  // below a scene object.
  if (object.transform_.parent_) object.transform_.SetParent(nullptr, true);
  std::function<void(Object&)> mark = [&](Object& o) {
    o.persistent_ = true;
    for (Transform* c : o.transform_.children_) mark(c->GetObject());
  };
  mark(object);
}

bool World::IsPersistent(const Object& object) const { return object.persistent_; }

void World::DestroyComponentNow(Component& c) {
  // OnDisable runs only where OnEnable did, and OnDestroy only after Awake, so a component that
  // never woke gets neither. Listeners come last, while the component is still whole and tracked.
  if (c.enableNotified_) {
    c.enableNotified_ = false;
    c.OnDisable();
  }
  if (c.awoken_) c.OnDestroy();
  for (auto& l : destroyListeners_) l(c);
  // Nulling the slot keeps the indexes of an update pass in progress. The identity test skips a
  // component that was never tracked or has already been removed.
  if (c.slot_ < components_.size() && components_[c.slot_] == &c) {
    components_[c.slot_] = nullptr;
    --liveComponents_;
    needsCompact_ = true;
    Untrack(c);
  }
}

void World::DestroyNow(Object& root) {
  // Hooks first, for the whole subtree; then unlink and delete bottom-up.
  std::vector<Object*> tree;
  std::function<void(Object&)> collect = [&](Object& o) {
    tree.push_back(&o);
    for (Transform* c : o.transform_.children_) collect(c->GetObject());
  };
  collect(root);
  for (Object* o : tree)
    for (auto& c : o->components_) DestroyComponentNow(*c);
  if (Transform* p = root.transform_.parent_) {
    auto& sib = p->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), &root.transform_), sib.end());
    root.transform_.parent_ = nullptr;
    root.transform_.Touch();
  }
  // `tree` lists parents before children, so the reverse walk deletes children first.
  for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
    Object* o = *it;
    o->components_.clear();
    for (auto& slot : objects_)
      if (slot.get() == o) {
        slot.reset();
        break;
      }
  }
  needsCompact_ = true;
}

// If A's OnDestroy destroys B, B is queued and goes in the next round. Whatever is left after 16
// rounds waits for the next call.
void World::EndOfFrame() {
  // Destruction hooks may destroy more; keep going until nothing is pending.
  for (int round = 0; round < 16; ++round) {
    if (pendingDestroyObjects_.empty() && pendingDestroyComponents_.empty()) break;
    // Moved out because hooks may add to the queue during the loop. Components go before objects,
    // and a Ref whose target is already gone is skipped.
    auto comps = std::move(pendingDestroyComponents_);
    pendingDestroyComponents_.clear();
    for (Ref<Component>& ref : comps) {
      Component* c = ref.Get();
      if (!c) continue;
      Object& o = c->GetObject();
      DestroyComponentNow(*c);
      auto& list = o.components_;
      list.erase(std::remove_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; }),
                 list.end());
    }
    auto objs = std::move(pendingDestroyObjects_);
    pendingDestroyObjects_.clear();
    for (Ref<Object>& ref : objs)
      if (Object* o = ref.Get()) DestroyNow(*o);
  }
  Compact();
}

void World::UnloadSceneObjects() {
  // Held as Refs, since the hooks of one root may delete another.
  std::vector<Ref<Object>> roots;
  for (auto& o : objects_)
    if (o && !o->persistent_ && !o->prototype_ && !o->transform_.parent_) roots.push_back(o.get());
  for (Ref<Object>& r : roots) {
    if (Object* o = r.Get()) {
      MarkDestroying(*o);
      DestroyNow(*o);
    }
  }
  // Only dead entries are dropped; persistent components still waiting for Start keep their place.
  pendingStart_.erase(std::remove_if(pendingStart_.begin(), pendingStart_.end(),
                                     [](const Ref<Component>& r) { return !r; }),
                      pendingStart_.end());
  Compact();
}

// Unlike UnloadSceneObjects, this takes persistent objects and templates too.
void World::Clear() {
  pendingDestroyObjects_.clear();
  pendingDestroyComponents_.clear();
  std::vector<Ref<Object>> roots;
  for (auto& o : objects_)
    if (o && !o->transform_.parent_) roots.push_back(o.get());
  for (Ref<Object>& r : roots) {
    if (Object* o = r.Get()) {
      MarkDestroying(*o);
      DestroyNow(*o);
    }
  }
  pendingStart_.clear();
  objects_.clear();
  components_.clear();
  typeLists_.clear();
  listsOfType_.clear();
  liveComponents_ = 0;
}

void World::Compact() {
  if (!needsCompact_) return;
  needsCompact_ = false;
  objects_.erase(std::remove(objects_.begin(), objects_.end(), nullptr), objects_.end());
  components_.erase(std::remove(components_.begin(), components_.end(), nullptr),
                    components_.end());
  // Indexes have moved: in {A, null, C}, C goes from slot 2 to slot 1. Serials are left as they
  // are, so the type lists remain sorted.
  for (size_t i = 0; i < components_.size(); ++i) components_[i]->slot_ = i;
  for (auto& [type, list] : typeLists_) {
    if (!list.holes) continue;
    std::erase_if(list.items, [](const ListEntry& e) { return !e.component; });
    list.holes = 0;
  }
}

// Listeners are called in the order added, and for components of templates too.
void World::AddDestroyListener(std::function<void(Component&)> listener) {
  destroyListeners_.push_back(std::move(listener));
}

// Inactive objects count, and so do destroyed ones until they are deleted.
size_t World::ObjectCount() const {
  size_t n = 0;
  for (auto& o : objects_)
    if (o && !o->prototype_) ++n;
  return n;
}

// ---- Searches ----

Object* World::FindObject(std::string_view name) const {
  // A plain name matches an active object at any depth, in creation order. A path such as
  // "Arm/Hand" starts at a root named Arm; if the Hand found there is inactive, the search goes on
  // to the next such root.
  size_t slash = name.find('/');
  std::string_view head = name.substr(0, slash);
  for (auto& o : objects_) {
    if (!o || o->prototype_ || !o->activeInHierarchy_ || o->destroying_) continue;
    if (slash == std::string_view::npos) {
      if (o->name == name) return o.get();
    } else if (!o->transform_.parent_ && o->name == head) {
      if (Transform* t = o->transform_.Find(name.substr(slash + 1)))
        if (t->GetObject().activeInHierarchy_ && !t->GetObject().destroying_)
          return &t->GetObject();
    }
  }
  return nullptr;
}

std::vector<Object*> World::FindObjectsWithTag(std::string_view tag) const {
  std::vector<Object*> out;
  for (auto& o : objects_)
    if (o && !o->prototype_ && o->activeInHierarchy_ && !o->destroying_ && o->tag == tag)
      out.push_back(o.get());
  return out;
}

// Unlike the searches above, this includes inactive objects and those marked for destruction.
std::vector<Object*> World::AllObjects() const {
  std::vector<Object*> out;
  for (auto& o : objects_)
    if (o && !o->prototype_) out.push_back(o.get());
  return out;
}

std::vector<Object*> World::RootObjects() const {
  std::vector<Object*> out;
  for (auto& o : objects_)
    if (o && !o->prototype_ && !o->transform_.parent_) out.push_back(o.get());
  return out;
}

// The size is read again on each step, so objects made by `visit` are visited too.
void World::ForEachObjectAndTemplate(const std::function<void(Object&)>& visit) const {
  for (size_t i = 0; i < objects_.size(); ++i)
    if (Object* o = objects_[i].get(); o && !o->destroying_) visit(*o);
}

// ---- Frame phases ----

void World::RunStarts() {
  // Components made during this phase start next frame.
  std::vector<Ref<Component>> batch = std::move(pendingStart_);
  pendingStart_.clear();
  for (Ref<Component>& ref : batch) {
    Component* c = ref.Get();
    if (!c || c->destroying_) continue;
    if (c->started_) continue;
    if (!c->enabled_ || !c->object_->activeInHierarchy_) {
      pendingStart_.push_back(c);  // starts once it is enabled and active
      continue;
    }
    // Set before the call; from here on the update passes accept the component.
    c->started_ = true;
    c->Start();
  }
}

namespace {
// The null test covers slots emptied during the current pass.
inline bool Runs(const Component* c) {
  return c && c->Enabled() && !c->IsDestroying() && c->GetObject().ActiveInHierarchy();
}
}  // namespace

void World::RunFixedUpdate() {
  // The count is fixed up front, so components added by a callback wait for the next pass. Reading
  // by index also keeps working when the vector grows.
  size_t n = components_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = components_[i];
    if (Runs(c) && c->started_) c->FixedUpdate();
  }
}

void World::RunUpdate() {
  size_t n = components_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = components_[i];
    if (Runs(c) && c->started_) c->Update();
  }
}

void World::RunLateUpdate() {
  size_t n = components_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = components_[i];
    if (Runs(c) && c->started_) c->LateUpdate();
  }
}

void World::DispatchApplicationPause(bool paused) {
  size_t n = components_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = components_[i];
    // started_ isn't required here, so an enabled component still waiting for Start hears of the
    // pause as well.
    if (Runs(c)) c->OnApplicationPause(paused);
  }
}

void World::DispatchApplicationQuit() {
  size_t n = components_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = components_[i];
    // Reaches disabled and inactive components too, as long as their Awake has run.
    if (c && !c->IsDestroying() && c->awoken_) c->OnApplicationQuit();
  }
}

}  // namespace engine

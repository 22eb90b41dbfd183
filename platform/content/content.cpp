/*
 * Loads scenes, templates and assets from JSON under one root folder, and refuses a bad file with
 * a ContentError saying where it failed and what was expected. Builder makes prototype objects in
 * a first pass and reads their designer fields in a second. Those fields call back through
 * FieldContext to resolve references, templates and assets, so one load can start others. Setup
 * keeps the process-wide registrations, while Loaded keeps the caches of the running engine
 * context. A scene goes live only after both passes and the object check succeed.
 */
#include "platform/content/content.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/content/internal/json_file.h"
#include "platform/content/project_settings.h"
#include "platform/core/engine_context.h"
#include "platform/core/file_read.h"
#include "platform/core/json_text.h"
#include "platform/core/log.h"
#include "platform/core/material.h"
#include "platform/core/object.h"
#include "platform/core/printable.h"
#include "platform/core/reflection.h"
#include "platform/core/world.h"

namespace engine {
namespace {
// A nested refusal (a template inside a scene) quotes its own message: room for a few.
constexpr std::size_t kMaxNameChars = 120;
constexpr std::size_t kMaxExpectedChars = 1000;
}  // namespace

std::string ContentError::Message() const {
  // Names and values come from the files: only a printable excerpt of each is quoted.
  std::string m = file.empty() ? std::string("content") : PrintableExcerpt(file, kMaxNameChars);
  if (!place.empty()) m += ": at " + PrintableExcerpt(place, kMaxNameChars);
  // A long chain of nested refusals keeps its start (where) and its end (why).
  std::string why = PrintableExcerpt(expected, std::string::npos);
  // With the limit at 1000, a longer text keeps its first 333 and last 666 characters.
  if (why.size() > kMaxExpectedChars)
    why = why.substr(0, kMaxExpectedChars / 3) + " ... " +
          why.substr(why.size() - kMaxExpectedChars * 2 / 3);
  m += ": expected " + why;
  return m;
}

namespace content {
namespace {

using json = nlohmann::json;

// How this process reads content: the folder (the command line's, or a test's fixtures) and
// the loaders, importers and check registered at start-up. It caches nothing a game read or
// changed (that is Loaded, below): every game the process runs reads the same folder the same
// way, so it stays with the process rather than a context.
struct Setup {
  std::string root = "content";
  // Tried in registration order until one reports that it handled the id.
  std::vector<std::pair<std::type_index, AssetLoader>> loaders;
  std::vector<TemplateImporter> importers;
  // May stay empty, in which case CheckObjects accepts each scene.
  ObjectCheck objectCheck;
};
Setup& setup() {
  // Built on first use, so registration works even from another file's static initialiser.
  static Setup s;
  return s;
}
// What a game loaded (assets, some of them mutable like the shared inventory, and templates in
// its world): kept in the running engine context, so each game has its own.
struct Loaded {
  // Keyed by id and requested type, so one id asked for as two types has two entries.
  std::map<std::pair<std::string, std::type_index>, std::shared_ptr<void>> assets;
  // The way back from an asset's address to its id. Entries must go when the asset is dropped from
  // the cache, or a later allocation at the same address could be given the old id.
  std::map<const void*, std::string> ids;
  // Get is tested at each use: an entry whose object is gone counts as not loaded, and
  // LoadTemplate builds it again.
  std::map<std::string, Ref<Object>> templates;
  std::vector<std::string> loadingTemplates;  // cycle guard
};
Loaded& loaded() { return Running().State<Loaded>(); }

// ---- The object builder: two passes so references may point forward. ----

class Builder final : public FieldContext {
 public:
  Builder(World& world, std::string file, ContentError& error)
      : world_(world), file_(std::move(file)), error_(error) {}

  // Pass 1: objects, transforms, children and empty components.
  Object* Create(const json& j, Transform* parent, const std::string& place);
  /// Everything of an object description but its template: name, tag, ..., children.
  bool Fill(const json& j, Object& obj, const std::string& place, bool isInstance);
  bool CheckObjectKeys(const json& j, const std::string& place);
  // Pass 2: designer fields.
  bool ReadFields();

  // Objects made without a parent. Discard deletes these, and "ref" paths are searched from them.
  std::vector<Object*> roots;

  Object* ResolveObject(const json& value) override;
  std::shared_ptr<void> ResolveAsset(const json& value, std::type_index type) override;
  int LayerByName(const std::string& name) override { return Settings().LayerByName(name); }
  // Codecs know only what they expected, so place_ must be set before each field read for the
  // message to point at the right field.
  void Fail(const std::string& expected) override { Error(place_, expected); }

  bool failed() const { return failed_; }
  void SetPlace(std::string place) { place_ = std::move(place); }
  /// Deletes everything made so far (a refused file leaves nothing behind).
  void Discard() {
    for (Object* r : roots) world_.DestroyPrototype(r);
    roots.clear();
  }
  void Error(const std::string& place, const std::string& expected) {
    // The first failure wins: callers may report again while unwinding without hiding the original
    // cause.
    if (failed_) return;
    failed_ = true;
    error_ = {file_, place, expected};
  }

 private:
  // `fields` points into the parsed document, so that JSON must stay alive and unchanged until
  // ReadFields has run. The load functions hold it in a local for that long.
  struct PendingFields {
    Component* component;
    const json* fields;
    std::string place;
  };
  bool ReadTransform(const json& j, Object& o, const std::string& place);
  bool AddComponents(const json& list, Object& o, const std::string& place, bool merge);

  World& world_;
  std::string file_;
  ContentError& error_;
  bool failed_ = false;
  std::string place_;
  std::vector<PendingFields> pending_;
};

// Objects above `t`: 0 for a root. The builder recurses once per level, so this bounds its stack.
int DepthOf(const Transform& t) {
  int depth = 0;
  for (const Transform* p = t.Parent(); p; p = p->Parent()) ++depth;
  return depth;
}

// Fills `out` one number at a time, so a failure can leave it half written; ReadTransform passes a
// temporary to keep the object's transform whole.
bool ReadVec3(const json& j, glm::vec3& out) {
  if (!j.is_array() || j.size() != 3) return false;
  for (int i = 0; i < 3; ++i) {
    if (!JsonFloat(j[i], out[i])) return false;
  }
  return true;
}

bool Builder::ReadTransform(const json& j, Object& o, const std::string& place) {
  if (!j.is_object()) {
    Error(place, "an object with position, rotation and scale");
    return false;
  }
  // Parts that are not listed keep their present values, which on a template copy are the
  // template's.
  for (auto& [key, value] : j.items()) {
    glm::vec3 v;
    if (!ReadVec3(value, v)) {
      Error(place + "." + key, "an array of 3 numbers");
      return false;
    }
    Transform& t = o.GetTransform();
    if (key == "position")
      t.SetLocalPosition(v);
    else if (key == "rotation")
      t.SetLocalEulerAngles(v);
    else if (key == "scale")
      t.SetLocalScale(v);
    else {
      Error(place + "." + key, "position, rotation or scale");
      return false;
    }
  }
  return true;
}

// With `merge` set, as for template copies, an entry changes the existing component of its type,
// and is added only when there is none. Without it, each entry adds a component. Either way the
// fields are only queued here.
bool Builder::AddComponents(const json& list, Object& o, const std::string& place, bool merge) {
  if (!list.is_array()) {
    Error(place, "a list of components");
    return false;
  }
  for (size_t i = 0; i < list.size(); ++i) {
    std::string here = place + "[" + std::to_string(i) + "]";
    const json& c = list[i];
    if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
      Error(here, "a component with a \"type\" name");
      return false;
    }
    std::string typeName = c["type"].get<std::string>();
    const TypeInfo* type = TypeRegistry::Get().Find(typeName);
    // Data asset types live in the same registry, so finding the name is not enough: the type must
    // also be a component that can be created.
    if (!type || !type->isComponent || !type->createComponent) {
      Error(here + ".type",
            "a registered component type (see `kestrune check --components`), not \"" + typeName +
                "\"");
      return false;
    }
    for (auto& [key, value] : c.items()) {
      if (key != "type" && key != "fields" && key != "enabled") {
        Error(here + "." + key, "type, enabled or fields");
        return false;
      }
    }
    Component* target = nullptr;
    // The search does not stop at the first match, so the last component of the type is the one
    // changed.
    if (merge)
      for (auto& existing : o.Components())
        if (existing->Type() == type) target = existing.get();
    if (!target) target = o.AddComponent(type->createComponent());
    if (c.contains("enabled")) {
      if (!c["enabled"].is_boolean()) {
        Error(here + ".enabled", "true or false");
        return false;
      }
      target->SetEnabled(c["enabled"].get<bool>());
    }
    if (c.contains("fields")) {
      if (!c["fields"].is_object()) {
        Error(here + ".fields", "an object of field values");
        return false;
      }
      // Fields wait until the whole tree exists, so a "ref" may name an object that comes later in
      // the file.
      pending_.push_back({target, &c["fields"], here + ".fields"});
    }
  }
  return true;
}

// Makes one object and, through Fill, everything beneath it. A null return means the error is
// already recorded; parts already built are left for Discard.
Object* Builder::Create(const json& j, Transform* parent, const std::string& place) {
  if (!j.is_object()) {
    Error(place, "an object description");
    return nullptr;
  }
  // Checked before anything is made, so a misspelt key costs no object.
  if (!CheckObjectKeys(j, place)) return nullptr;
  Object* o = nullptr;
  bool isInstance = j.contains("template");
  if (isInstance) {
    if (!j["template"].is_string()) {
      Error(place + ".template", "a template id such as \"templates/enemy.json\"");
      return nullptr;
    }
    // The template reports into its own error, so that its message can be quoted whole inside this
    // file's.
    ContentError inner;
    Object* proto = LoadTemplate(j["template"].get<std::string>(), world_, inner);
    if (!proto) {
      // The template's own message names its file; say where it was used.
      Error(place + ".template", inner.Message());
      return nullptr;
    }
    // Fill's overrides go to this copy, leaving the cached template as it is for its other users.
    o = &world_.ClonePrototype(*proto, parent);
  } else {
    o = &world_.CreatePrototype("", parent);
  }
  // Recorded before Fill runs, so Discard also removes a root whose description fails halfway.
  if (!parent) roots.push_back(o);
  return Fill(j, *o, place, isInstance) ? o : nullptr;
}

bool Builder::CheckObjectKeys(const json& j, const std::string& place) {
  static const char* kKeys[] = {"name",      "tag",        "layer",    "active",
                                "transform", "components", "children", "template"};
  for (auto& [key, value] : j.items()) {
    bool known = false;
    for (const char* k : kKeys) known = known || key == k;
    if (!known) {
      Error(place + "." + key,
            "one of name, tag, layer, active, transform, components, children, template");
      return false;
    }
  }
  return true;
}

// Applies only the keys that are present, which is what lets the same code fill a new object and
// override a template copy. It calls Create for new children and itself for children the copy
// already has.
bool Builder::Fill(const json& j, Object& obj, const std::string& place, bool isInstance) {
  if (j.contains("name")) {
    // The comma expression records the error and then returns false.
    if (!j["name"].is_string()) return Error(place + ".name", "a string"), false;
    obj.name = j["name"].get<std::string>();
  } else if (!isInstance) {
    // A new object must be named; a template copy may keep the template's name.
    Error(place, "a \"name\"");
    return false;
  }
  if (j.contains("tag")) {
    if (!j["tag"].is_string()) return Error(place + ".tag", "a string"), false;
    obj.tag = j["tag"].get<std::string>();
  }
  if (j.contains("layer")) {
    const json& l = j["layer"];
    // A value that is neither a string nor an integer ends as -1, so the range check below reports
    // it along with numbers such as 32.
    int layer = -1;
    if (l.is_string())
      layer = Settings().LayerByName(l.get<std::string>());
    else if (!JsonInt(l, layer))
      layer = -1;
    if (layer < 0 || layer > 31)
      return Error(place + ".layer", "a layer number 0-31 or a layer name"), false;
    obj.layer = layer;
  }
  if (j.contains("active")) {
    if (!j["active"].is_boolean()) return Error(place + ".active", "true or false"), false;
    obj.SetActive(j["active"].get<bool>());
  }
  if (j.contains("transform") && !ReadTransform(j["transform"], obj, place + ".transform"))
    return false;
  if (j.contains("components") &&
      !AddComponents(j["components"], obj, place + ".components", isInstance))
    return false;
  if (j.contains("children")) {
    const json& kids = j["children"];
    if (!kids.is_array()) return Error(place + ".children", "a list of objects"), false;
    // Children of a template copy that name one of its own children change that child (its
    // tag, layer, components, ...) instead of adding a new one, like the overrides of a copy.
    if (DepthOf(obj.GetTransform()) + 1 >= kMaxObjectDepth)
      return Error(place + ".children",
                   "objects nested at most " + std::to_string(kMaxObjectDepth) + " deep"),
             false;
    // Taken before the loop, so an object added by one entry is not mistaken for the template's
    // own child by a later entry with the same name.
    const std::vector<Transform*> own =
        isInstance ? obj.GetTransform().Children() : std::vector<Transform*>{};
    for (size_t i = 0; i < kids.size(); ++i) {
      const std::string here = place + ".children[" + std::to_string(i) + "]";
      const json& kid = kids[i];
      Object* existing = nullptr;
      // An entry with a "template" key always asks for a new child, even if its name matches an
      // existing one.
      if (kid.is_object() && !kid.contains("template") && kid.contains("name") &&
          kid["name"].is_string())
        for (Transform* t : own)
          if (t->GetObject().name == kid["name"].get<std::string>()) {
            existing = &t->GetObject();
            break;
          }
      // The matched child is filled as an instance too, so its components merge and its own
      // children can be overridden in the same way, level by level.
      if (existing ? !(CheckObjectKeys(kid, here) && Fill(kid, *existing, here, true))
                   : !Create(kid, &obj.GetTransform(), here))
        return false;
    }
  }
  return true;
}

bool Builder::ReadFields() {
  for (PendingFields& p : pending_) {
    const TypeInfo* type = p.component->Type();
    for (auto& [key, value] : p.fields->items()) {
      // Set before the read, because a codec that calls Fail reports at this place.
      place_ = p.place + "." + key;
      const FieldInfo* f = type->FindField(key);
      if (!f) {
        Error(place_, "a field of " + type->name + " (see `kestrune check --components`)");
        return false;
      }
      if (!f->read(p.component, FieldValue{value}, *this)) {
        // A reader may return false without saying why; the field's type name then serves as the
        // expectation.
        if (!failed_) Error(place_, f->typeName());
        return false;
      }
    }
  }
  // Also catches a reader that called Fail but still returned true.
  return !failed_;
}

Object* Builder::ResolveObject(const json& value) {
  if (value.is_object() && value.contains("template") && value["template"].is_string()) {
    ContentError inner;
    // This gives the field the cached prototype itself, not a copy, so fields naming the same
    // template share one object.
    Object* t = LoadTemplate(value["template"].get<std::string>(), world_, inner);
    if (!t) Fail(inner.Message());
    return t;
  }
  if (!value.is_object() || !value.contains("ref") || !value["ref"].is_string()) {
    Fail("a reference {\"ref\": \"Root/Child\"} or {\"template\": \"templates/x.json\"}");
    return nullptr;
  }
  std::string path = value["ref"].get<std::string>();
  size_t slash = path.find('/');
  // "Root/Arm/Hand" gives the head "Root" and leaves "Arm/Hand" for Find. Without a slash, substr
  // takes the whole path and the root itself is the answer.
  std::string head = path.substr(0, slash);
  // Roots may share a name, so the search goes on when one of them lacks the rest of the path. A
  // Builder reading a data asset has no roots, so "ref" fails there and only the template form
  // works.
  for (Object* r : roots) {
    if (r->name != head) continue;
    if (slash == std::string::npos) return r;
    if (Transform* t = r->GetTransform().Find(path.substr(slash + 1))) return &t->GetObject();
  }
  Fail("an object of this file named \"" + path + "\"");
  return nullptr;
}

std::shared_ptr<void> Builder::ResolveAsset(const json& value, std::type_index type) {
  std::string id;
  if (value.is_string())
    id = value.get<std::string>();
  else if (value.is_object() && value.contains("asset") && value["asset"].is_string())
    id = value["asset"].get<std::string>();
  else {
    Fail("an asset id string");
    return nullptr;
  }
  ContentError inner;
  // May return an asset whose fields are still being read, when two data assets refer to each
  // other; its address is final, but its values may not be.
  auto asset = LoadAsset(id, type, inner);
  if (!asset) Fail(inner.Message());
  return asset;
}

std::shared_ptr<void> LoadMaterial(const std::string& id, ContentError& error, bool& handled) {
  // Set before anything can fail, so LoadAsset does not offer a broken material to the registered
  // loaders.
  handled = true;
  auto j = ReadJson(id, error);
  if (!j) return nullptr;
  auto m = std::make_shared<Material>();
  m->id = id;
  m->name = std::filesystem::path(id).stem().string();
  // The codecs report errors through a FieldContext. A material has no object, asset or layer
  // fields, so the lookups are stubs.
  struct Ctx final : FieldContext {
    ContentError& e;
    std::string file, place;
    explicit Ctx(ContentError& err) : e(err) {}
    Object* ResolveObject(const json&) override { return nullptr; }
    std::shared_ptr<void> ResolveAsset(const json&, std::type_index) override { return nullptr; }
    int LayerByName(const std::string&) override { return -1; }
    void Fail(const std::string& expected) override { e = {file, place, expected}; }
  } ctx(error);
  ctx.file = id;
  for (auto& [key, value] : j->items()) {
    ctx.place = key;
    bool ok = true;
    if (key == "type")
      ok = value == "Material";
    else if (key == "baseColor")
      ok = codec::ReadColor(value, m->baseColor, ctx);
    else if (key == "emission") {
      glm::vec4 c;
      ok = codec::ReadColor(value, c, ctx);
      // The colour is read with four components; its alpha is dropped.
      m->emission = glm::vec3(c);
    } else if (key == "texture") {
      // Renderers read the file, so it is resolved against the content folder here.
      ok = codec::ReadString(value, m->texture, ctx);
      if (ok && !m->texture.empty() && !IsContentId(m->texture)) {
        error = {
            id, key,
            std::string(kContentIdExpected) + ", not \"" + PrintableExcerpt(m->texture) + "\""};
        return nullptr;
      }
      if (ok && !m->texture.empty()) m->texture = PathOf(m->texture);
    } else if (key == "flatShaded")
      ok = codec::ReadBool(value, m->flatShaded, ctx);
    else if (key == "blend") {
      std::string b = value.is_string() ? value.get<std::string>() : "";
      if (b == "opaque")
        m->blend = BlendMode::Opaque;
      else if (b == "transparent")
        m->blend = BlendMode::Transparent;
      else if (b == "additive")
        m->blend = BlendMode::Additive;
      else {
        error = {id, key, "\"opaque\", \"transparent\" or \"additive\""};
        return nullptr;
      }
    } else {
      error = {id, key, "type, baseColor, emission, texture, flatShaded or blend"};
      return nullptr;
    }
    if (!ok) {
      // A wrong "type" fails without going through ctx, so its message is supplied here, while a
      // codec's own message is kept. This relies on `error` arriving empty.
      if (error.expected.empty()) error = {id, key, "\"Material\""};
      return nullptr;
    }
  }
  return m;
}

}  // namespace

// Does not touch the caches: ids already loaded keep their old content until Forget or
// ClearCaches.
void SetRoot(const std::string& directory) { setup().root = directory; }
const std::string& Root() { return setup().root; }

// Judges the text alone, without looking at the disk. "a/../b.json" normalises to "b.json" and is
// accepted; "a/../../b.json" becomes "../b.json" and is refused, as are absolute paths. An
// embedded NUL is refused because C file functions would end the name there.
bool IsContentId(const std::string& id) {
  const std::filesystem::path rel(id);
  if (id.empty() || rel.has_root_path() || id.find('\0') != std::string::npos) return false;
  const std::filesystem::path normal = rel.lexically_normal();
  return !normal.empty() && *normal.begin() != "..";
}

std::string PathOf(const std::string& id) {
  // A refused id gives an empty path, so callers that skip IsContentId still do not get a path
  // outside the root.
  if (!IsContentId(id)) return {};
  return (std::filesystem::path(setup().root) / id).string();
}

std::optional<nlohmann::json> ReadJson(const std::string& id, ContentError& error) {
  // Ids are content-relative; refuse ones that climb out of the content folder.
  if (!IsContentId(id)) {
    error = {id, "", kContentIdExpected};
    return std::nullopt;
  }
  std::string text, why;
  if (!ReadRegularFile(PathOf(id), kMaxJsonFileBytes, text, why)) {
    // The expectation already says "existing", so only other reasons are appended. The comparison
    // depends on the exact wording ReadRegularFile uses.
    const bool missing = why == "does not exist";
    error = {id, "",
             std::string("an existing, readable file") + (missing ? "" : " (it " + why + ")")};
    return std::nullopt;
  }
  JsonTextError bad;
  auto parsed = ParseJsonText(text, bad);
  if (!parsed) error = {id, bad.place, bad.expected};
  return parsed;
}

void RegisterAssetLoader(std::type_index type, AssetLoader loader) {
  setup().loaders.emplace_back(type, std::move(loader));
}

void RegisterTemplateImporter(TemplateImporter importer) {
  setup().importers.push_back(std::move(importer));
}

std::shared_ptr<void> LoadAsset(const std::string& id, std::type_index type, ContentError& error) {
  Setup& c = setup();
  Loaded& l = loaded();
  auto key = std::make_pair(id, type);
  // Comes before the other checks, and also finds data assets that are still being read, which is
  // what ends a cycle of references.
  if (auto it = l.assets.find(key); it != l.assets.end()) return it->second;
  // Built-in ids skip the path check and go straight to the loaders; one that no loader handles
  // still meets the check in ReadJson.
  if (id.rfind("builtin:", 0) != 0 && !IsContentId(id)) {
    error = {id, "", kContentIdExpected};
    return nullptr;
  }
  std::shared_ptr<void> asset;
  bool handled = false;
  if (type == std::type_index(typeid(Material))) asset = LoadMaterial(id, error, handled);
  for (auto& [t, loader] : c.loaders) {
    // Tested before each loader, so a material handled above, or the first loader to accept the
    // id, ends the search.
    if (handled) break;
    if (t == type) asset = loader(id, error, handled);
  }
  if (!handled) {
    // A data asset: { "type": "...", "fields": {...} } of a registered data type.
    const TypeInfo* wanted = TypeRegistry::Get().Find(type);
    auto j = ReadJson(id, error);
    if (!j) return nullptr;
    if (!j->is_object() || !j->contains("type") || !(*j)["type"].is_string()) {
      error = {id, "type", "the name of a data asset type"};
      return nullptr;
    }
    const TypeInfo* actual = TypeRegistry::Get().Find((*j)["type"].get<std::string>());
    // IsA lets a file of a derived type satisfy a request for its base type.
    if (!actual || !actual->createAsset || (wanted && !actual->IsA(*wanted))) {
      error = {id, "type", "a data asset of type " + (wanted ? wanted->name : TypeNameOf(type))};
      return nullptr;
    }
    asset = actual->createAsset();
    l.assets[key] = asset;  // before the fields, so assets may refer to each other
    l.ids[asset.get()] = id;
    // Creates no objects here; it only serves the field readers as their context, resolving
    // templates in the running world.
    Builder b(Running().Get<World>(), id, error);
    if (j->contains("fields")) {
      const json& fields = (*j)["fields"];
      if (!fields.is_object()) {
        b.Error("fields", "an object of field values");
        // Each failure after the early caching must take back both entries, or the next request
        // would get the half-read asset as a cache hit.
        l.assets.erase(key);
        l.ids.erase(asset.get());
        return nullptr;
      }
      for (auto& [name, value] : fields.items()) {
        const FieldInfo* f = actual->FindField(name);
        if (!f) {
          b.Error("fields." + name, "a field of " + actual->name);
          l.assets.erase(key);
          l.ids.erase(asset.get());
          return nullptr;
        }
        b.SetPlace("fields." + name);
        if (!f->read(asset.get(), FieldValue{value}, b)) {
          if (!b.failed()) b.Error("fields." + name, f->typeName());
          l.assets.erase(key);
          l.ids.erase(asset.get());
          return nullptr;
        }
      }
    }
    return asset;
  }
  // Handled but null means the loader refused the file. Nothing is cached, so a later request
  // tries again.
  if (!asset) return nullptr;
  l.assets[key] = asset;
  l.ids[asset.get()] = id;
  return asset;
}

// Gives an empty string for an address that is not in the cache.
std::string IdOf(const void* asset) {
  auto it = loaded().ids.find(asset);
  return it == loaded().ids.end() ? std::string() : it->second;
}

Object* LoadTemplate(const std::string& id, World& world, ContentError& error) {
  Setup& c = setup();
  Loaded& l = loaded();
  if (auto it = l.templates.find(id); it != l.templates.end())
    if (Object* o = it->second.Get()) return o;
  if (!IsContentId(id)) {
    error = {id, "", kContentIdExpected};
    return nullptr;
  }
  // The list holds the templates now being built, each inside the one before, so its size is the
  // nesting depth and this bounds the recursion.
  if (l.loadingTemplates.size() >= kMaxTemplateDepth) {
    error = {id, "",
             "templates that use templates at most " + std::to_string(kMaxTemplateDepth) + " deep"};
    return nullptr;
  }
  // If A uses B and B uses A, A is still listed while B is built, so the second request for A is
  // refused instead of recursing without end.
  for (const std::string& loading : l.loadingTemplates)
    if (loading == id) {
      error = {id, "", "a template that does not contain itself"};
      return nullptr;
    }
  // Importers get the id before it is read as JSON. Once one reports it handled, its result
  // stands, even a null one.
  for (auto& importer : c.importers) {
    bool handled = false;
    Object* o = importer(id, world, error, handled);
    if (handled) {
      if (o) l.templates[id] = o;
      return o;
    }
  }
  auto j = ReadJson(id, error);
  if (!j) return nullptr;
  l.loadingTemplates.push_back(id);
  Builder b(world, id, error);
  Object* root = b.Create(*j, nullptr, "root");
  // Fields are read by the template's own Builder, so a "ref" inside a template finds only that
  // template's objects, not those of the scene using it.
  bool ok = root && b.ReadFields();
  // Removed on success and failure alike; a leftover entry would make a later load of the same
  // template look like a cycle.
  l.loadingTemplates.pop_back();
  if (!ok) {
    b.Discard();
    return nullptr;
  }
  // Cached only once complete, so a template that failed is read again on the next request.
  l.templates[id] = root;
  return root;
}

namespace {
// The object check (SetObjectCheck) on every object of a scene, depth first.
bool CheckObjects(const std::string& id, const std::vector<Object*>& roots, ContentError& error) {
  if (!setup().objectCheck) return true;
  // Roots and children are pushed in reverse so that they come off the stack in file order, and
  // the first offending object in the file is the one reported.
  std::vector<Object*> todo(roots.rbegin(), roots.rend());
  while (!todo.empty()) {
    Object* o = todo.back();
    todo.pop_back();
    ContentError found;
    if (!setup().objectCheck(*o, found)) {
      // Built from the object upwards: Hand becomes Arm/Hand and then Root/Arm/Hand, with the
      // check's own place added after a dot.
      std::string path = o->name;
      for (Transform* t = o->GetTransform().Parent(); t; t = t->Parent())
        path = t->GetObject().name + "/" + path;
      error = {id, path + (found.place.empty() ? "" : "." + found.place), found.expected};
      return false;
    }
    const std::vector<Transform*> kids = o->GetTransform().Children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) todo.push_back(&(*it)->GetObject());
  }
  return true;
}
}  // namespace

// A refused scene leaves none of its objects in the world, though templates and assets loaded
// along the way stay cached.
std::optional<std::vector<Object*>> LoadScene(const std::string& id, World& world,
                                              ContentError& error, std::string* sceneName,
                                              const std::function<void()>& beforeLive) {
  auto j = ReadJson(id, error);
  if (!j) return std::nullopt;
  if (!j->is_object() || !j->contains("objects") || !(*j)["objects"].is_array()) {
    error = {id, "", "a scene: {\"name\": ..., \"objects\": [...]}"};
    return std::nullopt;
  }
  for (auto& [key, value] : j->items())
    if (key != "name" && key != "objects") {
      error = {id, key, "name or objects"};
      return std::nullopt;
    }
  // Build the whole scene as templates first; only a complete scene goes live.
  Builder b(world, id, error);
  const json& objects = (*j)["objects"];
  for (size_t i = 0; i < objects.size(); ++i) {
    // Leaves the loop rather than the function, so the failure path below can discard the roots
    // already made.
    if (!b.Create(objects[i], nullptr, "objects[" + std::to_string(i) + "]")) break;
  }
  // A scene whose fonts or images cannot be read is refused as a whole, as the check does.
  bool ok = !b.failed() && b.ReadFields() && CheckObjects(id, b.roots, error);
  if (!ok) {
    b.Discard();
    return std::nullopt;
  }
  // Runs after the last check and before the first live object exists, so a caller can clear away
  // the old scene here without losing it to a broken new one.
  if (beforeLive) beforeLive();
  std::vector<Object*> live = world.InstantiateGroup(b.roots);
  // The live objects have been made from the prototypes, which are not needed any more.
  for (Object* r : b.roots) world.DestroyPrototype(r);
  // Without a string "name", the file's stem is used: "scenes/cave.json" gives "cave".
  if (sceneName) {
    *sceneName = j->contains("name") && (*j)["name"].is_string()
                     ? (*j)["name"].get<std::string>()
                     : std::filesystem::path(id).stem().string();
  }
  return live;
}

bool CheckScene(const std::string& id, World& world, ContentError& error) {
  auto j = ReadJson(id, error);
  if (!j) return false;
  if (!j->is_object() || !j->contains("objects") || !(*j)["objects"].is_array()) {
    error = {id, "", "a scene: {\"name\": ..., \"objects\": [...]}"};
    return false;
  }
  // The same refusals as LoadScene, so a checked scene is a loadable one.
  for (auto& [key, value] : j->items())
    if (key != "name" && key != "objects") {
      error = {id, key, "name or objects"};
      return false;
    }
  Builder b(world, id, error);
  const json& objects = (*j)["objects"];
  for (size_t i = 0; i < objects.size(); ++i)
    if (!b.Create(objects[i], nullptr, "objects[" + std::to_string(i) + "]")) break;
  bool ok = !b.failed() && b.ReadFields() && CheckObjects(id, b.roots, error);
  // Discards on success too, as nothing is to go live; templates and assets it loaded remain
  // cached.
  b.Discard();
  return ok;
}

void SetObjectCheck(ObjectCheck check) { setup().objectCheck = std::move(check); }

// Makes the next request for this id read the file again. The template object is destroyed, while
// an asset lives on for whoever still shares it.
void Forget(const std::string& id, World& world) {
  Loaded& l = loaded();
  if (auto it = l.templates.find(id); it != l.templates.end()) {
    if (Object* o = it->second.Get()) world.DestroyPrototype(o);
    l.templates.erase(it);
  }
  // Walks the whole map because the same id may be cached under several types.
  for (auto it = l.assets.begin(); it != l.assets.end();) {
    if (it->first.first == id) {
      // Must come first: erasing the asset entry ends access to the pointer that keys `ids`.
      l.ids.erase(it->second.get());
      it = l.assets.erase(it);
    } else {
      ++it;
    }
  }
}

void ClearCaches() {
  if (!HasRunning()) return;  // what a game loaded went with its context
  Loaded& l = loaded();
  l.assets.clear();
  l.ids.clear();
  // Unlike Forget, this drops the entries without calling DestroyPrototype on the template
  // objects.
  l.templates.clear();
}

}  // namespace content
}  // namespace engine

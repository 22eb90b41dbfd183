#pragma once
// Content files: scenes, templates, materials and data assets under one content folder.
//
// File formats (JSON; every name is the one the code uses):
//   build.json     { "scenes": ["scenes/start.json", "scenes/level1.json", ...] }  (index 0 =
//   start) project.json   { "layers": {"9": "Halves", ...}, "tags": [...],
//                    "collisionMatrix": {"ignore": [["Halves", "Player"], ...]} }
//   scene          { "name": "...", "objects": [ object, ... ] }
//   template       one object (its root), the same schema as a scene object
//   object         { "name", "tag", "layer" (number or name), "active",
//                    "transform": {"position", "rotation" (Euler degrees), "scale"},
//                    "components": [ {"type": "Name", "enabled": true, "fields": {...}} ],
//                    "children": [ object, ... ] }
//                  or an instance of a template:
//                  { "template": "templates/enemy.json", "name"?, "transform"?, "active"?,
//                    "components"?: [ {"type": "Name", "fields": {...}} ]   (merged over the copy)
//                  }
//   material       { "type": "Material", "baseColor", "emission", "texture", "blend" }
//   data asset     { "type": "<registered data type>", "fields": {...} }; its id is its path.
// References in fields: {"ref": "Root/Child"} (objects of the same file, by name path from a
// root object; in a template the first segment is the template root's name), {"template":
// "templates/x.json"} (a template root, for fields that spawn copies), assets by id string
// ("materials/wood.json", "data/swords/katana.json", "builtin:cube", "models/hero.gltf").

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

namespace engine {

class Object;
class World;

/// Deepest chain of objects (a root, its children, theirs, ...) one scene or template file may
/// describe; deeper "children" are refused with their place.
inline constexpr int kMaxObjectDepth = 100;
/// Longest chain of templates that use templates (an instance in a template, or a field naming
/// one); a longer one is refused where it goes too deep.
inline constexpr std::size_t kMaxTemplateDepth = 32;

/// A refused file: which file, where in it, and what was expected there.
struct ContentError {
  std::string file;
  std::string place;     // e.g. "objects[2].components[0].fields.speed"
  std::string expected;  // e.g. "a number"
  std::string Message() const;
};

namespace content {

/// The content folder every relative id is read from: the process's, the same for every engine
/// context (what each one loaded from it is its own).
void SetRoot(const std::string& directory);
const std::string& Root();
/// The file of an id; empty for an id that is not inside the content folder (IsContentId), so
/// nothing outside it is ever read.
std::string PathOf(const std::string& id);
/// True for a file id that stays inside the content folder: relative, not empty, with no
/// ".." that climbs out of it.
bool IsContentId(const std::string& id);
/// What a refusal says an id must be.
inline constexpr const char* kContentIdExpected = "a file id inside the content folder";

/// Makes an asset of one C++ type from an id (loaders register per type; first match wins).
using AssetLoader =
    std::function<std::shared_ptr<void>(const std::string& id, ContentError& error, bool& handled)>;
void RegisterAssetLoader(std::type_index type, AssetLoader loader);
/// Makes a template root (a prototype object tree) from an id such as "models/hero.gltf".
using TemplateImporter =
    std::function<Object*(const std::string& id, World& world, ContentError& error, bool& handled)>;
void RegisterTemplateImporter(TemplateImporter importer);

/// Cached in the running engine context for the whole run: data assets keep their in-memory
/// state across scene loads.
std::shared_ptr<void> LoadAsset(const std::string& id, std::type_index type, ContentError& error);
template <class T>
std::shared_ptr<T> LoadAsset(const std::string& id, ContentError& error) {
  return std::static_pointer_cast<T>(LoadAsset(id, typeid(T), error));
}
/// Id of a loaded asset (the inverse of LoadAsset), empty if it was not loaded from content.
std::string IdOf(const void* asset);

/// A template root (prototype), loaded once and kept.
Object* LoadTemplate(const std::string& id, World& world, ContentError& error);

/// Loads a scene file into the world: everything or nothing. `beforeLive` runs once the file
/// is known to be good, just before its objects go live (a scene load unloads the old scene
/// there). Returns the new root objects.
std::optional<std::vector<Object*>> LoadScene(const std::string& id, World& world,
                                              ContentError& error, std::string* sceneName = nullptr,
                                              const std::function<void()>& beforeLive = {});

/// Reads a scene and every template and asset it uses without creating it.
bool CheckScene(const std::string& id, World& world, ContentError& error);

/// Checks what components load on their own later (fonts, images), with the loaders the game
/// uses; CheckScene and LoadScene run it on every object they read. On a refusal it sets
/// `error.place` to the component and field (e.g. "Text.font") and `error.expected`; CheckScene
/// adds the file and the object's path.
using ObjectCheck = std::function<bool(Object& object, ContentError& error)>;
void SetObjectCheck(ObjectCheck check);

/// Drops every asset and template the running context loaded (tests; app shutdown).
void ClearCaches();
/// Drops what was cached under one id (its template, its assets of every type), so the next
/// use reads the file again; copies already made are left alone.
void Forget(const std::string& id, World& world);

}  // namespace content
}  // namespace engine

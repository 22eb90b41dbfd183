#pragma once
// What `kestrune check` adds to reading a scene: the fonts and images its components load on
// their own at run time, read with the game's own loaders, so a damaged one fails the check
// instead of the game.

#include <string>

namespace engine {

class Object;
struct ContentError;

/// The object's fonts (Text), sprites (Image), material textures (mesh renderers), particle
/// sprites, and the methods its animation events call (Animator). False
/// with the component, the field and the reason in `error`.
bool CheckObjectAssets(Object& object, ContentError& error);

}  // namespace engine

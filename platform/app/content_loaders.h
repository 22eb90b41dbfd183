#pragma once
// Content loaders of the modules that content/ alone cannot read: built-in meshes
// ("builtin:cube"), meshes and templates from models ("models/hero.gltf"), and animator
// controllers ("controllers/hero.json").

namespace engine {

void RegisterContentLoaders();

}  // namespace engine

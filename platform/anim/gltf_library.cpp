// tinygltf's implementation, compiled here with Draco decoding on: Debian's libtinygltf is built
// without it, and modelling tools' exporters commonly compress meshes with Draco. Everything
// that reads glTF links this one copy.
#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_ENABLE_DRACO
#include <tiny_gltf.h>

#pragma once
// Internal: the one place the GL backend's files get the GL ES 3.0 functions from.

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

#pragma once
// Internal: the one place the GL backend's files get the GL ES 3.0 functions from.

#include <epoxy/gl.h>

// The GL entry points the renderer calls: libepoxy's loader on the desktop, the browser's
// WebGL 2 (which is GLES 3.0) through emscripten's headers in a page.
#pragma once

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

// GLSL sources of the GL renderer, written once for GLES 3.0 and desktop GL 3.3 core (the
// version line and precision qualifiers are prepended per context).
#pragma once

namespace tether::gl {

/// Lit, shadowed, instanced meshes.
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
/// Depth only, from the light, instanced.
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
/// Sprites (one quad each) and debug lines share a flat-colour path.
extern const char* const kSpriteVertex;
extern const char* const kSpriteFragment;
extern const char* const kLineVertex;
extern const char* const kLineFragment;
/// Screen-layer quads in pixels.
extern const char* const kOverlayVertex;
extern const char* const kOverlayFragment;

}  // namespace tether::gl

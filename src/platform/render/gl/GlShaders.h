#pragma once

// Backend-private: GLSL 3.30 sources of the GL renderer's programs.

#include <string>

namespace orbrace::gl_shaders {

// Lit and unlit meshes: per-vertex position, normal, uv; per-instance model matrix.
std::string MeshVertexSource();
// "Standard": diffuse + Blinn-Phong specular, directional light, ambient, and a shadow
// filtered from 1, 4 or 9 lookups of the shadow map (0: unshadowed).
extern const char* const STANDARD_FRAGMENT_BODY;
std::string StandardFragment(int shadowLookups);
// "Standard" lit at the vertices (for software rasterisers), with one shadow-map lookup per
// pixel, or none given 0 lookups.
std::string VertexLitVertexSource();
std::string VertexLitFragment(int shadowLookups);
// "Unlit": colour times texture.
extern const char* const UNLIT_FRAGMENT;
extern const char* const SHADOW_VERTEX;
extern const char* const SHADOW_FRAGMENT;
// "Sky": a gradient from the horizon to the zenith and the nadir, with a sun disc.
extern const char* const SKY_VERTEX;
extern const char* const SKY_FRAGMENT;
// Particles and sprites: world-space vertices with colour; a texture, or a soft dot whose
// opacity falls from the colour's at its centre to none at its rim, (1 - r)^2.
extern const char* const BILLBOARD_VERTEX;
extern const char* const BILLBOARD_FRAGMENT;
std::string SoftDotFragment();
// The soft dot's pixels at this opacity or fainter are not drawn.
constexpr float SOFT_DOT_FAINTEST = 0.002f;
// Blob shadows, with the billboards' vertices: a disc of the colour's opacity out to 0.7 of
// its radius, fading smoothly to none at its rim.
extern const char* const BLOB_FRAGMENT;
// The 2D overlay: rectangles with rounded corners and images, in screen pixels.
extern const char* const OVERLAY_VERTEX;
extern const char* const OVERLAY_FRAGMENT;
// Signed-distance-field text with face, outline and dilation.
extern const char* const TEXT_FRAGMENT;

}  // namespace orbrace::gl_shaders

/*
 * Holds the GLSL text of the renderer's programs and the functions that put some of it together
 * from pieces. Stages are linked by the names of their in and out variables, and the C++ side sets
 * uniforms by name, so a rename must be made on both sides. The two lit fragment bodies and the
 * soft dot lack a #version line and get it, with a constant, from their functions. The shadow
 * lookup count is compiled in, so changing it means building the program again.
 */
#include "platform/render/gl/GlShaders.h"

#include <fmt/format.h>

namespace orbrace::gl_shaders {

namespace {

// What every mesh program's vertex stage starts with: the vertex and instance attributes
// and the two projections.
const char* const MESH_INPUTS = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 aModel;
layout(location = 7) in mat3 aNormalMatrix;
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
)";

// Passes the light-space position on undivided, and the normal without normalising it; the
// standard fragment stage does both for each pixel. The uv goes through as stored and is turned
// over in the fragment stage. In the shared inputs a mat4 takes four attribute slots and a mat3
// three, so aModel fills 3 to 6 and aNormalMatrix 7 to 9.
const char* const MESH_VERTEX_BODY = R"(
out vec3 vWorldPosition;
out vec3 vNormal;
out vec2 vUv;
out vec4 vLightPosition;
void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    vWorldPosition = world.xyz;
    vNormal = aNormalMatrix * aNormal;
    vUv = aUv;
    vLightPosition = uLightViewProjection * world;
    gl_Position = uViewProjection * world;
}
)";

}  // namespace

// The inputs come first because they carry the #version line, which must precede all other GLSL
// code.
std::string MeshVertexSource() {
    return std::string(MESH_INPUTS) + MESH_VERTEX_BODY;
}

// Lit() gives the share of direct light that arrives. Points outside the shadow map, or past its
// far end, count as fully lit. The 0.0015 taken off the depth keeps a surface from shadowing
// itself. With strength 0.6 a fully shadowed point keeps 0.4 of the light; ambient and emission
// are never dimmed. Back faces turn their normal round so that both sides are lit properly.
// Glossiness sets both the size and the strength of the highlight: 0.5 gives an exponent of 132 at
// half strength, and 0 gives no highlight.
const char* const STANDARD_FRAGMENT_BODY = R"(
in vec3 vWorldPosition;
in vec3 vNormal;
in vec2 vUv;
in vec4 vLightPosition;
uniform vec4 _Color;
uniform vec4 _EmissionColor;
uniform float _Glossiness;
uniform sampler2D _MainTex;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uAmbientGround;
uniform vec3 uCameraPosition;
uniform sampler2DShadow uShadowMap;
uniform float uShadowStrength;
out vec4 fragColor;

float Lit() {
#if SHADOW_LOOKUPS == 0
    return 1.0;
#else
    vec3 p = vLightPosition.xyz / vLightPosition.w * 0.5 + 0.5;
    if (uShadowStrength <= 0.0 || p.x < 0.0 || p.x > 1.0 || p.y < 0.0 || p.y > 1.0 || p.z > 1.0) {
        return 1.0;
    }
    float depth = p.z - 0.0015;
#if SHADOW_LOOKUPS == 1
    return mix(1.0, texture(uShadowMap, vec3(p.xy, depth)), uShadowStrength);
#else
    // A square of lookups a texel apart around the point: 2x2 or 3x3.
    const int SIDE = SHADOW_LOOKUPS == 4 ? 2 : 3;
    vec2 texel = 1.0 / vec2(textureSize(uShadowMap, 0));
    float sum = 0.0;
    for (int y = 0; y < SIDE; ++y) {
        for (int x = 0; x < SIDE; ++x) {
            vec2 offset = vec2(x, y) - 0.5 * float(SIDE - 1);
            sum += texture(uShadowMap, vec3(p.xy + offset * texel, depth));
        }
    }
    return mix(1.0, sum / float(SIDE * SIDE), uShadowStrength);
#endif
#endif
}

void main() {
    vec4 base = _Color * texture(_MainTex, vec2(vUv.x, 1.0 - vUv.y));
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 l = -uLightDirection;
    vec3 v = normalize(uCameraPosition - vWorldPosition);
    vec3 h = normalize(l + v);
    float diffuse = max(dot(n, l), 0.0);
    float shininess = mix(8.0, 256.0, clamp(_Glossiness, 0.0, 1.0));
    float specular = diffuse > 0.0 ? pow(max(dot(n, h), 0.0), shininess) * _Glossiness : 0.0;
    float lit = Lit();
    // The sky lights from above, the ground bounces a little back from below.
    vec3 ambient = mix(uAmbientGround, uAmbient, n.y * 0.5 + 0.5);
    vec3 color = base.rgb * (ambient + uLightColor * diffuse * lit) +
                 uLightColor * specular * lit + _EmissionColor.rgb;
    fragColor = vec4(color, base.a);
}
)";

// With 4 lookups the samples sit half a texel to either side of the point, with 9 at -1, 0 and 1
// texels. The body treats any count other than 0, 1 or 4 as 9.
std::string StandardFragment(int shadowLookups) {
    return fmt::format("#version 330 core\n#define SHADOW_LOOKUPS {}\n{}", shadowLookups,
                       STANDARD_FRAGMENT_BODY);
}

namespace {

// The same light worked out at the vertices: each pixel then costs one texture fetch, one
// shadow lookup and a multiply, which a software rasteriser shades many times faster. Back
// faces are culled in every pass that draws with it, so the normal is never turned round.
const char* const VERTEX_LIT_VERTEX_BODY = R"(
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uAmbientGround;
uniform vec3 uCameraPosition;
uniform float _Glossiness;
out vec2 vUv;
out vec3 vAmbient;
out vec3 vDiffuse;
out vec3 vSpecular;
out vec3 vShadowPosition;
void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    vec3 n = normalize(aNormalMatrix * aNormal);
    vec3 l = -uLightDirection;
    vec3 h = normalize(l + normalize(uCameraPosition - world.xyz));
    float diffuse = max(dot(n, l), 0.0);
    float shininess = mix(8.0, 256.0, clamp(_Glossiness, 0.0, 1.0));
    float specular = diffuse > 0.0 ? pow(max(dot(n, h), 0.0), shininess) * _Glossiness : 0.0;
    vUv = vec2(aUv.x, 1.0 - aUv.y);
    vAmbient = mix(uAmbientGround, uAmbient, n.y * 0.5 + 0.5);
    vDiffuse = uLightColor * diffuse;
    vSpecular = uLightColor * specular;
    // The light's projection is orthographic (w is 1), so this interpolates exactly.
    vec4 light = uLightViewProjection * world;
    vShadowPosition = light.xyz / light.w * 0.5 + 0.5;
    gl_Position = uViewProjection * world;
}
)";

}  // namespace

// Ambient, diffuse and specular leave this stage separately because the shadow, looked up later
// for each pixel, may dim only the last two. The uv is already turned over and the shadow position
// already in the 0 to 1 range, so the fragment stage must not convert them again.
std::string VertexLitVertexSource() {
    return std::string(MESH_INPUTS) + VERTEX_LIT_VERTEX_BODY;
}

// Pairs with VertexLitVertexSource. With ambient 0.2, diffuse 0.8 and strength 0.5, a fully
// shadowed pixel gets 0.2 + 0.8 * 0.5 = 0.6 of its base colour, before highlight and emission.
const char* const VERTEX_LIT_FRAGMENT_BODY = R"(
in vec2 vUv;
in vec3 vAmbient;
in vec3 vDiffuse;
in vec3 vSpecular;
in vec3 vShadowPosition;
uniform vec4 _Color;
uniform vec4 _EmissionColor;
uniform sampler2D _MainTex;
uniform sampler2DShadow uShadowMap;
uniform float uShadowStrength;
out vec4 fragColor;
void main() {
    vec4 base = _Color * texture(_MainTex, vUv);
    vec3 p = vShadowPosition;
    float lit = 1.0;
#if SHADOW_LOOKUPS > 0
    if (uShadowStrength > 0.0 && p.x >= 0.0 && p.x <= 1.0 && p.y >= 0.0 && p.y <= 1.0 &&
        p.z <= 1.0) {
        lit = mix(1.0, texture(uShadowMap, vec3(p.xy, p.z - 0.0015)), uShadowStrength);
    }
#endif
    vec3 color = base.rgb * (vAmbient + vDiffuse * lit) + vSpecular * lit + _EmissionColor.rgb;
    fragColor = vec4(color, base.a);
}
)";

// The body only tests for more than 0, so 1, 4 and 9 all give the same single lookup.
std::string VertexLitFragment(int shadowLookups) {
    return fmt::format("#version 330 core\n#define SHADOW_LOOKUPS {}\n{}", shadowLookups,
                       VERTEX_LIT_FRAGMENT_BODY);
}

// Links with MeshVertexSource and turns the uv over as the standard shader does, so a texture lies
// the same way up under either.
const char* const UNLIT_FRAGMENT = R"(#version 330 core
in vec3 vWorldPosition;
in vec3 vNormal;
in vec2 vUv;
in vec4 vLightPosition;
uniform vec4 _Color;
uniform sampler2D _MainTex;
out vec4 fragColor;
void main() {
    fragColor = _Color * texture(_MainTex, vec2(vUv.x, 1.0 - vUv.y));
}
)";

// Uses the same slots for position and model matrix as the mesh programs, so the same vertex
// arrays serve. The matrix must be the one the lit programs use, or shadows come away from their
// casters.
const char* const SHADOW_VERTEX = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 3) in mat4 aModel;
uniform mat4 uLightViewProjection;
void main() {
    gl_Position = uLightViewProjection * aModel * vec4(aPosition, 1.0);
}
)";

// Nothing to output: the depth is written from gl_Position without the shader's help.
const char* const SHADOW_FRAGMENT = R"(#version 330 core
void main() {}
)";

// Vertices 0, 1 and 2 land at (-1, -1), (3, -1) and (-1, 3), so a draw of three vertices needs no
// buffer. The depth is exactly 1, the far plane, so a GL_LESS test against a buffer cleared to 1
// would reject the sky.
const char* const SKY_VERTEX = R"(#version 330 core
out vec2 vNdc;
void main() {
    // One triangle that covers the screen.
    vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Takes the pixel's point on the far plane back to world space; its direction from the camera
// picks the colour. Below the horizon the exponent is halved, so the colour changes sooner: with
// an exponent of 1, d.y of 0.25 blends 0.25 of the top colour, but -0.25 blends 0.5 of the bottom
// one. A _SunSize of 0.01 starts the disc at a cosine of 0.99 and fills it from 0.993.
const char* const SKY_FRAGMENT = R"(#version 330 core
in vec2 vNdc;
uniform mat4 uInverseViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uLightDirection;
uniform vec4 _TopColor;
uniform vec4 _HorizonColor;
uniform vec4 _BottomColor;
uniform vec4 _SunColor;
uniform float _Exponent;
uniform float _SunSize;
out vec4 fragColor;
void main() {
    vec4 far = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
    vec3 d = normalize(far.xyz / far.w - uCameraPosition);
    float e = max(_Exponent, 0.01);
    vec3 color = d.y >= 0.0 ? mix(_HorizonColor.rgb, _TopColor.rgb, pow(d.y, e))
                            : mix(_HorizonColor.rgb, _BottomColor.rgb, pow(-d.y, e * 0.5));
    float sun = dot(d, -uLightDirection);
    float disc = smoothstep(1.0 - _SunSize, 1.0 - _SunSize * 0.7, sun);
    float glow = pow(max(sun, 0.0), 64.0) * 0.35;
    color += _SunColor.rgb * (disc + glow);
    fragColor = vec4(color, 1.0);
}
)";

// Positions are in the world already, so there is no model matrix. Slots 1 and 2 hold uv and
// colour here, not the normal and uv of a mesh, so mesh vertex arrays do not fit.
const char* const BILLBOARD_VERTEX = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Discarded pixels write neither colour nor depth.
const char* const BILLBOARD_FRAGMENT = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    fragColor = vColor * texture(uTexture, vUv);
    if (fragColor.a <= 0.002) discard;
}
)";

// No texture to fetch: a software rasteriser fetches it for every covered pixel even where
// the dot would not use it.
const char* const SOFT_DOT_FRAGMENT_BODY = R"(
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
    float a = clamp(1.0 - length(vUv - 0.5) * 2.0, 0.0, 1.0);
    fragColor = vec4(vColor.rgb, vColor.a * a * a);
    if (fragColor.a <= SOFT_DOT_FAINTEST) discard;
}
)";

// The fixed six decimals print 0.002000, which GLSL reads as a float. For an opaque colour,
// halfway to the rim gives 0.5 * 0.5 = 0.25 opacity, and the discard starts at about 0.955 of the
// radius.
std::string SoftDotFragment() {
    return fmt::format("#version 330 core\n#define SOFT_DOT_FAINTEST {:.6f}\n{}", SOFT_DOT_FAINTEST,
                       SOFT_DOT_FRAGMENT_BODY);
}

// The radius r is 0 in the middle of the quad and 1 at the middle of each side, so the corners
// stay empty. At 0.85, halfway through the fade, half the opacity is left.
const char* const BLOB_FRAGMENT = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
    float r = length(vUv - 0.5) * 2.0;
    fragColor = vec4(vColor.rgb, vColor.a * (1.0 - smoothstep(0.7, 1.0, r)));
}
)";

// All corners of one rectangle must carry the same aShape, so that it reaches each pixel
// unchanged; only aLocal should vary across it.
const char* const OVERLAY_VERTEX = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;
layout(location = 4) in vec3 aShape;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColor;
out vec2 vLocal;
out vec3 vShape;
void main() {
    vUv = aUv;
    vColor = aColor;
    vLocal = aLocal;
    vShape = aShape;
    gl_Position = uProjection * vec4(aPosition, 0.0, 1.0);
}
)";

// Measures the distance to the rounded edge, negative inside, and fades over one pixel across it.
// For half sizes 50 by 20 and radius 8, the point (50, 0) gives q = (8, -12), distance 0 and
// coverage 0.5, while (49, 0) is fully covered. The radius is capped at the smaller half size.
const char* const OVERLAY_FRAGMENT = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
in vec3 vShape;  // half width, half height, corner radius (pixels)
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    float r = min(vShape.z, min(vShape.x, vShape.y));
    vec2 q = abs(vLocal) - vShape.xy + r;
    float outside = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
    float coverage = clamp(0.5 - outside, 0.0, 1.0);
    fragColor = vColor * texture(uTexture, vUv);
    fragColor.a *= coverage;
}
)";

// The texture's alpha is the distance value, and w follows its change per pixel, so edges stay
// about equally sharp at any text size. A dilation of 0.2 moves the face edge from 0.5 to 0.4, and
// an outline width of 0.3 then puts the outer edge at 0.25. The outline counts only where the face
// does not cover it. Vertex colour tints the face alone, while uOpacity fades both.
const char* const TEXT_FRAGMENT = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
in vec3 vShape;
uniform sampler2D uTexture;
uniform vec4 _FaceColor;
uniform vec4 _OutlineColor;
uniform float _FaceDilate;
uniform float _OutlineWidth;
uniform float uOpacity;
uniform float uDeepest;
out vec4 fragColor;
void main() {
    float d = texture(uTexture, vUv).a;
    float w = max(fwidth(d) * 0.7, 0.0001);
    // The outline sits at 0.5. A negative dilation raises the edge towards the deepest
    // inside value of the font, where -1 leaves nothing, so -1 -> 0 grows the letters out of
    // their skeletons; a positive one lowers it into the padding and thickens them.
    float dilate = clamp(_FaceDilate, -1.0, 1.0);
    float faceEdge = dilate < 0.0 ? mix(0.5, uDeepest + w, -dilate) : 0.5 - dilate * 0.5;
    // The outline shrinks with a negative dilation too, so at -1 nothing at all is left.
    float outlineEdge = faceEdge - clamp(_OutlineWidth, 0.0, 1.0) * 0.5 * (1.0 + min(dilate, 0.0));
    float face = smoothstep(faceEdge - w, faceEdge + w, d);
    float outline = smoothstep(outlineEdge - w, outlineEdge + w, d);
    vec4 faceColor = _FaceColor * vColor;
    vec3 rgb = mix(_OutlineColor.rgb, faceColor.rgb, face);
    float a = face * faceColor.a + max(outline - face, 0.0) * _OutlineColor.a;
    fragColor = vec4(rgb, a * uOpacity);
    if (fragColor.a <= 0.002) discard;
}
)";

}  // namespace orbrace::gl_shaders

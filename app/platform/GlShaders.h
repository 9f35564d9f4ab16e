/*
 * Holds the GLSL source of the renderer's passes as compile-time strings, paired by stage: mesh,
 * shadow depth, sky, effects, present and UI. COMMON_FUNCTIONS, SKIN_FUNCTIONS and MAX_BONES
 * inside the bodies are not GLSL and have to be replaced or defined before a stage compiles. The
 * mesh stages turn colours linear, shade them and encode them again, so sky, effects, present and
 * UI all work on display values. The two stages of a pair meet through out and in variables, which
 * must keep the same names and types on both sides. Attribute locations are fixed in the text, so
 * the vertex array setup has to match them.
 */
#pragma once
// Shader bodies (the version line is added by gl::BuildProgram). GLSL ES 3.00 subset only.
//
// Colours: material, vertex and sky colours are authored as they should look (sRGB); textures
// are sampled through sRGB formats. Lit surfaces are shaded in linear light, tone mapped
// (a filmic shoulder) and gamma encoded; fog then mixes towards its colour as authored, so that the
// far city melts into the sky behind it. The sky, unlit surfaces and effects keep their
// authored colours.
namespace sc::app::shaders {

// FogFactor gives the share of surface colour kept: with linear fog from 50 to 250, a point at
// distance 100 keeps (250 - 100) / 200 = 0.75. The floor of 0.001 avoids a division by zero when
// start and end coincide. ApplyFog mixes without converting, so its colour must already be display
// encoded, like uFogColor. The max in ToLinear and ToDisplay is there because pow is undefined for
// a negative base. Both halves of SkyColor meet at uSkyHorizon, so there is no seam at y = 0; the
// direction must not be zero length. The sky uniforms carry linear colours in kMeshFragment but
// authored ones in kSkyFragment, so they are set differently per program.
inline constexpr const char* kCommonFunctions = R"(
uniform vec4 uFogColor;
uniform vec4 uFog;  // x: on, y: mode (0 linear, 1 exp, 2 exp2), z: start or density, w: end
// How much of the surface's own colour survives the fog at this distance (1: all).
float FogFactor(float dist) {
  if (uFog.x < 0.5) return 1.0;
  if (uFog.y < 0.5) return clamp((uFog.w - dist) / max(uFog.w - uFog.z, 0.001), 0.0, 1.0);
  if (uFog.y < 1.5) return exp(-uFog.z * dist);
  return exp(-(uFog.z * dist) * (uFog.z * dist));
}
vec3 ApplyFog(vec3 color, float dist) { return mix(uFogColor.rgb, color, FogFactor(dist)); }
vec3 ToLinear(vec3 c) { return pow(max(c, vec3(0.0)), vec3(2.2)); }
vec3 ToDisplay(vec3 c) { return pow(max(c, vec3(0.0)), vec3(1.0 / 2.2)); }
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec3 uSkyBottom;
vec3 SkyColor(vec3 dir) {
  float y = normalize(dir).y;
  return y >= 0.0 ? mix(uSkyHorizon, uSkyTop, pow(y, 0.6))
                  : mix(uSkyHorizon, uSkyBottom, pow(-y, 0.4));
}
)";

// Linear blend skinning, as BlendSkinMatrix does it on the CPU: the weighted sum of the
// vertex's bones' palette matrices plus the identity for the share no bone claims. A rigid
// draw has uBoneCount 0, which makes every share unclaimed.
inline constexpr const char* kSkinFunctions = R"(
layout(location = 9) in vec4 aJoints;
layout(location = 10) in vec4 aWeights;
uniform mat4 uBones[MAX_BONES];
uniform int uBoneCount;
mat4 SkinMatrix() {
  mat4 m = mat4(0.0);
  float used = 0.0;
  for (int k = 0; k < 4; ++k) {
    float w = aWeights[k];
    int b = int(aJoints[k] + 0.5);
    if (w > 0.0 && b >= 0 && b < uBoneCount) {
      m += uBones[b] * w;
      used += w;
    }
  }
  return m + mat4(max(0.0, 1.0 - used));
}
)";

// Locations 4 to 7 are the columns of the model matrix, and skinning happens before it, in mesh
// space. For a scale of (2, 1, 1) the cofactor matrix is diag(1, 2, 2), so the normal (1, 1, 0)
// becomes (1, 2, 0), which is still perpendicular to the stretched surface. Its length is
// arbitrary, and kMeshFragment normalises it after interpolation. The tint multiplies the authored
// colour before ToLinear; doing it afterwards would change the result. The column lengths turn
// mesh units into metres: 0.5 from the corner along an axis scaled by 4 gives 2. The box normal
// skips the model matrix, so projection follows the object when it turns.
inline constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
layout(location = 4) in vec4 aModel0;
layout(location = 5) in vec4 aModel1;
layout(location = 6) in vec4 aModel2;
layout(location = 7) in vec4 aModel3;
layout(location = 8) in vec4 aTint;
uniform mat4 uViewProjection;
uniform vec2 uTextureScale;
uniform vec3 uMeshMin;  // the corner of the mesh's bounds, in its own space
out vec3 vNormal;
out vec4 vColor;  // linear
out vec3 vWorld;
out vec2 vUv;
// For projected textures: metres from the object's corner along its own axes, and its own
// normal.
out vec3 vBoxPosition;
out vec3 vBoxNormal;
COMMON_FUNCTIONS
SKIN_FUNCTIONS
void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  vec3 position = aPosition;
  vec3 normal = aNormal;
  if (uBoneCount > 0) {
    mat4 skin = SkinMatrix();
    position = (skin * vec4(aPosition, 1.0)).xyz;
    normal = mat3(skin) * aNormal;
  }
  vec4 world = model * vec4(position, 1.0);
  vWorld = world.xyz;
  // The cofactor matrix is the inverse transpose up to the determinant: right for normals
  // under any scale, and the sign keeps mirrored objects facing out.
  vec3 m0 = model[0].xyz, m1 = model[1].xyz, m2 = model[2].xyz;
  mat3 cofactor = mat3(cross(m1, m2), cross(m2, m0), cross(m0, m1));
  vNormal = cofactor * normal * sign(dot(m0, cross(m1, m2)));
  vec4 c = aColor * aTint;
  vColor = vec4(ToLinear(c.rgb), c.a);
  vUv = aUv * uTextureScale;
  vBoxPosition = (position - uMeshMin) * vec3(length(m0), length(m1), length(m2));
  vBoxNormal = normal;
  gl_Position = uViewProjection * world;
}
)";

// A v offset is count times a u offset because the map is count squares wide and one high. Shadow
// never divides by w, so uShadowMatrix must be affine, and its size limits cascades to three. With
// the last cascade ending at 100, depth 90 keeps (100 - 90) / 15 = 0.67 of the shadow. ToneMap on
// grey 2.0 subtracts 0.04, then maps the peak 1.96 to 1 - 0.0576 / 1.44 = 0.96. Texture alpha is
// opacity on transparent surfaces but scales smoothness on opaque ones. Unlit surfaces return
// before exposure and tone mapping, so neither alters their colour.
inline constexpr const char* kMeshFragment = R"(
in vec3 vNormal;
in vec4 vColor;
in vec3 vWorld;
in vec2 vUv;
in vec3 vBoxPosition;
in vec3 vBoxNormal;
// Light, ambient, emission and (for reflections) the sky colours are linear here.
uniform vec3 uLightDirection;
uniform vec3 uLightColor;  // times intensity
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uCameraPosition;
uniform vec3 uCameraForward;
uniform float uExposure;
uniform sampler2D uMainTexture;
// x: texture projected onto the object's box (1) or mesh UVs (0), y: metres per repeat,
// z: smoothness, w: unlit (1)
uniform vec4 uMaterial;
uniform vec2 uTextureScale;
uniform vec3 uEmission;
uniform float uTransparent;
// Shadows. x: cascades (0 none), y: one texel of the map in u, z: soft (1), w: receive (1)
uniform vec4 uShadow;
uniform highp sampler2DShadow uShadowMap;
uniform mat4 uShadowMatrix[3];
uniform vec4 uCascadeFar;    // camera view depth where each cascade ends
uniform vec4 uCascadeTexel;  // metres per texel of each cascade
out vec4 fragColor;
COMMON_FUNCTIONS

// A lookup clamped inside cascade c's square, so that filtering never reads a neighbour.
float ShadowTap(vec3 s, vec2 offset, float c, float count) {
  float margin = uShadow.y * 1.5;
  vec2 uv = s.xy + offset * vec2(uShadow.y, uShadow.y * count);
  uv.x = clamp(uv.x, c / count + margin, (c + 1.0) / count - margin);
  return texture(uShadowMap, vec3(uv, s.z));
}

float Shadow(vec3 n, float ndl, float viewDepth) {
  float count = uShadow.x;
  if (count < 0.5 || uShadow.w < 0.5 || ndl <= 0.0) return 1.0;
  int c = 0;
  if (viewDepth > uCascadeFar.x) c = 1;
  if (viewDepth > uCascadeFar.y) c = 2;
  if (float(c) >= count) return 1.0;
  // Pushed off the surface along the normal, more on slopes facing away from the sun: no acne.
  float texel = uCascadeTexel[c];
  vec3 p = vWorld + n * texel * (1.2 + 1.8 * (1.0 - ndl));
  vec4 s = uShadowMatrix[c] * vec4(p, 1.0);
  s.z = min(s.z, 1.0) - 0.0004;
  float lit;
  if (uShadow.z > 0.5) {
    // Four hardware-filtered taps a texel apart: each blends 2 x 2 texels, so together they
    // soften the edge over about three texels.
    lit = ShadowTap(s.xyz, vec2(-1.0, -1.0), float(c), count);
    lit += ShadowTap(s.xyz, vec2(1.0, -1.0), float(c), count);
    lit += ShadowTap(s.xyz, vec2(-1.0, 1.0), float(c), count);
    lit += ShadowTap(s.xyz, vec2(1.0, 1.0), float(c), count);
    lit *= 0.25;
  } else {
    lit = ShadowTap(s.xyz, vec2(0.0), float(c), count);
  }
  // The last cascade fades out towards its end instead of stopping at a line.
  float last = uCascadeFar[int(count) - 1];
  float fade = clamp((last - viewDepth) / (last * 0.15), 0.0, 1.0);
  return mix(1.0, lit, fade);
}

// A filmic shoulder that keeps darks and mid-tones as authored (Khronos' neutral curve): a
// colour under white light of strength 1 shows as picked, while highlights, emission and
// glints roll off and whiten the way film (and ACES) does, instead of clipping. ACES's own toe
// would crush shadowed faces towards black.
vec3 ToneMap(vec3 color) {
  const float start = 0.76;
  const float desaturation = 0.15;
  float x = min(color.r, min(color.g, color.b));
  float offset = x < 0.08 ? x - 6.25 * x * x : 0.04;
  color -= offset;
  float peak = max(color.r, max(color.g, color.b));
  if (peak < start) return color;
  const float d = 1.0 - start;
  float newPeak = 1.0 - d * d / (peak + d - start);
  color *= newPeak / peak;
  float g = 1.0 - 1.0 / (desaturation * (peak - newPeak) + 1.0);
  return mix(color, vec3(newPeak), g);
}

void main() {
  vec2 uv = vUv;
  vec3 n = normalize(vNormal);
  if (uMaterial.x > 0.5) {
    // Projected along the object's axis the surface faces most, counted from the object's
    // corner: walls get the picture upright, starting at their foot and edge, however the
    // object is turned or scaled.
    vec3 a = abs(vBoxNormal);
    vec3 b = vBoxPosition;
    vec2 w = a.x >= a.y && a.x >= a.z ? b.zy : (a.y >= a.z ? b.xz : b.xy);
    uv = w / uMaterial.y * uTextureScale;
  }
  vec4 tex = texture(uMainTexture, uv);
  float alpha = vColor.a * (uTransparent > 0.5 ? tex.a : 1.0);
  float dist = length(vWorld - uCameraPosition);
  if (uMaterial.w > 0.5) {
    fragColor = vec4(ApplyFog(ToDisplay(vColor.rgb * tex.rgb + uEmission), dist), alpha);
    return;
  }
  vec3 albedo = vColor.rgb * tex.rgb;
  float smoothness = uMaterial.z * (uTransparent > 0.5 ? 1.0 : tex.a);
  vec3 v = normalize(uCameraPosition - vWorld);
  vec3 l = -uLightDirection;
  float ndl = max(dot(n, l), 0.0);
  float shadow = Shadow(n, ndl, dot(vWorld - uCameraPosition, uCameraForward));

  vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
  vec3 color = albedo * (ambient + uLightColor * (ndl * shadow));
  // Blinn-Phong highlight, energy-normalised, on a dielectric with Schlick's Fresnel; the sky
  // gradient stands in for the environment the surface reflects.
  float nv = max(dot(n, v), 0.0);
  float fresnel = 0.04 + 0.96 * pow(1.0 - nv, 5.0);
  float shininess = exp2(1.0 + 11.0 * smoothness);
  vec3 h = normalize(l + v);
  float spec = pow(max(dot(n, h), 0.0), shininess) * (shininess + 8.0) / 25.13;
  color += uLightColor * (spec * ndl * shadow * mix(0.04, fresnel, 0.5) * smoothness);
  if (smoothness > 0.05) color += SkyColor(reflect(-v, n)) * (fresnel * smoothness * smoothness * 0.6);
  color += uEmission;

  vec3 display = ToDisplay(ToneMap(color * uExposure));
  fragColor = vec4(ApplyFog(display, dist), alpha);
}
)";

// Depth only, into the sun's shadow map.
inline constexpr const char* kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 4) in vec4 aModel0;
layout(location = 5) in vec4 aModel1;
layout(location = 6) in vec4 aModel2;
layout(location = 7) in vec4 aModel3;
uniform mat4 uLightViewProjection;
SKIN_FUNCTIONS
void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  vec4 position = vec4(aPosition, 1.0);
  if (uBoneCount > 0) position = SkinMatrix() * position;
  gl_Position = uLightViewProjection * (model * position);
}
)";

// Depth comes from gl_Position through the rasteriser, so there is nothing to compute, but OpenGL
// ES 3.0 does not link a program without a fragment stage. No texture is sampled and nothing is
// discarded, so a surface with transparent texels still casts the solid shadow of its triangles.
inline constexpr const char* kShadowFragment = R"(
void main() {}
)";

// A full-screen triangle; the view ray of each pixel picks the gradient colour.
inline constexpr const char* kSkyVertex = R"(
uniform mat4 uInverseViewProjection;
out vec3 vRay;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vec4 farPoint = uInverseViewProjection * vec4(p, 1.0, 1.0);
  vec4 nearPoint = uInverseViewProjection * vec4(p, -1.0, 1.0);
  vRay = farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The gradient, with a glow around the sun (uSun: the sun's colour times its strength; black
// for a solid background).
inline constexpr const char* kSkyFragment = R"(
in vec3 vRay;
uniform vec3 uLightDirection;
uniform vec3 uSun;
out vec4 fragColor;
COMMON_FUNCTIONS
void main() {
  vec3 dir = normalize(vRay);
  float toSun = max(dot(dir, -uLightDirection), 0.0);
  vec3 glow = uSun * (pow(toSun, 600.0) * 0.9 + pow(toSun, 40.0) * 0.25 + pow(toSun, 6.0) * 0.08);
  fragColor = vec4(SkyColor(dir) + glow, 1.0);
}
)";

inline constexpr const char* kEffectVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aUv;
layout(location = 3) in float aGlow;
uniform mat4 uViewProjection;
out vec4 vColor;
out vec2 vUv;
out vec3 vWorld;
out float vGlow;
void main() {
  vColor = aColor;
  vUv = aUv;
  vWorld = aPosition;
  vGlow = aGlow;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Premultiplied output, drawn with (ONE, ONE_MINUS_SRC_ALPHA): alpha-blended and additive
// sprites share one draw, glow 1 writing no coverage so that it only adds light.
inline constexpr const char* kEffectFragment = R"(
in vec4 vColor;
in vec2 vUv;
in vec3 vWorld;
in float vGlow;
uniform sampler2D uAtlas;
uniform vec3 uCameraPosition;
out vec4 fragColor;
COMMON_FUNCTIONS
void main() {
  vec4 sprite = vUv.x >= 0.0 ? texture(uAtlas, vUv) : vec4(1.0);
  float alpha = vColor.a * sprite.a;
  if (alpha <= 0.003) discard;
  vec3 rgb = vColor.rgb * sprite.rgb;
  float f = FogFactor(length(vWorld - uCameraPosition));
  vec3 blended = mix(uFogColor.rgb, rgb, f) * (1.0 - vGlow);
  vec3 added = rgb * f * vGlow;
  fragColor = vec4((blended + added) * alpha, alpha * (1.0 - vGlow));
}
)";

// The world drawn at its own resolution (and resolved from its samples), stretched over the
// window.
inline constexpr const char* kPresentVertex = R"(
out vec2 vUv;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vUv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The scene's colours are already display encoded, so they are copied as they are; a second
// encoding would wash them out. Alpha is set to 1 because what blending left in the scene's alpha
// channel is not meant for the window. The triangle's corners have UVs (0, 0), (2, 0) and (0, 2),
// so the visible part covers exactly 0 to 1.
inline constexpr const char* kPresentFragment = R"(
in vec2 vUv;
uniform sampler2D uScene;
out vec4 fragColor;
void main() { fragColor = vec4(texture(uScene, vUv).rgb, 1.0); }
)";

// Positions count from the top left with y downwards, in the same unit as uScreen, and y is
// flipped for clip space: on a 1280 by 720 screen, (320, 180) lands at (-0.5, 0.5). Depth is
// constant, so overlapping elements are layered by draw order alone.
inline constexpr const char* kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0,
                     0.0, 1.0);
}
)";

// Only the atlas's red channel is read, as coverage, and the colour comes from the vertices: alpha
// 0.8 over a texel of 0.5 gives 0.4. There is no untextured path as in kEffectFragment, so a solid
// shape needs UVs on a fully covered texel. The output is not premultiplied, so it needs
// (SRC_ALPHA, ONE_MINUS_SRC_ALPHA) blending; under the effects' blend function glyph edges would
// add their full colour.
inline constexpr const char* kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uAtlas;
out vec4 fragColor;
void main() {
  fragColor = vec4(vColor.rgb, vColor.a * texture(uAtlas, vUv).r);
}
)";

}  // namespace sc::app::shaders

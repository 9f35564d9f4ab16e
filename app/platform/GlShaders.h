#pragma once
// Shader bodies (the version line is added by gl::BuildProgram). GLSL ES 3.00 subset only.
namespace sc::app::shaders {

inline constexpr const char* kFogFunctions = R"(
uniform vec4 uFogColor;
uniform vec4 uFog;  // x: on, y: mode (0 linear, 1 exp, 2 exp2), z: start or density, w: end
vec3 ApplyFog(vec3 color, float dist) {
  if (uFog.x < 0.5) return color;
  float f;
  if (uFog.y < 0.5) f = clamp((uFog.w - dist) / max(uFog.w - uFog.z, 0.001), 0.0, 1.0);
  else if (uFog.y < 1.5) f = exp(-uFog.z * dist);
  else f = exp(-(uFog.z * dist) * (uFog.z * dist));
  return mix(uFogColor.rgb, color, f);
}
)";

inline constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec4 aTint;
uniform mat4 uViewProjection;
out vec3 vNormal;
out vec4 vColor;
out vec3 vWorld;
void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = transpose(inverse(mat3(model))) * aNormal;
  vColor = aColor * aTint;
  gl_Position = uViewProjection * world;
}
)";

inline constexpr const char* kMeshFragment = R"(
in vec3 vNormal;
in vec4 vColor;
in vec3 vWorld;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uCameraPosition;
out vec4 fragColor;
FOG_FUNCTIONS
void main() {
  vec3 n = normalize(vNormal);
  float diffuse = max(dot(n, -uLightDirection), 0.0);
  vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
  vec3 lit = vColor.rgb * (ambient + uLightColor * diffuse);
  fragColor = vec4(ApplyFog(lit, length(vWorld - uCameraPosition)), vColor.a);
}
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

inline constexpr const char* kSkyFragment = R"(
in vec3 vRay;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec3 uSkyBottom;
out vec4 fragColor;
void main() {
  float y = normalize(vRay).y;
  vec3 c = y >= 0.0 ? mix(uSkyHorizon, uSkyTop, pow(y, 0.6))
                    : mix(uSkyHorizon, uSkyBottom, pow(-y, 0.4));
  fragColor = vec4(c, 1.0);
}
)";

inline constexpr const char* kEffectVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aUv;
uniform mat4 uViewProjection;
out vec4 vColor;
out vec2 vUv;
out vec3 vWorld;
void main() {
  vColor = aColor;
  vUv = aUv;
  vWorld = aPosition;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* kEffectFragment = R"(
in vec4 vColor;
in vec2 vUv;
in vec3 vWorld;
uniform vec3 uCameraPosition;
out vec4 fragColor;
FOG_FUNCTIONS
void main() {
  float alpha = vColor.a;
  if (vUv.x >= 0.0) {
    float r = length(vUv - vec2(0.5)) * 2.0;
    alpha *= 1.0 - smoothstep(0.6, 1.0, r);
  }
  if (alpha <= 0.003) discard;
  fragColor = vec4(ApplyFog(vColor.rgb, length(vWorld - uCameraPosition)), alpha);
}
)";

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

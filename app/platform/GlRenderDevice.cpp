/*
 * Draws a RenderFrame and a UiFrame with GL. Each frame runs in a fixed order: the shadow map,
 * then sky, meshes and effects into either the window or an offscreen target, then the copy of
 * that target to the window, and the UI last at full resolution. The passes share one set of
 * programs, streaming buffers and cached meshes and textures, and they pass GL state on to each
 * other, so a change to depth, blend or binding state in one can show up in the next. Everything
 * here, destruction included, needs the GL context to be current.
 */
#include "app/platform/GlRenderDevice.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "app/platform/FontAtlas.h"
#include "app/platform/Gl.h"
#include "app/platform/GlShaders.h"
#include "app/platform/GraphicsSettings.h"
#include "app/platform/MeshCache.h"
#include "app/platform/MeshData.h"
#include "app/platform/Textures.h"
#include "engine/core/Log.h"
#include "engine/render/Mesh.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace sc::app {
namespace {

// A mesh not drawn for this many frames loses its GPU copy.
constexpr uint64_t kEvictAfterFrames = 300;
// Scales the light before the tone curve: a white wall in full sun lands just short of white.
constexpr float kExposure = 1.0f;
// Anisotropic filtering (an extension on both GL and ES); keeps road markings sharp far away.
constexpr GLenum kTextureMaxAnisotropy = 0x84FE;
constexpr GLenum kMaxTextureMaxAnisotropy = 0x84FF;

// Fills in the placeholders of a shader body. Just the first occurrence of each token is replaced,
// and a body without the token stays as it is. MAX_BONES goes last so that it is also found in
// text the earlier replacements brought in.
std::string WithCommon(const char* body) {
  std::string s = body;
  auto replace = [&s](const std::string& token, const std::string& with) {
    auto at = s.find(token);
    if (at != std::string::npos) s.replace(at, token.size(), with);
  };
  replace("COMMON_FUNCTIONS", shaders::kCommonFunctions);
  replace("SKIN_FUNCTIONS", shaders::kSkinFunctions);
  replace("MAX_BONES", std::to_string(SkinnedMeshRenderer::kMaxGpuBones));
  return s;
}

// Shader attribute slots of the bone indices and weights (after the instance's model and tint).
constexpr GLuint kJointsAttribute = 9, kWeightsAttribute = 10;

// The bone part of a vertex, in its own buffer: only skinned meshes have one.
struct SkinVertex {
  // Bone indices are kept as floats because glVertexAttribPointer feeds float attributes; small
  // whole numbers survive that exactly.
  float joints[4];
  float weights[4];
};

// The GL side of one mesh. A `vao` of 0 means nothing has been created yet, which Fill uses to
// tell a first upload from a refill. `subStart` and `subCount` are in indices, not bytes, so draws
// multiply the start by the index size.
struct GpuMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLuint skinVbo = 0;  // bone indices and weights, for meshes that have them
  std::vector<uint32_t> subStart, subCount;
  uint32_t indexCount = 0;
};

// A program and its uniform locations, looked up once per name (names are literals, so their
// addresses are the keys).
struct Program {
  // Stays 0 until Create has built the program; the destructor skips programs that never got that
  // far.
  GLuint id = 0;
  mutable std::unordered_map<const char*, GLint> locations;
  // A name the program does not use gives -1, and that is cached too; glUniform calls ignore
  // location -1. The same text at two addresses costs one more lookup and still finds the same
  // location.
  GLint U(const char* name) const {
    auto it = locations.find(name);
    if (it != locations.end()) return it->second;
    const GLint at = glGetUniformLocation(id, name);
    locations.emplace(name, at);
    return at;
  }
};

void SetColor3(GLint location, const Color& c) { glUniform3f(location, c.r, c.g, c.b); }

// Colours are authored as they look; the lit shader works in linear light.
Color Linear(const Color& c) {
  // Approximates the sRGB curve with a power of 2.2: 0.5 becomes about 0.218, while 0 and 1 stay
  // put. Negative input is cut to 0 first, since a fractional power of a negative number is NaN.
  // Alpha is coverage, not light, and passes unchanged.
  auto f = [](float v) { return std::pow(std::max(v, 0.f), 2.2f); };
  return Color(f(c.r), f(c.g), f(c.b), c.a);
}

// Walks the indexed list because a core profile no longer offers the extensions as one string. The
// whole name must match, so a longer name that merely contains it does not count.
bool HasExtension(const char* name) {
  GLint count = 0;
  glGetIntegerv(GL_NUM_EXTENSIONS, &count);
  for (GLint i = 0; i < count; ++i) {
    const GLubyte* e = glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i));
    if (e && std::strcmp(reinterpret_cast<const char*>(e), name) == 0) return true;
  }
  return false;
}

// Uploads `image` with its top row at v = 1 (GL's rows run bottom to top).
void UploadImage(const TextureImage& image, GLenum internalFormat) {
  // Rows are tightly packed RGBA, four bytes a pixel, and the copy reads width * height * 4 bytes
  // from the image. With a height of 4, source row 0 lands in row 3 and row 3 in row 0.
  const size_t row = static_cast<size_t>(image.width) * 4;
  std::vector<uint8_t> flipped(image.rgba.size());
  for (int y = 0; y < image.height; ++y)
    std::memcpy(&flipped[static_cast<size_t>(image.height - 1 - y) * row],
                &image.rgba[static_cast<size_t>(y) * row], row);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internalFormat), image.width, image.height, 0,
               GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
}

}  // namespace

// All GL objects of the device and the passes that use them. Names start at 0, which GL's delete
// calls ignore, so an Impl that was only partly set up can still be destroyed. The capacities are
// in bytes and belong to the buffer of the same name; Stream keeps them in step.
struct GlRenderDevice::Impl {
  Program mesh, shadow, sky, effect, present, ui;
  GLuint instanceVbo = 0, shadowInstanceVbo = 0;
  size_t instanceCapacity = 0, shadowInstanceCapacity = 0;
  GLuint emptyVao = 0;
  GLuint effectVao = 0, effectVbo = 0;
  size_t effectCapacity = 0;
  GLuint uiVao = 0, uiVbo = 0, uiIbo = 0;
  size_t uiVertexCapacity = 0, uiIndexCapacity = 0;
  GLuint atlasTexture = 0;
  // The atlas version last uploaded; DrawUi sends the pixels again when the atlas reports another
  // one.
  uint32_t atlasVersion = 0;
  GLuint whiteTexture = 0, particleTexture = 0;
  // Keyed by texture name. Names that failed to load map to `whiteTexture`, so several entries can
  // share that one GL texture.
  std::unordered_map<std::string, GLuint> textures;
  float maxAnisotropy = 0;

  GLuint shadowFbo = 0, shadowTexture = 0;
  // The size of the whole strip of cascades, 0 until a first shadow map was set up.
  int shadowWidth = 0, shadowHeight = 0;
  // Set once the framebuffer proves incomplete and not cleared again: later frames go without
  // shadows instead of retrying and warning each time.
  bool shadowBroken = false;

  // The world's target: multisampled renderbuffers resolved into a texture, or that texture
  // with its own depth when there are no samples.
  GLuint sceneFbo = 0, sceneColor = 0, sceneDepth = 0;
  // `resolveDepth` exists just for a target without samples, where the world is drawn straight
  // into the resolve framebuffer.
  GLuint resolveFbo = 0, resolveTexture = 0, resolveDepth = 0;
  // The sample count starts at -1, which no request matches, so the first EnsureTarget builds the
  // target even if 0 samples are asked for.
  int targetWidth = 0, targetHeight = 0, targetSamples = -1;
  bool targetBroken = false;
  float resolutionScale = 1;
  int msaaSamples = 0, maxSamples = 0, maxTextureSize = 2048;

  MeshCache<GpuMesh> meshes;
  // Reused by each Fill so that uploads do not allocate anew; its contents mean nothing after Fill
  // returns.
  MeshData scratch;
  std::vector<SkinVertex> skinScratch;
  // Counts Draw calls. The mesh cache is given it on each use and again on eviction, to tell how
  // long a mesh has gone undrawn.
  uint64_t frame = 0;
  uint32_t drawCalls = 0;

  // The cached meshes go first, through the same Release that eviction uses. The remaining names
  // may still be 0 when Create gave up early.
  ~Impl() {
    meshes.Clear([](MeshCache<GpuMesh>::Entry& e) { Release(e.handle); });
    GLuint buffers[] = {instanceVbo, shadowInstanceVbo, effectVbo, uiVbo, uiIbo};
    glDeleteBuffers(5, buffers);
    GLuint vaos[] = {emptyVao, effectVao, uiVao};
    glDeleteVertexArrays(3, vaos);
    for (GLuint t : {atlasTexture, whiteTexture, particleTexture, shadowTexture})
      if (t) glDeleteTextures(1, &t);
    // Failed names share `whiteTexture`, which the loop above has deleted already; it must not be
    // deleted once per name.
    for (auto& [name, t] : textures)
      if (t != whiteTexture) glDeleteTextures(1, &t);
    if (shadowFbo) glDeleteFramebuffers(1, &shadowFbo);
    ReleaseTarget();
    for (Program* p : {&mesh, &shadow, &sky, &effect, &present, &ui})
      if (p->id) glDeleteProgram(p->id);
  }

  // Zeroes the names after deleting them, so a handle that is filled again starts from scratch
  // instead of using dead objects.
  static void Release(GpuMesh& m) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
    if (m.skinVbo) glDeleteBuffers(1, &m.skinVbo);
    m.vao = m.vbo = m.ibo = m.skinVbo = 0;
  }

  // Returns the GPU copy of `mesh`, with Fill run by the cache when it needs the data uploaded. An
  // upload leaves another VAO and array buffer bound, so the draw loops call this first and bind
  // the VAO and instance buffer afterwards.
  GpuMesh& Upload(const std::shared_ptr<const Mesh>& mesh) {
    return meshes
        .Get(mesh, frame, [&](MeshCache<GpuMesh>::Entry& e, const Mesh& m) { Fill(e.handle, m); })
        .handle;
  }

  // Uploads a mesh, or refreshes one whose objects exist. The attribute layout is recorded in the
  // VAO the first time only: a refill gives the same buffers new contents, and the recorded
  // pointers go by buffer name, so they stay valid.
  void Fill(GpuMesh& m, const Mesh& mesh) {
    ExtractMesh(mesh, scratch);
    if (!m.vao) {
      glGenVertexArrays(1, &m.vao);
      glGenBuffers(1, &m.vbo);
      glGenBuffers(1, &m.ibo);
      glBindVertexArray(m.vao);
      glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
      glEnableVertexAttribArray(0);
      glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                            reinterpret_cast<void*>(offsetof(MeshVertex, position)));
      glEnableVertexAttribArray(1);
      glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                            reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
      glEnableVertexAttribArray(2);
      glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(MeshVertex),
                            reinterpret_cast<void*>(offsetof(MeshVertex, color)));
      glEnableVertexAttribArray(3);
      glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                            reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
      glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
      // Slots 4 to 8 advance once per instance: four model matrix columns and the tint. Where they
      // read from is set before each draw by PointInstances, because batches lie at different
      // offsets of the shared buffer.
      for (int i = 0; i < 5; ++i) {
        glEnableVertexAttribArray(4 + i);
        glVertexAttribDivisor(4 + i, 1);
      }
      // The element buffer binding is part of the VAO. That is why a refill only binds the VAO
      // before it sends indices, and why draws never bind `ibo` themselves.
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    } else {
      glBindVertexArray(m.vao);
    }
    // The array buffer binding, by contrast, is not part of the VAO, so it must be set again on
    // both paths; after a first setup it still points at the instance buffer.
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, scratch.vertices.size() * sizeof(MeshVertex),
                 scratch.vertices.data(), GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, scratch.indices.size() * sizeof(uint32_t),
                 scratch.indices.data(), GL_STATIC_DRAW);
    m.subStart = scratch.subMeshStart;
    m.subCount = scratch.subMeshCount;
    m.indexCount = static_cast<uint32_t>(scratch.indices.size());
    FillSkin(m, mesh);
  }

  // The bone indices and weights beside the vertices (the VAO is bound); a mesh without them
  // reads the attributes' constant zero weights.
  void FillSkin(GpuMesh& m, const Mesh& mesh) {
    const std::vector<BoneWeight>& weights = mesh.boneWeights();
    // Weights that do not match the vertices one to one count as none, since the attribute would
    // otherwise be read past its end. A mesh that had weights before must also have the two arrays
    // disabled, or its VAO would keep reading the deleted buffer. Disabled arrays fall back to the
    // constants set in Create, which belong to the context and so serve every VAO.
    if (weights.empty() || weights.size() != mesh.vertices().size()) {
      if (m.skinVbo) {
        glDisableVertexAttribArray(kJointsAttribute);
        glDisableVertexAttribArray(kWeightsAttribute);
        glDeleteBuffers(1, &m.skinVbo);
        m.skinVbo = 0;
      }
      return;
    }
    skinScratch.resize(weights.size());
    for (size_t i = 0; i < weights.size(); ++i)
      for (int k = 0; k < 4; ++k) {
        skinScratch[i].joints[k] = static_cast<float>(weights[i].bone[static_cast<size_t>(k)]);
        skinScratch[i].weights[k] = weights[i].weight[static_cast<size_t>(k)];
      }
    // First weights for this mesh: records the two extra attributes in the bound VAO. Later
    // uploads only replace the buffer's contents.
    if (!m.skinVbo) {
      glGenBuffers(1, &m.skinVbo);
      glBindBuffer(GL_ARRAY_BUFFER, m.skinVbo);
      glEnableVertexAttribArray(kJointsAttribute);
      glVertexAttribPointer(kJointsAttribute, 4, GL_FLOAT, GL_FALSE, sizeof(SkinVertex),
                            reinterpret_cast<void*>(offsetof(SkinVertex, joints)));
      glEnableVertexAttribArray(kWeightsAttribute);
      glVertexAttribPointer(kWeightsAttribute, 4, GL_FLOAT, GL_FALSE, sizeof(SkinVertex),
                            reinterpret_cast<void*>(offsetof(SkinVertex, weights)));
    }
    glBindBuffer(GL_ARRAY_BUFFER, m.skinVbo);
    glBufferData(GL_ARRAY_BUFFER, skinScratch.size() * sizeof(SkinVertex), skinScratch.data(),
                 GL_STATIC_DRAW);
  }

  // Sets the palette of a skinned batch, or back to rigid; `current` is what the program has.
  void SetBones(const Program& p, const RenderFrame& f, uint32_t first, uint32_t count,
                uint32_t& current) {
    // A range that does not lie within the frame's bones is drawn rigid rather than read out of
    // bounds. A palette longer than the shader's array is cut to kMaxGpuBones.
    const bool valid = count > 0 && first + count <= f.bones.size();
    const uint32_t n = valid ? std::min<uint32_t>(count, SkinnedMeshRenderer::kMaxGpuBones) : 0;
    // Rigid after rigid needs no GL call, the usual case in a run of static batches. A skinned
    // batch always sends its palette, as two batches with the same bone count can have different
    // poses.
    if (n == 0 && current == 0) return;
    if (n > 0)
      glUniformMatrix4fv(p.U("uBones"), static_cast<GLsizei>(n), GL_FALSE, f.bones[first].data());
    glUniform1i(p.U("uBoneCount"), static_cast<GLint>(n));
    current = n;
  }

  // Frees the GL objects of meshes that have gone undrawn too long; one that is drawn again later
  // is simply uploaded anew.
  void EvictUnused() {
    meshes.Evict(frame, kEvictAfterFrames, [](MeshCache<GpuMesh>::Entry& e) { Release(e.handle); });
  }

  // Points the instanced attributes of the bound VAO at `stride`-sized records from `base`:
  // four model matrix columns, then the tint (the shadow pass has no tint and repeats the
  // first column, which its shader ignores).
  static void PointInstances(size_t base, GLsizei stride, size_t tintOffset) {
    // Columns lie 16 bytes apart, at base + 0, 16, 32 and 48. The pointers refer to the buffer
    // bound to GL_ARRAY_BUFFER at this moment, so the caller binds the VAO and the instance buffer
    // first. Moving the base replaces a first-instance argument, which ES 3.0 draw calls do not
    // have.
    for (int i = 0; i < 4; ++i)
      glVertexAttribPointer(4 + i, 4, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<void*>(base + i * 4 * sizeof(float)));
    glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(base + tintOffset));
  }

  // Writes `data` to the start of `buffer`, growing it when needed. Growth at least doubles: with
  // 1000 bytes, a need for 1200 gives 2000 and a need for 5000 gives 5000, so a slowly growing
  // scene does not reallocate each frame. For an element buffer the right VAO must be bound
  // already, since the binding is stored in it.
  static void Stream(GLuint buffer, size_t& capacity, const void* data, size_t bytes,
                     GLenum target = GL_ARRAY_BUFFER) {
    glBindBuffer(target, buffer);
    if (bytes > capacity) {
      capacity = std::max(bytes, capacity * 2);
      glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
  }

  // Creates a mipmapped texture and leaves it bound on the active unit. The format decides how it
  // is sampled: with an sRGB one the GPU converts to linear on reading, with GL_RGBA8 the stored
  // values come back as they are.
  GLuint MakeTexture(const TextureImage& image, GLenum format, GLenum wrap) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    UploadImage(image, format);
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, static_cast<GLint>(wrap));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, static_cast<GLint>(wrap));
    // `maxAnisotropy` stays 0 without the extension or on a software renderer, and the parameter
    // is then not touched, as setting it without support is a GL error. Above that, 8 is the cap
    // even where the driver offers 16.
    if (maxAnisotropy > 1)
      glTexParameterf(GL_TEXTURE_2D, kTextureMaxAnisotropy, std::min(maxAnisotropy, 8.f));
    return t;
  }

  // The texture named `name`, loaded on first use; one warning and plain white when it cannot
  // be had.
  GLuint Texture(const std::vector<std::string>& names, int id) {
    // An index outside the list, such as a negative one, means untextured: plain white leaves the
    // material's other colours as they are.
    if (id < 0 || static_cast<size_t>(id) >= names.size()) return whiteTexture;
    const std::string& name = names[static_cast<size_t>(id)];
    auto it = textures.find(name);
    if (it != textures.end()) return it->second;
    TextureImage image;
    std::string error;
    // White is also what gets stored under the name on failure, so the file is not tried again and
    // the warning appears once.
    GLuint t = whiteTexture;
    if (ResolveTexture(name, TextureFolder(), image, error))
      t = MakeTexture(image, GL_SRGB8_ALPHA8, GL_REPEAT);
    else
      Log::Warning("renderer: " + error + "; drawing it untextured");
    textures.emplace(name, t);
    return t;
  }

  void SetFog(const Program& p, const FrameLighting& l) {
    glUniform4f(p.U("uFogColor"), l.fogColor.r, l.fogColor.g, l.fogColor.b, 1);
    // The third component has two meanings: the start distance in mode 0, the density in the other
    // modes. The shader tells them apart by the mode in the second component.
    float startOrDensity = l.fogMode == 0 ? l.fogStart : l.fogDensity;
    glUniform4f(p.U("uFog"), l.fog ? 1.f : 0.f, static_cast<float>(l.fogMode), startOrDensity,
                l.fogEnd);
  }

  // Sends the three sky colours. The mesh shader takes them in linear light, while the sky pass
  // gets them as authored, hence the flag.
  void SetSky(const Program& p, const FrameLighting& l, bool linear) {
    auto set = [&](const char* name, const Color& c) {
      SetColor3(p.U(name), linear ? Linear(c) : c);
    };
    set("uSkyTop", l.skyTop);
    set("uSkyHorizon", l.skyHorizon);
    set("uSkyBottom", l.skyBottom);
  }

  // ---- the shadow map ----

  bool EnsureShadowMap(int width, int height) {
    // Makes the shadow texture `width` x `height` and attaches it to its framebuffer; returns
    // false when shadows cannot be drawn. An unchanged size returns at once, so this is cheap to
    // call each frame.
    if (shadowBroken) return false;
    if (width == shadowWidth && height == shadowHeight) return true;
    if (!shadowFbo) glGenFramebuffers(1, &shadowFbo);
    glBindTexture(GL_TEXTURE_2D, shadowTexture);
    // New storage for the same texture name, so the filter and compare settings made in Create
    // still hold.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, width, height, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture, 0);
    const GLenum none = GL_NONE;
    // There is no colour attachment, so drawing and reading colour are switched off.
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      Log::Warning("renderer: the shadow map framebuffer is incomplete; drawing without shadows");
      shadowBroken = true;
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      return false;
    }
    shadowWidth = width;
    shadowHeight = height;
    return true;
  }

  // Renders the casters' depth for all cascades into one texture, side by side; returns whether
  // the mesh pass may use it. Two cascades of 2048 give a 4096 x 2048 texture, with cascade 1
  // starting at x = 2048.
  bool DrawShadowMap(const RenderFrame& f) {
    const FrameShadows& sh = f.shadows;
    if (sh.cascadeCount <= 0 || sh.mapSize <= 0) return false;
    if (!EnsureShadowMap(sh.mapSize * sh.cascadeCount, sh.mapSize)) return false;
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glViewport(0, 0, shadowWidth, shadowHeight);
    // Clearing depth obeys the depth mask, which an earlier pass may have left off; the old
    // shadows would then stay in the map.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    // No casters is still a success: the cleared map holds the farthest depth everywhere, so
    // nothing is shadowed.
    if (sh.batches.empty()) return true;
    Stream(shadowInstanceVbo, shadowInstanceCapacity, sh.instances.data(),
           sh.instances.size() * sizeof(Matrix4x4));
    glUseProgram(shadow.id);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_BLEND);
    // Slope-scaled offset on top of the receivers' normal offset: together no acne on steep
    // walls without shadows detaching from their casters.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.1f, 2.f);
    // No cascade is -1, so the first batch sets the viewport and matrix. After that they change
    // only when the cascade does, which makes batches sorted by cascade the cheapest order, though
    // any order draws correctly.
    int cascade = -1;
    // Mirrors the bone count the program holds. It is set to 0 in both places here because
    // uniforms keep their value from the previous frame.
    uint32_t bones = 0;
    glUniform1i(shadow.U("uBoneCount"), 0);
    for (const ShadowBatch& b : sh.batches) {
      if (!b.mesh || b.instanceCount == 0) continue;
      SetBones(shadow, f, b.firstBone, b.boneCount, bones);
      if (b.cascade != cascade) {
        cascade = b.cascade;
        glViewport(cascade * sh.mapSize, 0, sh.mapSize, sh.mapSize);
        glUniformMatrix4fv(shadow.U("uLightViewProjection"), 1, GL_FALSE,
                           sh.cascades[cascade].viewProjection.data());
      }
      GpuMesh& m = Upload(b.mesh);
      if (m.indexCount == 0) continue;
      glBindVertexArray(m.vao);
      glBindBuffer(GL_ARRAY_BUFFER, shadowInstanceVbo);
      PointInstances(b.firstInstance * sizeof(Matrix4x4), sizeof(Matrix4x4), 0);
      // A caster is drawn with all its indices at once: depth does not depend on the material, so
      // the submeshes need no draws of their own.
      glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(m.indexCount), GL_UNSIGNED_INT,
                              nullptr, static_cast<GLsizei>(b.instanceCount));
      ++drawCalls;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    return true;
  }

  // ---- the world's target ----

  void ReleaseTarget() {
    GLuint fbos[] = {sceneFbo, resolveFbo};
    glDeleteFramebuffers(2, fbos);
    GLuint rbs[] = {sceneColor, sceneDepth, resolveDepth};
    glDeleteRenderbuffers(3, rbs);
    if (resolveTexture) glDeleteTextures(1, &resolveTexture);
    sceneFbo = resolveFbo = sceneColor = sceneDepth = resolveDepth = resolveTexture = 0;
    targetWidth = targetHeight = 0;
    targetSamples = -1;
  }

  // Makes the offscreen target fit the wanted size and sample count, rebuilding it only when one
  // of them changed. On success framebuffer 0 is bound after a rebuild, and the old binding is
  // kept otherwise, so the caller binds what it needs afterwards.
  bool EnsureTarget(int width, int height, int samples) {
    if (targetBroken) return false;
    if (width == targetWidth && height == targetHeight && samples == targetSamples) return true;
    ReleaseTarget();
    glGenTextures(1, &resolveTexture);
    glBindTexture(GL_TEXTURE_2D, resolveTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The texture has no mipmaps, and GL's default minifying filter expects them; without this
    // setting it would sample as incomplete. Linear filtering also smooths the enlargement when
    // the world is drawn at a lower resolution.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &resolveFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, resolveTexture, 0);
    bool ok = true;
    // Without samples the world is drawn directly into this framebuffer, so it needs depth of its
    // own. With samples it only receives the resolved colour.
    if (samples == 0) {
      glGenRenderbuffers(1, &resolveDepth);
      glBindRenderbuffer(GL_RENDERBUFFER, resolveDepth);
      glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, resolveDepth);
    }
    ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // Colour and depth need the same sample count, or the framebuffer is incomplete.
    if (ok && samples > 0) {
      glGenFramebuffers(1, &sceneFbo);
      glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
      glGenRenderbuffers(1, &sceneColor);
      glBindRenderbuffer(GL_RENDERBUFFER, sceneColor);
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, sceneColor);
      glGenRenderbuffers(1, &sceneDepth);
      glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth);
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width,
                                       height);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth);
      ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!ok) {
      Log::Warning(
          "renderer: the offscreen target is incomplete; drawing at full resolution "
          "without anti-aliasing");
      ReleaseTarget();
      // Set after ReleaseTarget and never cleared, so the failure is reported once and Draw goes
      // straight to the window from then on.
      targetBroken = true;
      return false;
    }
    targetWidth = width;
    targetHeight = height;
    targetSamples = samples;
    return true;
  }

  // ---- the world ----

  void DrawSky(const RenderFrame& f) {
    // The sky covers the camera's viewport before anything else. With depth neither tested nor
    // written, the cleared depth stays at its farthest and every mesh can draw over it.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glUseProgram(sky.id);
    // The inverse takes points of the screen back into the world, which gives the sky shader a
    // view direction for each pixel.
    Matrix4x4 inverse = f.camera.viewProjection.inverse();
    glUniformMatrix4fv(sky.U("uInverseViewProjection"), 1, GL_FALSE, inverse.data());
    const FrameLighting& l = f.lighting;
    SetSky(sky, l, false);
    const Vector3 d = l.lightDirection.normalized();
    glUniform3f(sky.U("uLightDirection"), d.x, d.y, d.z);
    // A solid background (all three sky colours the same) shows no sun.
    const bool solid = l.skyTop == l.skyHorizon && l.skyHorizon == l.skyBottom;
    // The sun's strength in the sky is capped at 1.5: an intensity of 3 gives 1.5, one of 0.8
    // stays 0.8. The light on the meshes is not capped.
    const float k = solid ? 0.f : std::min(l.lightIntensity, 1.5f);
    glUniform3f(sky.U("uSun"), l.lightColor.r * k, l.lightColor.g * k, l.lightColor.b * k);
    // The three vertices have no attributes, so the vertex shader must place them by their index.
    // A core profile still wants a VAO bound for the draw.
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++drawCalls;
  }

  // Draws the frame's mesh batches in the order given. What holds for the whole frame is set once
  // up front; per batch only the bones, blending, texture, material and instance range follow.
  // `shadows` is false when no shadow map was drawn, and the shader is then told of 0 cascades.
  void DrawMeshes(const RenderFrame& f, bool shadows) {
    if (f.batches.empty()) return;
    Stream(instanceVbo, instanceCapacity, f.instances.data(),
           f.instances.size() * sizeof(MeshInstance));

    const Program& p = mesh;
    glUseProgram(p.id);
    glUniformMatrix4fv(p.U("uViewProjection"), 1, GL_FALSE, f.camera.viewProjection.data());
    const FrameLighting& l = f.lighting;
    Vector3 d = l.lightDirection.normalized();
    glUniform3f(p.U("uLightDirection"), d.x, d.y, d.z);
    // The light's strength is linear already.
    const Color light = Linear(l.lightColor);
    glUniform3f(p.U("uLightColor"), light.r * l.lightIntensity, light.g * l.lightIntensity,
                light.b * l.lightIntensity);
    SetColor3(p.U("uAmbientSky"), Linear(l.ambientSky));
    SetColor3(p.U("uAmbientGround"), Linear(l.ambientGround));
    SetSky(p, l, true);
    const Vector3& c = f.camera.position;
    glUniform3f(p.U("uCameraPosition"), c.x, c.y, c.z);
    const Vector3& fw = f.camera.forward;
    glUniform3f(p.U("uCameraForward"), fw.x, fw.y, fw.z);
    glUniform1f(p.U("uExposure"), kExposure);
    SetFog(p, l);
    glUniform1i(p.U("uMainTexture"), 0);
    glUniform1i(p.U("uShadowMap"), 1);

    const FrameShadows& sh = f.shadows;
    const int cascades = shadows ? sh.cascadeCount : 0;
    // Cascades that are not in use keep a split distance of 1e9, beyond any normal scene, and a
    // texel size of 0, so the uniforms never hold values from an earlier frame.
    float far[4] = {1e9f, 1e9f, 1e9f, 1e9f}, texel[4] = {0, 0, 0, 0};
    float matrices[kMaxShadowCascades * 16] = {};
    for (int i = 0; i < cascades; ++i) {
      far[i] = sh.cascades[i].splitFar;
      texel[i] = sh.cascades[i].texelSize;
      std::memcpy(&matrices[i * 16], sh.cascades[i].sampling.data(), 16 * sizeof(float));
    }
    glUniform4fv(p.U("uCascadeFar"), 1, far);
    glUniform4fv(p.U("uCascadeTexel"), 1, texel);
    if (cascades > 0) glUniformMatrix4fv(p.U("uShadowMatrix"), cascades, GL_FALSE, matrices);
    // One texel of the whole strip in texture coordinates, not of one cascade: two cascades of
    // 2048 give 1/4096. It is 0 while no shadow map exists.
    const float shadowTexel = shadowWidth > 0 ? 1.f / shadowWidth : 0.f;
    // The shadow map sits on unit 1. Unit 0 must be active again afterwards, because the texture
    // binds below, and those made while a texture loads, go to the active unit.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowTexture);
    glActiveTexture(GL_TEXTURE0);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    bool blending = false;
    // No texture has the name 0, so the first batch always binds. Loading a texture binds it
    // behind this variable's back, but its name is new and so differs from this one, and the bind
    // below still happens.
    GLuint boundTexture = 0;
    uint32_t bones = 0;
    glUniform1i(p.U("uBoneCount"), 0);
    for (const MeshBatch& b : f.batches) {
      if (!b.mesh || b.instanceCount == 0) continue;
      SetBones(p, f, b.firstBone, b.boneCount, bones);
      // Transparent batches are tested against depth but do not write it, so one does not hide
      // another behind it. Blending depends on order, so the batches must arrive with transparent
      // ones after the opaque ones and sorted among themselves; this loop does not sort.
      if (b.transparent != blending) {
        blending = b.transparent;
        if (blending) {
          glEnable(GL_BLEND);
          glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
          glDepthMask(GL_FALSE);
        } else {
          glDisable(GL_BLEND);
          glDepthMask(GL_TRUE);
        }
      }
      GpuMesh& m = Upload(b.mesh);
      // The index comes from the batch, the counts from the uploaded mesh; one that does not fit
      // draws nothing instead of reading past the arrays.
      if (b.subMesh < 0 || b.subMesh >= static_cast<int>(m.subCount.size())) continue;
      if (m.subCount[b.subMesh] == 0) continue;

      const BatchMaterial& mat = b.material;
      const GLuint texture = Texture(f.textureNames, mat.texture);
      if (texture != boundTexture) {
        glBindTexture(GL_TEXTURE_2D, texture);
        boundTexture = texture;
      }
      // Packs four settings: whether the texture is laid out by world size, that size, the
      // smoothness and the unlit flag. The size is kept at 0.001 or more, so the shader is never
      // handed a zero to divide by.
      glUniform4f(p.U("uMaterial"), mat.textureWorldSize > 0 ? 1.f : 0.f,
                  std::max(mat.textureWorldSize, 1e-3f), mat.smoothness, mat.unlit ? 1.f : 0.f);
      glUniform2f(p.U("uTextureScale"), mat.textureScale.x, mat.textureScale.y);
      // The lowest corner of the mesh's own bounds, in mesh space; it is the same for all
      // instances of the batch.
      const Vector3 corner = b.mesh->bounds().min();
      glUniform3f(p.U("uMeshMin"), corner.x, corner.y, corner.z);
      SetColor3(p.U("uEmission"), Linear(mat.emission));
      glUniform1f(p.U("uTransparent"), b.transparent ? 1.f : 0.f);
      glUniform4f(p.U("uShadow"), static_cast<float>(cascades), shadowTexel, sh.soft ? 1.f : 0.f,
                  mat.receiveShadows ? 1.f : 0.f);

      glBindVertexArray(m.vao);
      glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
      PointInstances(b.firstInstance * sizeof(MeshInstance), sizeof(MeshInstance),
                     offsetof(MeshInstance, color));
      // The start is a byte offset into the index buffer: a submesh that begins at index 300
      // starts at byte 1200.
      glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(m.subCount[b.subMesh]),
                              GL_UNSIGNED_INT,
                              reinterpret_cast<void*>(m.subStart[b.subMesh] * sizeof(uint32_t)),
                              static_cast<GLsizei>(b.instanceCount));
      ++drawCalls;
    }
    // Later passes and the next clear expect depth writes on and blending off, whichever kind of
    // batch came last.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }

  // Draws all particles, lines and trails with one call. The triangles blend in the order they
  // have in `effects`, so that order has to be back to front already.
  void DrawEffects(const RenderFrame& f) {
    if (f.effects.empty()) return;
    glBindVertexArray(effectVao);
    // The buffer may be reallocated here, but its name stays the same, so the pointers recorded in
    // `effectVao` in Create remain right.
    Stream(effectVbo, effectCapacity, f.effects.data(), f.effects.size() * sizeof(EffectVertex));
    glUseProgram(effect.id);
    glUniformMatrix4fv(effect.U("uViewProjection"), 1, GL_FALSE, f.camera.viewProjection.data());
    const Vector3& c = f.camera.position;
    glUniform3f(effect.U("uCameraPosition"), c.x, c.y, c.z);
    glUniform1i(effect.U("uAtlas"), 0);
    SetFog(effect, f.lighting);
    glBindTexture(GL_TEXTURE_2D, particleTexture);
    glEnable(GL_DEPTH_TEST);
    // Effects are hidden by meshes in front of them but do not write depth, so overlapping
    // particles do not cut holes in each other.
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    // Premultiplied blending: the colour is added in full and alpha only says how much of the
    // background to keep. With alpha 0 a colour is purely added, as light; with alpha 1 it
    // replaces what is behind, so both kinds fit in one draw.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(f.effects.size()));
    ++drawCalls;
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }

  // Copies the resolved world to the window, stretched to its size. Binding framebuffer 0 here is
  // also what sends the UI that follows to the window.
  void Present(int width, int height) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glUseProgram(present.id);
    glUniform1i(present.U("uScene"), 0);
    glBindTexture(GL_TEXTURE_2D, resolveTexture);
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++drawCalls;
  }

  // Draws the UI commands in order, later ones over earlier ones. The indices count from the start
  // of the frame's vertex array, so all commands share one upload. `atlas` may be null; the
  // texture then keeps what it held before.
  void DrawUi(const UiFrame& u, FontAtlas* atlas, int framebufferHeight) {
    if (u.commands.empty() || u.indices.empty()) return;
    glBindTexture(GL_TEXTURE_2D, atlasTexture);
    // The whole atlas is sent again after a change, not just the new glyphs. The first upload also
    // replaces the 4 x 4 white placeholder with storage of the real size.
    if (atlas && atlas->version() != atlasVersion) {
      glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, FontAtlas::kSize, FontAtlas::kSize, 0, GL_RED,
                   GL_UNSIGNED_BYTE, atlas->pixels().data());
      atlasVersion = atlas->version();
    }
    // Must come before the index upload: the element buffer binding made there is stored in
    // whichever VAO is bound, and a mesh's VAO would otherwise lose its own indices.
    glBindVertexArray(uiVao);
    Stream(uiVbo, uiVertexCapacity, u.vertices.data(), u.vertices.size() * sizeof(UiVertex));
    Stream(uiIbo, uiIndexCapacity, u.indices.data(), u.indices.size() * sizeof(uint32_t),
           GL_ELEMENT_ARRAY_BUFFER);
    glUseProgram(ui.id);
    glUniform2f(ui.U("uScreen"), static_cast<float>(u.width), static_cast<float>(u.height));
    glUniform1i(ui.U("uAtlas"), 0);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    for (const UiCommand& c : u.commands) {
      if (c.indexCount == 0) continue;
      if (c.clip) {
        glEnable(GL_SCISSOR_TEST);
        // Clip rectangles count from the top, GL's scissor from the bottom: in a window 720 high,
        // a clip at y 100 with height 50 starts at 720 - 100 - 50 = 570. Negative sizes are a GL
        // error, so they become 0, which draws nothing.
        glScissor(c.clipX, framebufferHeight - c.clipY - c.clipHeight, std::max(c.clipWidth, 0),
                  std::max(c.clipHeight, 0));
      } else {
        glDisable(GL_SCISSOR_TEST);
      }
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(c.indexCount), GL_UNSIGNED_INT,
                     reinterpret_cast<void*>(c.firstIndex * sizeof(uint32_t)));
      ++drawCalls;
    }
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
  }
};

GlRenderDevice::GlRenderDevice() : impl_(std::make_unique<Impl>()) {}
GlRenderDevice::~GlRenderDevice() = default;

// Compiles the programs and makes the objects that every frame needs; a current GL context must
// exist. On failure `error` is set and null returned, and the device destroyed on the way out
// deletes what had been made.
std::unique_ptr<GlRenderDevice> GlRenderDevice::Create(std::string& error) {
  std::unique_ptr<GlRenderDevice> device(new GlRenderDevice());
  Impl& d = *device->impl_;
  struct Source {
    Program* program;
    const char* name;
    const char* vertex;
    const char* fragment;
  };
  const Source sources[] = {
      {&d.mesh, "mesh", shaders::kMeshVertex, shaders::kMeshFragment},
      {&d.shadow, "shadow", shaders::kShadowVertex, shaders::kShadowFragment},
      {&d.sky, "sky", shaders::kSkyVertex, shaders::kSkyFragment},
      {&d.effect, "effect", shaders::kEffectVertex, shaders::kEffectFragment},
      {&d.present, "present", shaders::kPresentVertex, shaders::kPresentFragment},
      {&d.ui, "ui", shaders::kUiVertex, shaders::kUiFragment},
  };
  for (const Source& s : sources) {
    std::string why;
    // `why` holds the driver's log; the program's name goes in front of it, since the log alone
    // does not say which shader pair failed.
    s.program->id = gl::BuildProgram(WithCommon(s.vertex), WithCommon(s.fragment), why);
    if (!s.program->id) {
      error = std::string(s.name) + " " + why;
      return nullptr;
    }
  }
  glGetIntegerv(GL_MAX_SAMPLES, &d.maxSamples);
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &d.maxTextureSize);
  // A software rasteriser's anisotropic filter has no bound on its work per pixel: a surface
  // seen edge-on from a few centimetres (a camera down at the ground) stalls llvmpipe for
  // minutes on a single frame.
  const GLubyte* renderer = glGetString(GL_RENDERER);
  const bool software = DefaultPresetForRenderer(renderer ? reinterpret_cast<const char*>(renderer)
                                                          : "") == GraphicsPreset::Low;
  if (!software && (HasExtension("GL_EXT_texture_filter_anisotropic") ||
                    HasExtension("GL_ARB_texture_filter_anisotropic")))
    glGetFloatv(kMaxTextureMaxAnisotropy, &d.maxAnisotropy);
  // What a mesh without bone weights reads: no weights, so the shader leaves it rigid.
  glVertexAttrib4f(kJointsAttribute, 0, 0, 0, 0);
  glVertexAttrib4f(kWeightsAttribute, 0, 0, 0, 0);
  glGenBuffers(1, &d.instanceVbo);
  glGenBuffers(1, &d.shadowInstanceVbo);
  // Has no attributes; the sky and the final copy use it for their bufferless triangles.
  glGenVertexArrays(1, &d.emptyVao);

  glGenVertexArrays(1, &d.effectVao);
  glGenBuffers(1, &d.effectVbo);
  glBindVertexArray(d.effectVao);
  glBindBuffer(GL_ARRAY_BUFFER, d.effectVbo);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(EffectVertex),
                        reinterpret_cast<void*>(offsetof(EffectVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(EffectVertex),
                        reinterpret_cast<void*>(offsetof(EffectVertex, color)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(EffectVertex),
                        reinterpret_cast<void*>(offsetof(EffectVertex, u)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, sizeof(EffectVertex),
                        reinterpret_cast<void*>(offsetof(EffectVertex, glow)));

  glGenVertexArrays(1, &d.uiVao);
  glGenBuffers(1, &d.uiVbo);
  glGenBuffers(1, &d.uiIbo);
  glBindVertexArray(d.uiVao);
  glBindBuffer(GL_ARRAY_BUFFER, d.uiVbo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, d.uiIbo);
  // The attributes read from `uiVbo`, bound above: position, texture coordinates and colour, the
  // last as four bytes scaled to 0..1.
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                        reinterpret_cast<void*>(offsetof(UiVertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                        reinterpret_cast<void*>(offsetof(UiVertex, u)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(UiVertex),
                        reinterpret_cast<void*>(offsetof(UiVertex, color)));
  glBindVertexArray(0);

  glGenTextures(1, &d.atlasTexture);
  glBindTexture(GL_TEXTURE_2D, d.atlasTexture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Full coverage until a font atlas arrives, so the UI shader has a valid texture to sample from
  // the first frame.
  const uint8_t white[16] = {255, 255, 255, 255, 255, 255, 255, 255,
                             255, 255, 255, 255, 255, 255, 255, 255};
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 4, 4, 0, GL_RED, GL_UNSIGNED_BYTE, white);

  TextureImage plain;
  plain.width = plain.height = 2;
  // 2 x 2 pixels of 4 bytes each: 16 bytes of 255, opaque white.
  plain.rgba.assign(16, 255);
  d.whiteTexture = d.MakeTexture(plain, GL_SRGB8_ALPHA8, GL_REPEAT);
  d.particleTexture = d.MakeTexture(GenerateParticleAtlas(), GL_RGBA8, GL_CLAMP_TO_EDGE);

  // A depth texture from the start, so that the mesh shader's shadow sampler always has one.
  glGenTextures(1, &d.shadowTexture);
  glBindTexture(GL_TEXTURE_2D, d.shadowTexture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, 1, 1, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
               nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // A lookup compares instead of returning depth: it gives 1 where the reference depth is no
  // farther than the stored one. Linear filtering then typically blends the results of
  // neighbouring texels, which softens the shadow's edge.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  // GL errors stay pending until they are read, so this one check covers the setup above.
  if (std::string e = gl::TakeError(); !e.empty()) {
    error = "setting up buffers: " + e;
    return nullptr;
  }
  return device;
}

// Takes effect at the next Draw, where EnsureTarget sees the changed size or sample count. A scale
// that is not finite counts as 1, others are held to 0.5..1; asking for 16 samples where the
// driver allows 8 gives 8.
void GlRenderDevice::resolution(float scale, int msaaSamples) {
  impl_->resolutionScale = std::isfinite(scale) ? std::clamp(scale, 0.5f, 1.f) : 1.f;
  impl_->msaaSamples = std::clamp(msaaSamples, 0, std::max(impl_->maxSamples, 0));
}

int GlRenderDevice::maxTextureSize() const { return impl_->maxTextureSize; }

void GlRenderDevice::Draw(const RenderFrame& frame, const UiFrame& ui, FontAtlas* atlas) {
  Impl& d = *impl_;
  ++d.frame;
  d.drawCalls = 0;
  // The UI's size is the window's size when it is known; otherwise the camera's viewport has to
  // do.
  const int fbWidth = ui.width > 0 ? ui.width : frame.camera.viewportWidth;
  const int fbHeight = ui.height > 0 ? ui.height : frame.camera.viewportHeight;
  // Clears obey the scissor, so one left on would limit them to its rectangle.
  glDisable(GL_SCISSOR_TEST);
  // Comes before the scene's framebuffer is bound, because the shadow pass binds its own
  // framebuffer and viewport.
  const bool shadows = frame.hasCamera && d.DrawShadowMap(frame);

  // 1280 x 720 at a scale of 0.75 gives 960 x 540. At least one pixel is kept on each axis, as a
  // target of size 0 would be incomplete.
  const int sceneWidth = std::max(1, static_cast<int>(std::lround(fbWidth * d.resolutionScale)));
  const int sceneHeight = std::max(1, static_cast<int>(std::lround(fbHeight * d.resolutionScale)));
  // At full scale without samples the world goes straight to the window, which saves the target
  // and the copy.
  bool offscreen = d.msaaSamples > 0 || sceneWidth != fbWidth || sceneHeight != fbHeight;
  if (offscreen && !d.EnsureTarget(sceneWidth, sceneHeight, d.msaaSamples)) offscreen = false;
  const int targetWidth = offscreen ? sceneWidth : fbWidth;
  const int targetHeight = offscreen ? sceneHeight : fbHeight;
  glBindFramebuffer(GL_FRAMEBUFFER, !offscreen ? 0 : d.msaaSamples > 0 ? d.sceneFbo : d.resolveFbo);
  glViewport(0, 0, targetWidth, targetHeight);
  glClearColor(frame.clearColor.r, frame.clearColor.g, frame.clearColor.b, 1);
  glDepthMask(GL_TRUE);
  // Clears the whole target, not just the camera's part, so the area around a smaller viewport
  // shows the clear colour.
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (frame.hasCamera) {
    const FrameCamera& c = frame.camera;
    // The camera's viewport is in window pixels and must shrink with the target. Its y counts from
    // the top: the upper half of a 720 high window, y 0 and height 360, starts at 720 - 0 - 360 =
    // 360 in GL's terms, or 270 at a scale of 0.75.
    const float kx = static_cast<float>(targetWidth) / fbWidth;
    const float ky = static_cast<float>(targetHeight) / fbHeight;
    glViewport(static_cast<int>(std::lround(c.viewportX * kx)),
               static_cast<int>(std::lround((fbHeight - c.viewportY - c.viewportHeight) * ky)),
               std::max(1, static_cast<int>(std::lround(c.viewportWidth * kx))),
               std::max(1, static_cast<int>(std::lround(c.viewportHeight * ky))));
    d.DrawSky(frame);
    d.DrawMeshes(frame, shadows);
    d.DrawEffects(frame);
  }
  if (offscreen) {
    // A multisampled buffer cannot be sampled as a texture here, so its samples are first averaged
    // into the resolve texture. That blit needs equal sizes on both sides; the stretching is left
    // to Present.
    if (d.msaaSamples > 0) {
      glBindFramebuffer(GL_READ_FRAMEBUFFER, d.sceneFbo);
      glBindFramebuffer(GL_DRAW_FRAMEBUFFER, d.resolveFbo);
      glBlitFramebuffer(0, 0, sceneWidth, sceneHeight, 0, 0, sceneWidth, sceneHeight,
                        GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    d.Present(fbWidth, fbHeight);
  }
  // The scene may have left the viewport at the camera's part of the window, while the UI covers
  // all of it.
  glViewport(0, 0, fbWidth, fbHeight);
  d.DrawUi(ui, atlas, fbHeight);
  // Leaves no VAO bound, so an index buffer bound later cannot end up in the UI's or a mesh's VAO.
  glBindVertexArray(0);
  // Looking through the cache once in 60 frames is enough; an unused mesh may just live up to that
  // much longer than kEvictAfterFrames.
  if (d.frame % 60 == 0) d.EvictUnused();
}

// Counts the last Draw alone, with shadows, sky, the final copy and the UI included; an instanced
// draw counts once.
uint32_t GlRenderDevice::drawCalls() const { return impl_->drawCalls; }
uint32_t GlRenderDevice::meshUploads() const { return impl_->meshes.uploads(); }
size_t GlRenderDevice::cachedMeshes() const { return impl_->meshes.size(); }

}  // namespace sc::app

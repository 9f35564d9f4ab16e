#include "app/platform/GlRenderDevice.h"

#include <algorithm>
#include <string>

#include "app/platform/FontAtlas.h"
#include "app/platform/Gl.h"
#include "app/platform/GlShaders.h"
#include "app/platform/MeshCache.h"
#include "app/platform/MeshData.h"

namespace sc::app {
namespace {

// A mesh not drawn for this many frames loses its GPU copy.
constexpr uint64_t kEvictAfterFrames = 300;

std::string WithFog(const char* body) {
  std::string s = body;
  auto at = s.find("FOG_FUNCTIONS");
  if (at != std::string::npos) s.replace(at, 13, shaders::kFogFunctions);
  return s;
}

struct GpuMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  std::vector<uint32_t> subStart, subCount;
};

struct Program {
  GLuint id = 0;
  GLint Uniform(const char* name) const { return glGetUniformLocation(id, name); }
};

void SetColor3(GLint location, const Color& c) { glUniform3f(location, c.r, c.g, c.b); }

}  // namespace

struct GlRenderDevice::Impl {
  Program mesh, sky, effect, ui;
  GLuint instanceVbo = 0;
  size_t instanceCapacity = 0;
  GLuint emptyVao = 0;
  GLuint effectVao = 0, effectVbo = 0;
  size_t effectCapacity = 0;
  GLuint uiVao = 0, uiVbo = 0, uiIbo = 0;
  size_t uiVertexCapacity = 0, uiIndexCapacity = 0;
  GLuint atlasTexture = 0;
  uint32_t atlasVersion = 0;
  MeshCache<GpuMesh> meshes;
  MeshData scratch;
  uint64_t frame = 0;
  uint32_t drawCalls = 0;

  ~Impl() {
    meshes.Clear([](MeshCache<GpuMesh>::Entry& e) { Release(e.handle); });
    GLuint buffers[] = {instanceVbo, effectVbo, uiVbo, uiIbo};
    glDeleteBuffers(4, buffers);
    GLuint vaos[] = {emptyVao, effectVao, uiVao};
    glDeleteVertexArrays(3, vaos);
    if (atlasTexture) glDeleteTextures(1, &atlasTexture);
    for (Program* p : {&mesh, &sky, &effect, &ui})
      if (p->id) glDeleteProgram(p->id);
  }

  static void Release(GpuMesh& m) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
    m.vao = m.vbo = m.ibo = 0;
  }

  GpuMesh& Upload(const std::shared_ptr<const Mesh>& mesh) {
    return meshes
        .Get(mesh, frame, [&](MeshCache<GpuMesh>::Entry& e, const Mesh& m) { Fill(e.handle, m); })
        .handle;
  }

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
      glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
      for (int i = 0; i < 5; ++i) {
        glEnableVertexAttribArray(3 + i);
        glVertexAttribDivisor(3 + i, 1);
      }
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    } else {
      glBindVertexArray(m.vao);
    }
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, scratch.vertices.size() * sizeof(MeshVertex),
                 scratch.vertices.data(), GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, scratch.indices.size() * sizeof(uint32_t),
                 scratch.indices.data(), GL_STATIC_DRAW);
    m.subStart = scratch.subMeshStart;
    m.subCount = scratch.subMeshCount;
  }

  void EvictUnused() {
    meshes.Evict(frame, kEvictAfterFrames, [](MeshCache<GpuMesh>::Entry& e) { Release(e.handle); });
  }

  void SetFog(const Program& p, const FrameLighting& l) {
    glUniform4f(p.Uniform("uFogColor"), l.fogColor.r, l.fogColor.g, l.fogColor.b, 1);
    float startOrDensity = l.fogMode == 0 ? l.fogStart : l.fogDensity;
    glUniform4f(p.Uniform("uFog"), l.fog ? 1.f : 0.f, static_cast<float>(l.fogMode), startOrDensity,
                l.fogEnd);
  }

  void DrawSky(const RenderFrame& f) {
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glUseProgram(sky.id);
    Matrix4x4 inverse = f.camera.viewProjection.inverse();
    glUniformMatrix4fv(sky.Uniform("uInverseViewProjection"), 1, GL_FALSE, inverse.data());
    SetColor3(sky.Uniform("uSkyTop"), f.lighting.skyTop);
    SetColor3(sky.Uniform("uSkyHorizon"), f.lighting.skyHorizon);
    SetColor3(sky.Uniform("uSkyBottom"), f.lighting.skyBottom);
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++drawCalls;
  }

  void DrawMeshes(const RenderFrame& f) {
    if (f.batches.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    size_t bytes = f.instances.size() * sizeof(MeshInstance);
    if (bytes > instanceCapacity) {
      instanceCapacity = std::max(bytes, instanceCapacity * 2);
      glBufferData(GL_ARRAY_BUFFER, instanceCapacity, nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, f.instances.data());

    glUseProgram(mesh.id);
    glUniformMatrix4fv(mesh.Uniform("uViewProjection"), 1, GL_FALSE,
                       f.camera.viewProjection.data());
    const FrameLighting& l = f.lighting;
    Vector3 d = l.lightDirection.normalized();
    glUniform3f(mesh.Uniform("uLightDirection"), d.x, d.y, d.z);
    glUniform3f(mesh.Uniform("uLightColor"), l.lightColor.r * l.lightIntensity,
                l.lightColor.g * l.lightIntensity, l.lightColor.b * l.lightIntensity);
    SetColor3(mesh.Uniform("uAmbientSky"), l.ambientSky);
    SetColor3(mesh.Uniform("uAmbientGround"), l.ambientGround);
    const Vector3& c = f.camera.position;
    glUniform3f(mesh.Uniform("uCameraPosition"), c.x, c.y, c.z);
    SetFog(mesh, l);

    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    bool blending = false;
    for (const MeshBatch& b : f.batches) {
      if (!b.mesh || b.instanceCount == 0) continue;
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
      if (b.subMesh < 0 || b.subMesh >= static_cast<int>(m.subCount.size())) continue;
      if (m.subCount[b.subMesh] == 0) continue;
      glBindVertexArray(m.vao);
      glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
      const size_t base = b.firstInstance * sizeof(MeshInstance);
      for (int i = 0; i < 4; ++i) {
        glVertexAttribPointer(3 + i, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                              reinterpret_cast<void*>(base + i * 4 * sizeof(float)));
      }
      glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                            reinterpret_cast<void*>(base + offsetof(MeshInstance, color)));
      glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(m.subCount[b.subMesh]),
                              GL_UNSIGNED_INT,
                              reinterpret_cast<void*>(m.subStart[b.subMesh] * sizeof(uint32_t)),
                              static_cast<GLsizei>(b.instanceCount));
      ++drawCalls;
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }

  void DrawEffects(const RenderFrame& f) {
    if (f.effects.empty()) return;
    glBindVertexArray(effectVao);
    glBindBuffer(GL_ARRAY_BUFFER, effectVbo);
    size_t bytes = f.effects.size() * sizeof(EffectVertex);
    if (bytes > effectCapacity) {
      effectCapacity = std::max(bytes, effectCapacity * 2);
      glBufferData(GL_ARRAY_BUFFER, effectCapacity, nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, f.effects.data());
    glUseProgram(effect.id);
    glUniformMatrix4fv(effect.Uniform("uViewProjection"), 1, GL_FALSE,
                       f.camera.viewProjection.data());
    const Vector3& c = f.camera.position;
    glUniform3f(effect.Uniform("uCameraPosition"), c.x, c.y, c.z);
    SetFog(effect, f.lighting);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(f.effects.size()));
    ++drawCalls;
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }

  void DrawUi(const UiFrame& u, FontAtlas* atlas, int framebufferHeight) {
    if (u.commands.empty() || u.indices.empty()) return;
    glBindTexture(GL_TEXTURE_2D, atlasTexture);
    if (atlas && atlas->version() != atlasVersion) {
      glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, FontAtlas::kSize, FontAtlas::kSize, 0, GL_RED,
                   GL_UNSIGNED_BYTE, atlas->pixels().data());
      atlasVersion = atlas->version();
    }
    glBindVertexArray(uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
    size_t vbytes = u.vertices.size() * sizeof(UiVertex);
    if (vbytes > uiVertexCapacity) {
      uiVertexCapacity = std::max(vbytes, uiVertexCapacity * 2);
      glBufferData(GL_ARRAY_BUFFER, uiVertexCapacity, nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, vbytes, u.vertices.data());
    size_t ibytes = u.indices.size() * sizeof(uint32_t);
    if (ibytes > uiIndexCapacity) {
      uiIndexCapacity = std::max(ibytes, uiIndexCapacity * 2);
      glBufferData(GL_ELEMENT_ARRAY_BUFFER, uiIndexCapacity, nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, ibytes, u.indices.data());
    glUseProgram(ui.id);
    glUniform2f(ui.Uniform("uScreen"), static_cast<float>(u.width), static_cast<float>(u.height));
    glUniform1i(ui.Uniform("uAtlas"), 0);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    for (const UiCommand& c : u.commands) {
      if (c.indexCount == 0) continue;
      if (c.clip) {
        glEnable(GL_SCISSOR_TEST);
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
      {&d.sky, "sky", shaders::kSkyVertex, shaders::kSkyFragment},
      {&d.effect, "effect", shaders::kEffectVertex, shaders::kEffectFragment},
      {&d.ui, "ui", shaders::kUiVertex, shaders::kUiFragment},
  };
  for (const Source& s : sources) {
    std::string why;
    s.program->id = gl::BuildProgram(WithFog(s.vertex), WithFog(s.fragment), why);
    if (!s.program->id) {
      error = std::string(s.name) + " " + why;
      return nullptr;
    }
  }
  glGenBuffers(1, &d.instanceVbo);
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

  glGenVertexArrays(1, &d.uiVao);
  glGenBuffers(1, &d.uiVbo);
  glGenBuffers(1, &d.uiIbo);
  glBindVertexArray(d.uiVao);
  glBindBuffer(GL_ARRAY_BUFFER, d.uiVbo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, d.uiIbo);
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
  const uint8_t white[16] = {255, 255, 255, 255, 255, 255, 255, 255,
                             255, 255, 255, 255, 255, 255, 255, 255};
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 4, 4, 0, GL_RED, GL_UNSIGNED_BYTE, white);
  if (std::string e = gl::TakeError(); !e.empty()) {
    error = "setting up buffers: " + e;
    return nullptr;
  }
  return device;
}

void GlRenderDevice::Draw(const RenderFrame& frame, const UiFrame& ui, FontAtlas* atlas) {
  Impl& d = *impl_;
  ++d.frame;
  d.drawCalls = 0;
  const int fbWidth = ui.width > 0 ? ui.width : frame.camera.viewportWidth;
  const int fbHeight = ui.height > 0 ? ui.height : frame.camera.viewportHeight;
  glViewport(0, 0, fbWidth, fbHeight);
  glDisable(GL_SCISSOR_TEST);
  glClearColor(frame.clearColor.r, frame.clearColor.g, frame.clearColor.b, 1);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (frame.hasCamera) {
    const FrameCamera& c = frame.camera;
    glViewport(c.viewportX, fbHeight - c.viewportY - c.viewportHeight, c.viewportWidth,
               c.viewportHeight);
    d.DrawSky(frame);
    d.DrawMeshes(frame);
    d.DrawEffects(frame);
    glViewport(0, 0, fbWidth, fbHeight);
  }
  d.DrawUi(ui, atlas, fbHeight);
  glBindVertexArray(0);
  if (d.frame % 60 == 0) d.EvictUnused();
}

uint32_t GlRenderDevice::drawCalls() const { return impl_->drawCalls; }
uint32_t GlRenderDevice::meshUploads() const { return impl_->meshes.uploads(); }
size_t GlRenderDevice::cachedMeshes() const { return impl_->meshes.size(); }

}  // namespace sc::app

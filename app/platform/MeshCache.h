#pragma once
// Device copies of meshes, keyed by mesh identity and version: a mesh is uploaded when it is
// first drawn, again only when its version changes (sliced meshes change in place), and
// dropped when it has not been drawn for a while or has died. A weak reference tells a live
// mesh from a new one that happens to get a dead one's address.
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "app/platform/MeshData.h"

namespace sc::app {

template <class Handle>
class MeshCache {
 public:
  struct Entry {
    std::weak_ptr<const Mesh> owner;
    uint64_t version = 0;
    uint64_t lastFrame = 0;
    bool uploaded = false;
    Handle handle{};
  };

  // The entry for `mesh`, after `upload(Entry&, const Mesh&)` when its contents must go to
  // the device.
  template <class Upload>
  Entry& Get(const std::shared_ptr<const Mesh>& mesh, uint64_t frame, Upload&& upload) {
    Entry& e = entries_[mesh.get()];
    e.lastFrame = frame;
    const uint64_t version = MeshVersion(*mesh);
    if (e.uploaded && e.version == version && !e.owner.expired()) return e;
    e.owner = mesh;
    e.version = version;
    upload(e, *mesh);
    e.uploaded = true;
    ++uploads_;
    return e;
  }

  // Drops entries not used within `maxAge` frames or whose mesh died; `release(Entry&)` frees
  // the device copy.
  template <class Release>
  void Evict(uint64_t frame, uint64_t maxAge, Release&& release) {
    for (auto it = entries_.begin(); it != entries_.end();) {
      if (frame - it->second.lastFrame > maxAge || it->second.owner.expired()) {
        release(it->second);
        it = entries_.erase(it);
      } else {
        ++it;
      }
    }
  }

  template <class Release>
  void Clear(Release&& release) {
    for (auto& [key, e] : entries_) release(e);
    entries_.clear();
  }

  size_t size() const { return entries_.size(); }
  uint32_t uploads() const { return uploads_; }

 private:
  std::unordered_map<const Mesh*, Entry> entries_;
  uint32_t uploads_ = 0;
};

}  // namespace sc::app

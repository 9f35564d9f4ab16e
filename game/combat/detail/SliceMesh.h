#pragma once
// The slicer's plain mesh and result types (see MeshSlicer.h). Apart from MeshSlicer.h so that
// the cutting code (detail/SliceCutter.h) needs nothing but the math library.
#include <cstdint>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace sc {

// A plain indexed triangle mesh. normals, uvs and colors are either empty or one per position.
struct SliceMesh {
  std::vector<Vector3> positions;
  std::vector<Vector3> normals;
  std::vector<Vector2> uvs;
  std::vector<Color> colors;
  std::vector<uint32_t> indices;  // three per triangle

  size_t triangleCount() const { return indices.size() / 3; }
};

struct SliceResult {
  // Every connected piece on either side; `front[i]` tells which side piece i lies on (the side
  // the plane's normal points to).
  std::vector<SliceMesh> pieces;
  std::vector<bool> front;
  // False when the input was not closed (the cut is left open).
  bool capped = true;
};

}  // namespace sc

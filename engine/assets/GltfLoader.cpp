// Reads .glb files into Models. The only file that includes tinygltf (a very large header).
// Images are not decoded: a material keeps its base colour texture's name for the app to
// resolve.
#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#define TINYGLTF_NO_INCLUDE_STB_IMAGE
#define TINYGLTF_NO_INCLUDE_STB_IMAGE_WRITE
#include <tiny_gltf.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "engine/assets/Model.h"

namespace sc::detail {

namespace {

// Any failure names what was being read; ReadGlb puts the file in front.
struct Failure {
  std::string what;
};

// Throws a type that is not a std::exception, so ReadGlb needs its own catch for it. Being
// noreturn, it lets the checks below go straight on to use what they have tested.
[[noreturn]] void Fail(std::string what) { throw Failure{std::move(what)}; }

// glTF's right-handed space into the engine's left-handed one: X mirrored.
Vector3 MirrorPoint(double x, double y, double z) {
  // Serves positions, normals and translations alike: (1, 2, 3) becomes (-1, 2, 3). Scales must
  // not go through it.
  return {static_cast<float>(-x), static_cast<float>(y), static_cast<float>(z)};
}
// Mirroring X keeps turns about X and reverses turns about Y and Z, so y and z change sign while x
// and w stay. A quarter turn about Y, (0, 0.707, 0, 0.707), becomes (0, -0.707, 0, 0.707).
// Normalising takes out the rounding left by narrowing or by integer storage.
Quaternion MirrorRotation(double x, double y, double z, double w) {
  return Quaternion(static_cast<float>(x), static_cast<float>(-y), static_cast<float>(-z),
                    static_cast<float>(w))
      .normalized();
}
// S * M * S with S = diag(-1, 1, 1, 1).
Matrix4x4 MirrorMatrix(const double* columnMajor) {
  Matrix4x4 m;
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) {
      // Only entries with exactly one index in the X row or column change sign. The X translation
      // m(0, 3), read from element 12, is negated; m(0, 0) would be negated twice and so stays.
      const float sign = ((r == 0) != (c == 0)) ? -1.0f : 1.0f;
      m(r, c) = sign * static_cast<float>(columnMajor[c * 4 + r]);
    }
  return m;
}

// The accessor's elements as doubles, `components` per element (the accessor's type must
// have exactly that many). Normalised integer types are scaled into [0, 1] / [-1, 1] when
// `normalize` (and the accessor says so or the caller requires it).
std::vector<double> ReadAccessor(const tinygltf::Model& m, int index, int components,
                                 const std::string& what, bool normalize) {
  if (index < 0 || static_cast<size_t>(index) >= m.accessors.size())
    Fail(what + ": no accessor " + std::to_string(index));
  const tinygltf::Accessor& a = m.accessors[static_cast<size_t>(index)];
  const std::string name = what + " (accessor " + std::to_string(index) + ")";
  // Sparse accessors keep replacement values apart from the base data. Reading the base alone
  // would give wrong numbers without any error, so they are refused.
  if (a.sparse.isSparse) Fail(name + ": sparse accessors are not supported");
  const int have = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(a.type));
  if (have != components)
    Fail(name + ": " + std::to_string(have) + " components, expected " +
         std::to_string(components));
  const int size = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(a.componentType));
  if (size <= 0) Fail(name + ": unknown component type " + std::to_string(a.componentType));
  std::vector<double> out(a.count * static_cast<size_t>(components));
  // Returning here means an empty accessor needs no buffer view, and a.count - 1 below starts from
  // at least one element.
  if (a.count == 0) return out;
  if (a.bufferView < 0 || static_cast<size_t>(a.bufferView) >= m.bufferViews.size())
    Fail(name + ": no buffer view");
  const tinygltf::BufferView& view = m.bufferViews[static_cast<size_t>(a.bufferView)];
  if (view.buffer < 0 || static_cast<size_t>(view.buffer) >= m.buffers.size())
    Fail(name + ": no buffer");
  const std::vector<unsigned char>& data = m.buffers[static_cast<size_t>(view.buffer)].data;
  const size_t element = static_cast<size_t>(size) * static_cast<size_t>(components);
  // A byteStride of 0 means the elements are tightly packed; otherwise it is the distance between
  // the starts of interleaved elements.
  const size_t stride = view.byteStride ? view.byteStride : element;
  const size_t start = view.byteOffset + a.byteOffset;
  // The last element needs only its own bytes, not a whole stride. Three float triples with a
  // stride of 32 end at start + 64 + 12, so interleaved data may finish right after its last
  // element.
  const size_t end = start + stride * (a.count - 1) + element;
  if (end > view.byteOffset + view.byteLength || end > data.size())
    Fail(name + ": reads past the end of its buffer");
  // Both have to agree: integers not marked normalised stay plain numbers, and callers reading
  // joints or indices pass false to get them unscaled.
  const bool scale = normalize && a.normalized;
  for (size_t i = 0; i < a.count; ++i) {
    const unsigned char* p = data.data() + start + i * stride;
    for (int c = 0; c < components; ++c, p += size) {
      double v = 0.0;
      switch (a.componentType) {
        case TINYGLTF_COMPONENT_TYPE_FLOAT: {
          float f;
          // Copied rather than read through a cast pointer, because the offset and stride may
          // leave the value unaligned.
          std::memcpy(&f, p, 4);
          v = f;
          break;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
          v = scale ? *p / 255.0 : *p;
          break;
        case TINYGLTF_COMPONENT_TYPE_BYTE: {
          const auto b = static_cast<int8_t>(*p);
          // Signed bytes reach -128, and -128 / 127 is about -1.008, hence the clamp to -1. The
          // short case below does the same for -32768.
          v = scale ? std::max(b / 127.0, -1.0) : b;
          break;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
          uint16_t s;
          std::memcpy(&s, p, 2);
          v = scale ? s / 65535.0 : s;
          break;
        }
        case TINYGLTF_COMPONENT_TYPE_SHORT: {
          int16_t s;
          std::memcpy(&s, p, 2);
          v = scale ? std::max(s / 32767.0, -1.0) : s;
          break;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
          uint32_t u;
          std::memcpy(&u, p, 4);
          // A double holds any 32-bit unsigned value exactly, so large vertex indices survive the
          // trip.
          v = u;
          break;
        }
        default:
          Fail(name + ": unsupported component type " + std::to_string(a.componentType));
      }
      // Checked here once, so the callers can convert and compare the values without looking for
      // NaN or infinity themselves.
      if (!std::isfinite(v)) Fail(name + ": a value is not a finite number");
      out[i * static_cast<size_t>(components) + static_cast<size_t>(c)] = v;
    }
  }
  return out;
}

// Gives the accessor index, or -1 when the primitive lacks the attribute; callers treat a negative
// result as absent.
int Attribute(const tinygltf::Primitive& p, const char* name) {
  auto it = p.attributes.find(name);
  return it == p.attributes.end() ? -1 : it->second;
}

// An index out of range gives 0 instead of failing, which ReadMesh then refuses as a wrong
// component count for COLOR_0.
int Components(const tinygltf::Model& m, int accessor) {
  if (accessor < 0 || static_cast<size_t>(accessor) >= m.accessors.size()) return 0;
  return tinygltf::GetNumComponentsInType(
      static_cast<uint32_t>(m.accessors[static_cast<size_t>(accessor)].type));
}

// Joins the primitives of a glTF mesh into one vertex list with one submesh per primitive. After
// each pass the normals, colours, uvs and weights are as long as the positions, with defaults
// standing in where a primitive lacks an attribute. Entry s of the materials belongs to submesh s.
ModelMesh ReadMesh(const tinygltf::Model& m, size_t index) {
  const tinygltf::Mesh& src = m.meshes[index];
  const std::string what = "mesh '" + src.name + "'";
  std::vector<Vector3> positions, normals;
  std::vector<Color> colors;
  std::vector<Vector2> uvs;
  std::vector<BoneWeight> weights;
  std::vector<std::vector<int>> subMeshes;
  // One primitive without normals clears allNormals for the whole mesh, while a single primitive
  // with colours, uvs or weights is enough to keep that array.
  bool allNormals = true, anyColors = false, anyUvs = false, anyWeights = false;
  ModelMesh out;
  for (size_t pi = 0; pi < src.primitives.size(); ++pi) {
    const tinygltf::Primitive& p = src.primitives[pi];
    const std::string pw = what + " primitive " + std::to_string(pi);
    if (p.mode != TINYGLTF_MODE_TRIANGLES) Fail(pw + ": only triangle lists are supported");
    // The number of vertices taken from earlier primitives; this primitive's own indices are
    // shifted by it.
    const size_t base = positions.size();
    const int pos = Attribute(p, "POSITION");
    if (pos < 0) Fail(pw + ": no POSITION");
    const std::vector<double> v = ReadAccessor(m, pos, 3, pw + " POSITION", false);
    const size_t n = v.size() / 3;
    for (size_t i = 0; i < n; ++i)
      positions.push_back(MirrorPoint(v[i * 3], v[i * 3 + 1], v[i * 3 + 2]));

    if (int a = Attribute(p, "NORMAL"); a >= 0) {
      const std::vector<double> d = ReadAccessor(m, a, 3, pw + " NORMAL", false);
      if (d.size() != v.size()) Fail(pw + ": NORMAL count differs from POSITION");
      for (size_t i = 0; i < n; ++i)
        normals.push_back(MirrorPoint(d[i * 3], d[i * 3 + 1], d[i * 3 + 2]));
    } else {
      allNormals = false;
      // Placeholders that keep the array aligned with the positions; the recalculation at the end
      // replaces them once the triangles are known.
      normals.resize(positions.size(), Vector3::up());
    }

    // Appending must begin exactly at base, or colours would belong to the wrong vertices. The uvs
    // and weights below follow the same rule.
    colors.resize(base, Color::white());
    if (int a = Attribute(p, "COLOR_0"); a >= 0) {
      const int c = Components(m, a);
      // Colours may come with or without alpha, so the count is looked up first and passed to
      // ReadAccessor as the expected one; three components get an alpha of 1.
      if (c != 3 && c != 4) Fail(pw + ": COLOR_0 must have 3 or 4 components");
      const std::vector<double> d = ReadAccessor(m, a, c, pw + " COLOR_0", true);
      if (d.size() / static_cast<size_t>(c) != n)
        Fail(pw + ": COLOR_0 count differs from POSITION");
      for (size_t i = 0; i < n; ++i) {
        const double* e = &d[i * static_cast<size_t>(c)];
        colors.emplace_back(static_cast<float>(e[0]), static_cast<float>(e[1]),
                            static_cast<float>(e[2]), c == 4 ? static_cast<float>(e[3]) : 1.0f);
      }
      anyColors = true;
    } else {
      colors.resize(positions.size(), Color::white());
    }

    uvs.resize(base, Vector2());
    if (int a = Attribute(p, "TEXCOORD_0"); a >= 0) {
      // Texture coordinates may be stored as normalised integers, hence the scaling. V is passed
      // on as stored, without a flip.
      const std::vector<double> d = ReadAccessor(m, a, 2, pw + " TEXCOORD_0", true);
      if (d.size() / 2 != n) Fail(pw + ": TEXCOORD_0 count differs from POSITION");
      for (size_t i = 0; i < n; ++i)
        uvs.emplace_back(static_cast<float>(d[i * 2]), static_cast<float>(d[i * 2 + 1]));
      anyUvs = true;
    } else {
      uvs.resize(positions.size(), Vector2());
    }

    weights.resize(base);
    const int ja = Attribute(p, "JOINTS_0"), wa = Attribute(p, "WEIGHTS_0");
    // Joints without weights, or weights without joints, describe no usable skinning, so one
    // without the other is an error.
    if ((ja >= 0) != (wa >= 0)) Fail(pw + ": JOINTS_0 and WEIGHTS_0 come together");
    if (ja >= 0) {
      const std::vector<double> j = ReadAccessor(m, ja, 4, pw + " JOINTS_0", false);
      const std::vector<double> w = ReadAccessor(m, wa, 4, pw + " WEIGHTS_0", true);
      if (j.size() / 4 != n || w.size() / 4 != n)
        Fail(pw + ": JOINTS_0 or WEIGHTS_0 count differs from POSITION");
      for (size_t i = 0; i < n; ++i) {
        BoneWeight b;
        double sum = 0.0;
        // Weights are rescaled to sum to 1, with negatives counted as 0: (2, 1, 1, 0) becomes
        // (0.5, 0.25, 0.25, 0). If nothing positive remains, all four are set to 0 rather than
        // divided by zero.
        for (size_t k = 0; k < 4; ++k) sum += std::max(0.0, w[i * 4 + k]);
        for (size_t k = 0; k < 4; ++k) {
          // This number counts into the skin's joint list, not the nodes. The mesh does not know
          // its skin yet, so Convert checks the range later.
          b.bone[k] = static_cast<int>(j[i * 4 + k]);
          b.weight[k] = sum > 0.0 ? static_cast<float>(std::max(0.0, w[i * 4 + k]) / sum) : 0.0f;
        }
        weights.push_back(b);
      }
      anyWeights = true;
    } else {
      weights.resize(positions.size());
    }

    std::vector<int> tris;
    if (p.indices >= 0) {
      const std::vector<double> d = ReadAccessor(m, p.indices, 1, pw + " indices", false);
      for (double i : d) {
        // Compared with this primitive's own vertex count before base is added; afterwards a bad
        // index could land on a vertex of another primitive unnoticed.
        if (i >= static_cast<double>(n))
          Fail(pw + ": index " + std::to_string(static_cast<long long>(i)) + " past its " +
               std::to_string(n) + " vertices");
        // With 24 vertices from earlier primitives, index 3 becomes 27.
        tris.push_back(static_cast<int>(base + static_cast<size_t>(i)));
      }
    } else {
      // Without indices the vertices are taken in order, three to a triangle.
      for (size_t i = 0; i < n; ++i) tris.push_back(static_cast<int>(base + i));
    }
    if (tris.size() % 3 != 0) Fail(pw + ": index count is not a multiple of 3");
    // Mirrored, a front face's corners run the other way round: swap two of them so that
    // (b - a) x (c - a) still points out of the surface.
    for (size_t t = 0; t + 2 < tris.size(); t += 3) std::swap(tris[t + 1], tris[t + 2]);
    subMeshes.push_back(std::move(tris));
    // Kept as the file's index, which matches the order in which Convert reads materials. A
    // negative value means no material and passes the check there.
    out.materials.push_back(p.material);
  }
  auto mesh = std::make_shared<Mesh>(src.name);
  mesh->vertices(std::move(positions));
  mesh->normals(std::move(normals));
  // Optional arrays are handed over only if some primitive had them, so a mesh without colours,
  // uvs or skinning does not carry arrays of defaults.
  if (anyColors) mesh->colors(std::move(colors));
  if (anyUvs) mesh->uv(std::move(uvs));
  if (anyWeights) mesh->boneWeights(std::move(weights));
  for (size_t s = 0; s < subMeshes.size(); ++s)
    mesh->SetTriangles(std::move(subMeshes[s]), static_cast<int>(s));
  // Has to follow SetTriangles, since normals are derived from the triangles. It runs on the whole
  // mesh, even if only one primitive lacked normals.
  if (!allNormals) mesh->RecalculateNormals();
  out.mesh = std::move(mesh);
  return out;
}

// Factors of an unexpected length leave the material's defaults in place, and a texture or image
// index out of range leaves it without a texture; nothing here fails the load.
MaterialPtr ReadMaterial(const tinygltf::Model& m, const tinygltf::Material& src) {
  auto mat = std::make_shared<Material>(src.name);
  const std::vector<double>& c = src.pbrMetallicRoughness.baseColorFactor;
  if (c.size() == 4)
    mat->color = Color(static_cast<float>(c[0]), static_cast<float>(c[1]), static_cast<float>(c[2]),
                       static_cast<float>(c[3]));
  const std::vector<double>& e = src.emissiveFactor;
  if (e.size() == 3)
    mat->emissionColor =
        Color(static_cast<float>(e[0]), static_cast<float>(e[1]), static_cast<float>(e[2]), 1.0f);
  const int tex = src.pbrMetallicRoughness.baseColorTexture.index;
  if (tex >= 0 && static_cast<size_t>(tex) < m.textures.size()) {
    // The lookup goes from the material to a texture and from there to its image. The image's name
    // is preferred, with its uri as the fallback.
    const int image = m.textures[static_cast<size_t>(tex)].source;
    if (image >= 0 && static_cast<size_t>(image) < m.images.size()) {
      const tinygltf::Image& img = m.images[static_cast<size_t>(image)];
      mat->mainTexture = img.name.empty() ? img.uri : img.name;
    }
  }
  if (src.alphaMode == "BLEND") mat->shader = "Transparent";
  // Tested after the blend mode, so a material that is both unlit and blended ends up as Unlit.
  if (src.extensions.count("KHR_materials_unlit")) mat->shader = "Unlit";
  return mat;
}

// Takes the loop flag and the events from the animation's free-form extras. Missing entries are
// fine and leave the clip as it is, but an entry of the wrong type fails the load with the event's
// position in the message.
void ReadEvents(const tinygltf::Value& extras, AnimationClip& clip, const std::string& what) {
  if (!extras.IsObject()) return;
  if (extras.Has("loop")) {
    const tinygltf::Value& loop = extras.Get("loop");
    if (!loop.IsBool()) Fail(what + ": extras.loop must be true or false");
    clip.loop = loop.Get<bool>();
  }
  if (!extras.Has("events")) return;
  const tinygltf::Value& list = extras.Get("events");
  if (!list.IsArray()) Fail(what + ": extras.events must be a list");
  for (size_t i = 0; i < list.ArrayLen(); ++i) {
    const tinygltf::Value& e = list.Get(static_cast<int>(i));
    const std::string ew = what + " event " + std::to_string(i);
    if (!e.IsObject()) Fail(ew + ": must be an object");
    if (!e.Has("time") || !e.Get("time").IsNumber()) Fail(ew + ": needs a number 'time'");
    if (!e.Has("function") || !e.Get("function").IsString())
      Fail(ew + ": needs a string 'function'");
    AnimationEvent ev;
    ev.time = static_cast<float>(e.Get("time").GetNumberAsDouble());
    if (!std::isfinite(ev.time) || ev.time < 0.0f) Fail(ew + ": 'time' must be 0 or more");
    ev.functionName = e.Get("function").Get<std::string>();
    // An event carries a single argument. If several are given, the integer wins over the float
    // and the float over the string; with none, the event keeps its default argument kind.
    if (e.Has("intParameter")) {
      if (!e.Get("intParameter").IsInt()) Fail(ew + ": 'intParameter' must be an integer");
      ev.argument = EventArgument::Int;
      ev.intParameter = e.Get("intParameter").GetNumberAsInt();
    } else if (e.Has("floatParameter")) {
      if (!e.Get("floatParameter").IsNumber()) Fail(ew + ": 'floatParameter' must be a number");
      ev.argument = EventArgument::Float;
      ev.floatParameter = static_cast<float>(e.Get("floatParameter").GetNumberAsDouble());
    } else if (e.Has("stringParameter")) {
      if (!e.Get("stringParameter").IsString()) Fail(ew + ": 'stringParameter' must be a string");
      ev.argument = EventArgument::String;
      ev.stringParameter = e.Get("stringParameter").Get<std::string>();
    }
    clip.events.push_back(std::move(ev));
  }
  // The file may list events in any order; those with equal times keep the order they were listed
  // in.
  std::stable_sort(
      clip.events.begin(), clip.events.end(),
      [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
}

// Channels refer to their targets by node name, so nodeNames must be the list Convert also uses to
// name the model's nodes, generated names included.
AnimationClipPtr ReadClip(const tinygltf::Model& m, size_t index,
                          const std::vector<std::string>& nodeNames) {
  const tinygltf::Animation& src = m.animations[index];
  auto clip = std::make_shared<AnimationClip>();
  clip->name = src.name.empty() ? "Clip" + std::to_string(index) : src.name;
  const std::string what = "animation '" + clip->name + "'";
  for (size_t ci = 0; ci < src.channels.size(); ++ci) {
    const tinygltf::AnimationChannel& c = src.channels[ci];
    const std::string cw = what + " channel " + std::to_string(ci);
    AnimationChannel ch;
    int components = 3;
    if (c.target_path == "translation") {
      ch.property = AnimationChannel::Property::Position;
    } else if (c.target_path == "rotation") {
      ch.property = AnimationChannel::Property::Rotation;
      components = 4;
    } else if (c.target_path == "scale") {
      ch.property = AnimationChannel::Property::Scale;
    } else {
      // Skipping comes before the node and sampler checks, so an ignored channel cannot fail the
      // load through them.
      continue;  // morph weights: nothing here animates them
    }
    if (c.target_node < 0 || static_cast<size_t>(c.target_node) >= nodeNames.size())
      Fail(cw + ": no target node " + std::to_string(c.target_node));
    ch.target = nodeNames[static_cast<size_t>(c.target_node)];
    if (c.sampler < 0 || static_cast<size_t>(c.sampler) >= src.samplers.size())
      Fail(cw + ": no sampler " + std::to_string(c.sampler));
    const tinygltf::AnimationSampler& s = src.samplers[static_cast<size_t>(c.sampler)];
    const std::vector<double> times = ReadAccessor(m, s.input, 1, cw + " times", false);
    // Scaling is allowed because rotations may be stored as normalised integers; key times above
    // are read as they are.
    const std::vector<double> values = ReadAccessor(m, s.output, components, cw + " values", true);
    // Cubic splines store in-tangent, value, out-tangent per key; the values alone play linearly.
    const bool cubic = s.interpolation == "CUBICSPLINE";
    const size_t perKey = cubic ? 3 : 1;
    // Two cubic rotation keys need 2 * 3 * 4 = 24 numbers. This check also keeps the indexing
    // below within the values.
    if (values.size() != times.size() * perKey * static_cast<size_t>(components))
      Fail(cw + ": " + std::to_string(times.size()) + " times for " +
           std::to_string(values.size() / static_cast<size_t>(components)) + " values");
    // Anything but STEP plays linearly, cubic splines included.
    ch.interpolation = s.interpolation == "STEP" ? AnimationChannel::Interpolation::Step
                                                 : AnimationChannel::Interpolation::Linear;
    for (size_t k = 0; k < times.size(); ++k) {
      // Equal neighbouring times are accepted; only a step backwards is refused.
      if (k > 0 && times[k] < times[k - 1]) Fail(cw + ": key times go backwards");
      ch.times.push_back(static_cast<float>(times[k]));
      // The extra 1 skips a cubic key's in-tangent. For key 1 of a cubic rotation the value starts
      // at (1 * 3 + 1) * 4 = 16.
      const double* v = &values[(k * perKey + (cubic ? 1 : 0)) * static_cast<size_t>(components)];
      if (components == 4) {
        const Quaternion q = MirrorRotation(v[0], v[1], v[2], v[3]);
        ch.values.emplace_back(q.x, q.y, q.z, q.w);
      } else if (ch.property == AnimationChannel::Property::Position) {
        const Vector3 p = MirrorPoint(v[0], v[1], v[2]);
        ch.values.emplace_back(p.x, p.y, p.z, 0.0f);
      } else {
        // Scale is copied unmirrored: the factor along X is the same on either side of the mirror,
        // and a sign change would turn the node inside out.
        ch.values.emplace_back(static_cast<float>(v[0]), static_cast<float>(v[1]),
                               static_cast<float>(v[2]), 0.0f);
      }
      // The length grows to the latest key among the channels kept, so channels of different
      // lengths fit in one clip.
      clip->length = std::max(clip->length, static_cast<float>(times[k]));
    }
    clip->channels.push_back(std::move(ch));
  }
  ReadEvents(src.extras, *clip, what);
  return clip;
}

// Reporting success without decoding lets tinygltf accept the image and keep its name and uri,
// which ReadMaterial needs.
bool SkipImage(tinygltf::Image*, const int, std::string*, std::string*, int, int,
               const unsigned char*, int, void*) {
  return true;
}

// The order of the steps matters: nodes come first because skins need their new indices, and
// materials, meshes and skins must all exist before the references between them are checked.
// Problems are thrown as Failure, so a half-built model is never returned.
ModelPtr Convert(const tinygltf::Model& m, const std::filesystem::path& file) {
  auto model = std::make_shared<Model>();
  model->name = file.stem().string();
  model->file = file;

  // Nodes, parents first: depth first from every node that is nobody's child.
  std::vector<int> parentOf(m.nodes.size(), -1);
  for (size_t i = 0; i < m.nodes.size(); ++i)
    for (int c : m.nodes[i].children) {
      if (c < 0 || static_cast<size_t>(c) >= m.nodes.size())
        Fail("node " + std::to_string(i) + ": no child node " + std::to_string(c));
      // Also catches a child listed twice by the same parent. With at most one parent per node,
      // the walk below cannot reach a node twice.
      if (parentOf[static_cast<size_t>(c)] >= 0)
        Fail("node " + std::to_string(c) + " has two parents");
      parentOf[static_cast<size_t>(c)] = static_cast<int>(i);
    }
  // Maps a node's index in the file to its index in the model, which differs whenever the walk
  // visits nodes out of file order. It stays -1 until the node is placed.
  std::vector<int> newIndex(m.nodes.size(), -1);
  std::vector<std::string> names(m.nodes.size());
  for (size_t i = 0; i < m.nodes.size(); ++i)
    names[i] = m.nodes[i].name.empty() ? "Node" + std::to_string(i) : m.nodes[i].name;
  std::vector<int> stack;
  // Pushed from last to first, so the root with the lowest index is popped first.
  for (size_t top = m.nodes.size(); top-- > 0;)
    if (parentOf[top] < 0) stack.push_back(static_cast<int>(top));
  while (!stack.empty()) {
    const int i = stack.back();
    stack.pop_back();
    const tinygltf::Node& n = m.nodes[static_cast<size_t>(i)];
    ModelNode out;
    out.name = names[static_cast<size_t>(i)];
    // A parent is placed before its children are pushed, so its new index is already known and is
    // smaller than the child's.
    out.parent = parentOf[static_cast<size_t>(i)] >= 0
                     ? newIndex[static_cast<size_t>(parentOf[static_cast<size_t>(i)])]
                     : -1;
    // A full matrix is mirrored first and then split into position, rotation and scale. Otherwise
    // the separate parts are used, and a part that is absent keeps the ModelNode default.
    if (n.matrix.size() == 16) {
      const Matrix4x4 mm = MirrorMatrix(n.matrix.data());
      out.position = mm.GetPosition();
      out.rotation = mm.rotation();
      out.scale = mm.lossyScale();
    } else {
      if (n.translation.size() == 3)
        out.position = MirrorPoint(n.translation[0], n.translation[1], n.translation[2]);
      if (n.rotation.size() == 4)
        out.rotation = MirrorRotation(n.rotation[0], n.rotation[1], n.rotation[2], n.rotation[3]);
      if (n.scale.size() == 3)
        out.scale = {static_cast<float>(n.scale[0]), static_cast<float>(n.scale[1]),
                     static_cast<float>(n.scale[2])};
    }
    if (n.mesh >= 0 && static_cast<size_t>(n.mesh) >= m.meshes.size())
      Fail("node '" + out.name + "': no mesh " + std::to_string(n.mesh));
    if (n.skin >= 0 && static_cast<size_t>(n.skin) >= m.skins.size())
      Fail("node '" + out.name + "': no skin " + std::to_string(n.skin));
    out.mesh = n.mesh;
    out.skin = n.skin;
    newIndex[static_cast<size_t>(i)] = static_cast<int>(model->nodes.size());
    model->nodes.push_back(std::move(out));
    // Reversed so that the first child is popped first. If node 0 lists children 2 and 1, the
    // model order is 0, 2, 1 and newIndex[2] is 1.
    for (auto it = n.children.rbegin(); it != n.children.rend(); ++it) stack.push_back(*it);
  }
  // Nodes on a cycle all have a parent, so no root leads to them and they are never placed. If
  // nodes 1 and 2 are each other's child, the count falls short by two.
  if (model->nodes.size() != m.nodes.size()) Fail("the node hierarchy has a cycle");

  for (const tinygltf::Material& mat : m.materials)
    model->materials.push_back(ReadMaterial(m, mat));
  for (size_t i = 0; i < m.meshes.size(); ++i) model->meshes.push_back(ReadMesh(m, i));
  for (ModelMesh& mesh : model->meshes)
    for (int k : mesh.materials)
      if (k >= static_cast<int>(model->materials.size()))
        Fail("mesh '" + mesh.mesh->name() + "': no material " + std::to_string(k));

  for (size_t si = 0; si < m.skins.size(); ++si) {
    const tinygltf::Skin& s = m.skins[si];
    const std::string sw = "skin " + std::to_string(si);
    ModelSkin skin;
    skin.name = s.name;
    for (int j : s.joints) {
      if (j < 0 || static_cast<size_t>(j) >= m.nodes.size())
        Fail(sw + ": no joint node " + std::to_string(j));
      // Joints are translated to model node indices but keep their order, because bone weights and
      // bind matrices refer to them by position in this list.
      skin.joints.push_back(newIndex[static_cast<size_t>(j)]);
    }
    if (s.inverseBindMatrices >= 0) {
      const std::vector<double> d =
          ReadAccessor(m, s.inverseBindMatrices, 16, sw + " inverse bind matrices", false);
      if (d.size() != skin.joints.size() * 16)
        Fail(sw + ": one inverse bind matrix per joint needed");
      for (size_t j = 0; j < skin.joints.size(); ++j)
        skin.inverseBindMatrices.push_back(MirrorMatrix(&d[j * 16]));
    } else {
      // glTF defines a skin without these matrices as having identity ones, which mirroring would
      // leave unchanged.
      skin.inverseBindMatrices.assign(skin.joints.size(), Matrix4x4::identity());
    }
    model->skins.push_back(std::move(skin));
  }
  // A skinned mesh carries its skin's bind poses; a joint index past the skin is refused.
  for (const ModelNode& n : model->nodes) {
    if (n.mesh < 0 || n.skin < 0) continue;
    const ModelSkin& skin = model->skins[static_cast<size_t>(n.skin)];
    Mesh& mesh = *model->meshes[static_cast<size_t>(n.mesh)].mesh;
    for (const BoneWeight& b : mesh.boneWeights())
      for (size_t k = 0; k < 4; ++k)
        if (b.weight[k] > 0.0f &&
            (b.bone[k] < 0 || static_cast<size_t>(b.bone[k]) >= skin.joints.size()))
          Fail("mesh '" + mesh.name() + "': bone " + std::to_string(b.bone[k]) +
               " past its skin's " + std::to_string(skin.joints.size()) + " joints");
    mesh.bindposes(skin.inverseBindMatrices);
  }

  for (size_t i = 0; i < m.animations.size(); ++i) model->clips.push_back(ReadClip(m, i, names));
  return model;
}

}  // namespace

// Returns null and sets *error on failure; on success *error is left untouched. The error pointer
// is written without a test, so it must not be null. Exceptions from parsing and conversion that
// derive from std::exception, as well as Failure, become messages starting with the file's path.
ModelPtr ReadGlb(const std::filesystem::path& file, std::string* error) {
  const std::string where = file.string();
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    *error = where + ": cannot open the file" +
             (std::filesystem::exists(file) ? std::string() : std::string(" (no such file)"));
    return nullptr;
  }
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
  // A binary glTF header is 12 bytes long and starts with this magic. The size is tested first so
  // that memcmp has four bytes to read.
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "glTF", 4) != 0) {
    *error = where + ": not a glTF binary file (no 'glTF' header)";
    return nullptr;
  }
  tinygltf::TinyGLTF loader;
  // Must be set before loading, as the loader calls it for the images it meets while parsing.
  loader.SetImageLoader(&SkipImage, nullptr);
  tinygltf::Model gltf;
  std::string err, warn;
  bool ok = false;
  try {
    ok = loader.LoadBinaryFromMemory(&gltf, &err, &warn, bytes.data(),
                                     static_cast<unsigned int>(bytes.size()),
                                     file.parent_path().string());
  } catch (const std::exception& e) {
    // If the parser throws, ok is still false, so the exception's text is reported by the same
    // branch as an ordinary parse error.
    err = e.what();
  }
  if (!ok) {
    while (!err.empty() && (err.back() == '\n' || err.back() == ' ')) err.pop_back();
    *error = where + ": damaged glTF: " + (err.empty() ? std::string("unreadable") : err);
    return nullptr;
  }
  try {
    return Convert(gltf, file);
  } catch (const Failure& f) {
    *error = where + ": " + f.what;
  } catch (const std::exception& e) {
    *error = where + ": " + e.what();
  }
  return nullptr;
}

}  // namespace sc::detail

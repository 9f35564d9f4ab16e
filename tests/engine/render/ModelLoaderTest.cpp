// glTF binary models: a small hand-made file read back in the engine's space, and files that
// are missing or damaged refused with an error that names them.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/Model.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "tests/support/EngineFixture.h"

namespace sc {
namespace {

// A scratch directory that lives as long as the object and is deleted with all its contents. If it
// can't be made the test is marked failed but keeps running, since a constructor can't use the
// ASSERT macros.
class TempDir {
 public:
  TempDir() {
    // mkdtemp overwrites the trailing XXXXXX in the string's own buffer, so pattern must be
    // writable and is copied into path_ only after the call.
    std::string pattern = (std::filesystem::temp_directory_path() / "sc-models-XXXXXX").string();
    if (!mkdtemp(pattern.data())) ADD_FAILURE() << "mkdtemp failed for " << pattern;
    path_ = pattern;
  }
  ~TempDir() {
    // With an error_code, remove_all reports a filesystem failure there instead of throwing out of
    // the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

void Put(std::vector<unsigned char>& out, const void* data, size_t n) {
  const auto* p = static_cast<const unsigned char*>(data);
  out.insert(out.end(), p, p + n);
}
// Bytes go out in the host's order. glTF is little-endian, so the files built here are right on a
// little-endian host.
void PutU32(std::vector<unsigned char>& out, uint32_t v) { Put(out, &v, 4); }
void PutF(std::vector<unsigned char>& bin, std::initializer_list<float> values) {
  for (float f : values) Put(bin, &f, 4);
}

// Wraps JSON and binary data in a glTF 2 container: a 12-byte header, then two chunks, each led by
// its length and type. Chunks must end on 4-byte boundaries, so JSON is padded with spaces, which
// a parser skips, and binary data with zeros. Both arguments are copies, so the caller's data
// keeps its size.
std::vector<unsigned char> Glb(std::string json, std::vector<unsigned char> bin) {
  while (json.size() % 4) json += ' ';
  while (bin.size() % 4) bin.push_back(0);
  std::vector<unsigned char> out;
  Put(out, "glTF", 4);
  PutU32(out, 2);
  // The total counts the header, two 8-byte chunk headers and the padded contents, so the padding
  // has to come first.
  PutU32(out, static_cast<uint32_t>(12 + 8 + json.size() + 8 + bin.size()));
  PutU32(out, static_cast<uint32_t>(json.size()));
  Put(out, "JSON", 4);
  Put(out, json.data(), json.size());
  PutU32(out, static_cast<uint32_t>(bin.size()));
  // The chunk type is four bytes, the last one zero; the length is passed because the zero would
  // end a C string.
  Put(out, "BIN\0", 4);
  Put(out, bin.data(), bin.size());
  return out;
}

// One triangle skinned to a root and a bone, one material, one clip turning the bone with two
// events. Offsets: positions 0, joints 36, weights 48, indices 96, bind matrices 104, times 232,
// rotations 240.
std::vector<unsigned char> Bin() {
  std::vector<unsigned char> bin;
  PutF(bin, {1, 0, 0, 0, 1, 0, 0, 0, 0});
  // Four joint slots per vertex: vertex 0 uses joint 0, vertex 1 joint 1, and vertex 2 both,
  // matching the half and half weights below.
  const unsigned char joints[12] = {0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0};
  Put(bin, joints, 12);
  PutF(bin, {1, 0, 0, 0, 1, 0, 0, 0, 0.5f, 0.5f, 0, 0});
  // The fourth index is only padding. It brings the matrices to offset 104, while the index view
  // covers just the first 6 bytes.
  const uint16_t idx[4] = {0, 1, 2, 0};
  Put(bin, idx, 8);
  PutF(bin, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
  // Matrices are stored by column, so the translation comes last: (-1, -2, -3) undoes the bone's
  // placement at (1, 2, 3).
  PutF(bin, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -1, -2, -3, 1});
  PutF(bin, {0, 0.5f});
  // Two x, y, z, w quaternions: no turn at time 0, then 90 degrees about Y at 0.5 s, as sin 45 =
  // cos 45 = 0.7071.
  PutF(bin, {0, 0, 0, 1, 0, 0.70710678f, 0, 0.70710678f});
  return bin;
}

// Describes the bytes from Bin(), so its offsets, lengths and counts must change together with
// that function. The later event is listed first so that the test can see the loader sort them.
// The bad-file cases edit this text by exact match, spacing included.
const char* kJson = R"({
 "asset": {"version": "2.0"},
 "scene": 0, "scenes": [{"nodes": [0, 2]}],
 "nodes": [
  {"name": "Root", "children": [1]},
  {"name": "Bone", "translation": [1, 2, 3]},
  {"name": "Skin", "mesh": 0, "skin": 0}],
 "meshes": [{"name": "Tri", "primitives": [{"attributes": {"POSITION": 0, "JOINTS_0": 1,
   "WEIGHTS_0": 2}, "indices": 3, "material": 0}]}],
 "materials": [{"name": "Paint", "pbrMetallicRoughness": {"baseColorFactor": [1, 0, 0, 1]},
   "emissiveFactor": [0, 0, 1]}],
 "skins": [{"joints": [0, 1], "inverseBindMatrices": 4}],
 "animations": [{"name": "Wave",
   "samplers": [{"input": 5, "output": 6, "interpolation": "LINEAR"}],
   "channels": [{"sampler": 0, "target": {"node": 1, "path": "rotation"}}],
   "extras": {"loop": true, "events": [{"time": 0.25, "function": "Power", "intParameter": 1},
     {"time": 0.1, "function": "Step"}]}}],
 "buffers": [{"byteLength": 272}],
 "bufferViews": [
  {"buffer": 0, "byteOffset": 0, "byteLength": 36},
  {"buffer": 0, "byteOffset": 36, "byteLength": 12},
  {"buffer": 0, "byteOffset": 48, "byteLength": 48},
  {"buffer": 0, "byteOffset": 96, "byteLength": 6},
  {"buffer": 0, "byteOffset": 104, "byteLength": 128},
  {"buffer": 0, "byteOffset": 232, "byteLength": 8},
  {"buffer": 0, "byteOffset": 240, "byteLength": 32}],
 "accessors": [
  {"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3"},
  {"bufferView": 1, "componentType": 5121, "count": 3, "type": "VEC4"},
  {"bufferView": 2, "componentType": 5126, "count": 3, "type": "VEC4"},
  {"bufferView": 3, "componentType": 5123, "count": 3, "type": "SCALAR"},
  {"bufferView": 4, "componentType": 5126, "count": 2, "type": "MAT4"},
  {"bufferView": 5, "componentType": 5126, "count": 2, "type": "SCALAR", "min": [0], "max": [0.5]},
  {"bufferView": 6, "componentType": 5126, "count": 2, "type": "VEC4"}]
})";

// Swaps the first match only. Text that isn't found fails the test, so a damaged-file case can't
// quietly run on undamaged JSON after kJson is reworded.
std::string Replace(std::string s, const std::string& from, const std::string& to) {
  const size_t at = s.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) s.replace(at, from.size(), to);
  return s;
}

// The stream closes on return, so the whole file is on disk before the caller loads it.
void Write(const std::filesystem::path& file, const std::vector<unsigned char>& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

class ModelLoaderTest : public test::EngineFixture {
 protected:
  // The models folder is global to the process; a test that points it at its own directory must
  // not leave it there for the next one.
  void TearDown() override {
    Models::folder(folder_);
    EngineFixture::TearDown();
  }
  TempDir dir;

 private:
  // Read while the fixture is constructed, before a test body can change the folder.
  std::filesystem::path folder_ = Models::folder();
};

// Follows one good file through the loader and then through Instantiate. glTF is right-handed and
// the engine mirrors X, which shows up in positions, winding, bind poses and rotations alike.
TEST_F(ModelLoaderTest, ReadsNodesMeshSkinMaterialAndClipIntoTheEnginesSpace) {
  Write(dir / "tri.glb", Glb(kJson, Bin()));
  std::string error;
  ModelPtr model = Models::LoadFile(dir / "tri.glb", &error);
  ASSERT_TRUE(model) << error;
  EXPECT_EQ(model->name, "tri");
  ASSERT_EQ(model->nodes.size(), 3u);
  EXPECT_EQ(model->nodes[0].name, "Root");
  EXPECT_EQ(model->nodes[1].name, "Bone");
  EXPECT_EQ(model->nodes[1].parent, 0);
  EXPECT_EQ(model->nodes[1].position, Vector3(-1, 2, 3));  // X mirrored
  EXPECT_EQ(model->nodes[2].name, "Skin");

  const Mesh& mesh = *model->meshes[0].mesh;
  EXPECT_EQ(mesh.vertices()[0], Vector3(-1, 0, 0));
  // Mirroring one axis reverses the winding, so triangle 0, 1, 2 has to become 0, 2, 1 to face the
  // same way.
  EXPECT_EQ(mesh.GetTriangles(0), (std::vector<int>{0, 2, 1}));  // front faces kept
  ASSERT_EQ(mesh.boneWeights().size(), 3u);
  EXPECT_EQ(mesh.boneWeights()[1].bone[0], 1);
  EXPECT_FLOAT_EQ(mesh.boneWeights()[2].weight[0], 0.5f);
  ASSERT_EQ(mesh.bindposes().size(), 2u);
  // The bind pose is mirrored as well: the file's (-1, -2, -3) becomes (1, -2, -3), still the
  // inverse of the bone now at (-1, 2, 3).
  EXPECT_EQ(mesh.bindposes()[1].GetPosition(), Vector3(1, -2, -3));

  ASSERT_EQ(model->materials.size(), 1u);
  EXPECT_EQ(model->materials[0]->name, "Paint");
  EXPECT_EQ(model->materials[0]->color, Color(1, 0, 0, 1));
  EXPECT_EQ(model->materials[0]->emissionColor, Color(0, 0, 1, 1));
  EXPECT_EQ(model->meshes[0].materials, (std::vector<int>{0}));

  AnimationClipPtr clip = model->FindClip("Wave");
  ASSERT_TRUE(clip);
  EXPECT_FLOAT_EQ(clip->length, 0.5f);
  EXPECT_TRUE(clip->loop);
  ASSERT_EQ(clip->channels.size(), 1u);
  EXPECT_EQ(clip->channels[0].target, "Bone");
  // The second key, at 0.5 s, holds the turned pose.
  const Vector4 q = clip->channels[0].values[1];
  // 90 degrees about glTF's Y is -90 degrees about ours once X is mirrored.
  EXPECT_NEAR(Quaternion::Angle(Quaternion(q.x, q.y, q.z, q.w), Quaternion::Euler(0, -90, 0)), 0.f,
              0.01f);
  ASSERT_EQ(clip->events.size(), 2u);  // in time order
  EXPECT_EQ(clip->events[0].functionName, "Step");
  EXPECT_EQ(clip->events[0].argument, EventArgument::None);
  EXPECT_EQ(clip->events[1].functionName, "Power");
  EXPECT_EQ(clip->events[1].argument, EventArgument::Int);
  EXPECT_EQ(clip->events[1].intParameter, 1);
  EXPECT_FLOAT_EQ(clip->events[1].time, 0.25f);

  // The instance gets a root object named after the model, and the file's scene nodes hang below
  // it, hence the path Root/Bone.
  GameObject* root = model->Instantiate();
  EXPECT_EQ(root->name(), "tri");
  Transform* bone = root->transform()->Find("Root/Bone");
  ASSERT_NE(bone, nullptr);
  auto* skin = root->transform()->Find("Skin")->gameObject()->GetComponent<SkinnedMeshRenderer>();
  ASSERT_NE(skin, nullptr);
  ASSERT_EQ(skin->bones.size(), 2u);
  // The skin's joints must resolve to the transforms of this instance, in the order the skin lists
  // them.
  EXPECT_EQ(skin->bones[1].get(), bone);
  EXPECT_EQ(skin->bindPoseMesh, model->meshes[0].mesh);
  EXPECT_EQ(skin->material(), model->materials[0]);
}

// One file to be refused. The name labels the case and becomes the file name; the reason is a
// piece of text the error must contain.
struct BadFile {
  const char* name;
  std::vector<unsigned char> bytes;  // empty: no file at all
  const char* reason;
};

TEST_F(ModelLoaderTest, MissingOrDamagedFilesAreRefusedNamingTheFile) {
  const std::string json = kJson;
  std::vector<unsigned char> truncated = Glb(kJson, Bin());
  // The header still states the full length, but only half the bytes are there.
  truncated.resize(truncated.size() / 2);
  std::vector<unsigned char> shortBin = Bin();
  // The JSON for this case also says 64 bytes, so buffer and chunk agree and the fault lies in the
  // views: the weights, for one, run from 48 to 96.
  shortBin.resize(64);
  const std::vector<unsigned char> noise(300, 0x5a);
  const BadFile cases[] = {
      {"missing", {}, "no such file"},
      {"noise", noise, "not a glTF binary file"},
      {"truncated", truncated, "damaged glTF"},
      {"bad accessor", Glb(Replace(json, "\"indices\": 3", "\"indices\": 99"), Bin()),
       "accessor out of bounds"},
      {"index past the vertices",
       Glb(json,
           [] {
             auto b = Bin();
             // Byte 96 is the low byte of the first 16-bit index, which turns from 0 into 7 in a
             // mesh of 3 vertices.
             b[96] = 7;
             return b;
           }()),
       "index 7 past its 3 vertices"},
      {"short buffer", Glb(Replace(json, "\"byteLength\": 272", "\"byteLength\": 64"), shortBin),
       "reads past the end of its buffer"},
      {"event without time",
       Glb(Replace(json, "{\"time\": 0.1, \"function\": \"Step\"}", "{\"function\": \"Step\"}"),
           Bin()),
       "animation 'Wave' event 1: needs a number 'time'"},
      {"event with a float for an int",
       Glb(Replace(json, "\"intParameter\": 1", "\"intParameter\": 1.5"), Bin()),
       "'intParameter' must be an integer"},
      {"bone past the skin",
       Glb(json,
           [] {
             auto b = Bin();
             b[40] = 5;  // the second vertex's first joint
             return b;
           }()),
       "bone 5 past its skin's 2 joints"},
  };
  for (const BadFile& c : cases) {
    SCOPED_TRACE(c.name);
    const std::filesystem::path file = dir / (std::string(c.name) + ".glb");
    // The missing case writes nothing, so the loader meets a path that doesn't exist.
    if (!c.bytes.empty()) Write(file, c.bytes);
    std::string error;
    EXPECT_EQ(Models::LoadFile(file, &error), nullptr);
    EXPECT_NE(error.find(file.string()), std::string::npos) << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
}

TEST_F(ModelLoaderTest, LoadByPathLogsTheFileAndRetriesAfterAFailure) {
  Models::folder(dir.path());
  std::vector<std::string> lines;
  const int sink = Log::AddSink([&](LogLevel level, std::string_view text) {
    if (level == LogLevel::Error) lines.emplace_back(text);
  });
  // The folder is still empty, so this fails with one error line. The Models/ prefix isn't part of
  // the path on disk: the file looked for is tri.glb directly in the folder.
  EXPECT_EQ(Models::Load("Models/tri"), nullptr);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find((dir / "tri.glb").string()), std::string::npos) << lines[0];
  Write(dir / "tri.glb", Glb(kJson, Bin()));
  // The same name loads once the file exists, so a failure must not be remembered the way a
  // success is.
  ModelPtr model = Models::Load("Models/tri");
  ASSERT_TRUE(model);
  EXPECT_EQ(Models::Load("Models/tri"), model);  // kept
  EXPECT_NE(Models::Load("tri"), nullptr);       // the folder-relative name works too
  Log::RemoveSink(sink);
}

}  // namespace
}  // namespace sc

// Every committed model loads with what the game relies on: the joints the clips and sockets
// name, the clips the animators play with their lengths and loop flags, the events the bodies'
// gameplay runs on at their times, and the wheel and rotor nodes the vehicles turn. Catalogue
// robots share the robot's skeleton so their parts mix, and each enemy look keeps the nodes
// and clips of the player's shape it stands for.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "content/templates/PlayerTemplates.h"
#include "engine/animation/Animator.h"
#include "engine/assets/Model.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Resources.h"
#include "engine/input/Input.h"
#include "engine/packages/Prefabs.h"
#include "engine/packages/vehicles/VehicleController.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/shapes/PlayerCar.h"
#include "game/shapes/PlayerController.h"
#include "game/shapes/PlayerDino.h"
#include "tests/support/EngineFixture.h"

namespace sc {
namespace {

// One event a clip is expected to carry. The clip check pairs expected and loaded events by index,
// so a row lists them in the order the model stores them, not merely the right set.
struct Event {
  float time;
  const char* function;
  int value;  // -99: no argument
};
// Lengths are compared to within 1e-4, so a clip that is re-exported with another length needs its
// row changed as well. An empty event list is a claim too: the loaded clip must then have no
// events.
struct Clip {
  const char* name;
  float length;
  bool loop;
  std::vector<Event> events;
};
// One row of the table. `grounded` comes last with a default so that rows can leave it out; the
// flyers, the hoverboard and the power orb pass false, which skips the ground check for them.
struct Expected {
  const char* model;
  std::vector<const char*> nodes;  // must exist (joints, meshes, wheels, rotors)
  bool skinned;
  std::vector<Clip> clips;
  bool grounded = true;  // its lowest point is on the ground plane (not a flyer's hull)
};

// Marks an event without an argument. It has to lie outside the arguments the clips really use,
// which are 1, 0 and -1, so neither 0 nor -1 could serve here.
constexpr int kNoArg = -99;

// Only the presence of these names is checked against a model, so their order here doesn't matter.
// The order of the joints inside the skins is compared in the skeleton test below.
const std::vector<const char*> kHumanoidJoints = {
    "Hips",      "Spine",  "Chest",      "Neck",       "Head",      "Shoulder.L", "UpperArm.L",
    "ForeArm.L", "Hand.L", "Shoulder.R", "UpperArm.R", "ForeArm.R", "Hand.R",     "Thigh.L",
    "Shin.L",    "Foot.L", "Thigh.R",    "Shin.R",     "Foot.R"};

// Both lists are taken by value, so the shared constants stay as they are when a row extends them.
// Names that occur twice are kept, which only means the node is looked up twice.
std::vector<const char*> With(std::vector<const char*> a, std::vector<const char*> b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Every boss plays the same clips (lengths differ with the body); the power clips carry the
// powers handler's states: 1 starts, 0 ends, -1 is the boss's mid-point.
std::vector<Clip> BossClips(float idle, float walk, float run, float attack, float death) {
  // Only the five lengths passed in vary; the other lengths and all the event times are common to
  // the three bosses, so changing one here changes what every boss file must contain. Throw shows
  // the mid-point: 1 at 0.2 s, -1 at 0.4 s, 0 at 0.85 s, where the robot's own Throw has just a
  // start at 0.3 s and an end at 0.85 s.
  return {{"Idle", idle, true, {}},
          {"Walk", walk, true, {}},
          {"Run", run, true, {}},
          {"Attack", attack, false, {}},
          {"Kick", 1.f, false, {{0.35f, "KickEvent", 1}, {0.65f, "KickEvent", 0}}},
          {"Throw",
           1.2f,
           false,
           {{0.2f, "ThrowEvent", 1}, {0.4f, "ThrowEvent", -1}, {0.85f, "ThrowEvent", 0}}},
          {"Tornado",
           1.6f,
           false,
           {{0.2f, "TornadoEvent", 1}, {0.8f, "TornadoEvent", -1}, {1.4f, "TornadoEvent", 0}}},
          {"MultiTornado", 1.2f, false, {{0.6f, "MultiTornadoEvent", 1}}},
          {"SpawnJunior", 2.f, false, {}},
          {"Hit", 0.5f, false, {}},
          {"Death", death, false, {}},
          {"Roar", 2.f, false, {}}};
}

const std::vector<const char*> kBossSockets = {"Socket.Grab", "Socket.Kick"};
const std::vector<const char*> kRobotParts = {"Mesh.Head", "Mesh.Torso", "Mesh.Arms", "Mesh.Legs"};
// The names are part of the contract with the vehicle code: the wheel test below finds its wheels
// under the car's body by two of them.
const std::vector<const char*> kWheels = {"Body", "Wheel.FL", "Wheel.FR", "Wheel.RL", "Wheel.RR"};
const std::vector<const char*> kQuadrupedJoints = {
    "Hips",       "Spine",      "Chest",      "Neck",        "Head",        "Tail",
    "Ear.L",      "Ear.R",      "FrontLeg.L", "FrontKnee.L", "FrontFoot.L", "BackLeg.L",
    "BackKnee.L", "BackFoot.L", "FrontLeg.R", "FrontKnee.R", "FrontFoot.R", "BackLeg.R",
    "BackKnee.R", "BackFoot.R", "Mesh.Body"};
const std::vector<Clip> kGaits = {
    {"Idle", 3.f, true, {}}, {"Walk", 1.2f, true, {}}, {"Run", 0.55f, true, {}}};

// The table must hold one row for each .glb file in the models folder, since the first test
// compares the two sets of names. It is built on the first call and lives until the program ends,
// so the returned reference stays valid.
const std::vector<Expected>& Table() {
  static const std::vector<Expected> table = {
      {"robot",
       With(kHumanoidJoints, {"Mesh.Head", "Mesh.Torso", "Mesh.Arms", "Mesh.Legs"}),
       true,
       {{"Idle", 2.f, true, {}},
        {"Walk", 0.8f, true, {}},
        {"Run", 0.55f, true, {}},
        {"Transform", 0.8f, false, {}},
        {"Crouch", 0.4f, false, {}},
        {"Punch", 0.6f, false, {}},
        {"Kick", 1.f, false, {{0.35f, "KickEvent", 1}, {0.65f, "KickEvent", 0}}},
        {"Throw", 1.2f, false, {{0.3f, "ThrowEvent", 1}, {0.85f, "ThrowEvent", 0}}},
        {"Fire", 0.8f, false, {}},
        {"Tornado", 1.6f, false, {{0.2f, "TornadoEvent", 1}, {1.4f, "TornadoEvent", 0}}},
        {"MultiTornado", 1.2f, false, {{0.6f, "MultiTornadoEvent", 1}}},
        {"Victory", 2.4f, false, {}},
        {"Skate", 1.6f, true, {}},
        {"Hit", 0.4f, false, {}},
        {"Death", 1.6f, false, {}}}},
      {"dino",
       {"Hips", "Spine", "Chest", "Neck", "Head", "Jaw", "Tail1", "Tail2", "Tail3", "Tail4",
        "Thigh.L", "Shin.L", "Ankle.L", "Thigh.R", "Shin.R", "Ankle.R", "Arm.L", "Arm.R",
        "Mesh.Body"},
       true,
       {{"Idle", 2.f, true, {}},
        {"Walk", 1.f, true, {{0.f, "Footstep", kNoArg}, {0.5f, "Footstep", kNoArg}}},
        {"Run", 0.6f, true, {{0.f, "Footstep", kNoArg}, {0.3f, "Footstep", kNoArg}}},
        {"Fire", 2.f, false, {{0.2f, "FireEvent", 1}, {1.8f, "FireEvent", 0}}},
        {"Bite", 0.8f, false, {}},
        {"Transform", 1.f, false, {}},
        {"Roar", 1.6f, false, {}},
        {"Hit", 0.4f, false, {}},
        {"Death", 1.8f, false, {}}}},
      {"pedestrian",
       With(kHumanoidJoints, {"Mesh.Body"}),
       true,
       {{"Idle", 2.4f, true, {}}, {"Walk", 1.f, true, {}}, {"Run", 0.6f, true, {}}}},
      {"pedestrian_1",
       With(kHumanoidJoints, {"Mesh.Body"}),
       true,
       {{"Idle", 2.4f, true, {}}, {"Walk", 1.f, true, {}}, {"Run", 0.6f, true, {}}}},
      {"pedestrian_2",
       With(kHumanoidJoints, {"Mesh.Body"}),
       true,
       {{"Idle", 2.4f, true, {}}, {"Walk", 1.f, true, {}}, {"Run", 0.6f, true, {}}}},
      {"deer", kQuadrupedJoints, true, kGaits},
      {"cat",
       kQuadrupedJoints,
       true,
       {{"Idle", 3.f, true, {}}, {"Walk", 0.8f, true, {}}, {"Run", 0.42f, true, {}}}},
      {"dog",
       kQuadrupedJoints,
       true,
       {{"Idle", 3.f, true, {}}, {"Walk", 0.7f, true, {}}, {"Run", 0.4f, true, {}}}},
      {"car", kWheels, false, {}},
      {"truck", kWheels, false, {}},
      {"taxi", kWheels, false, {}},
      {"sedan", kWheels, false, {}},
      {"police", kWheels, false, {}},
      {"van", kWheels, false, {}},
      {"race_car_0", kWheels, false, {}},
      {"race_car_1", kWheels, false, {}},
      {"race_car_2", kWheels, false, {}},
      {"race_car_3", kWheels, false, {}},
      {"flyer", {"Body", "MainRotor", "TailRotor"}, false, {}, false},
      {"robot_0", With(kHumanoidJoints, kRobotParts), true, {}},
      {"robot_1", With(kHumanoidJoints, kRobotParts), true, {}},
      {"robot_2", With(kHumanoidJoints, kRobotParts), true, {}},
      {"robot_3", With(kHumanoidJoints, kRobotParts), true, {}},
      // The enemies' clips are checked against the player's shapes below.
      {"enemy_robot", With(kHumanoidJoints, kRobotParts), true, {}},
      {"enemy_dino", {"Head", "Jaw", "Tail4", "Mesh.Body", "Mesh.Throat"}, true, {}},
      {"junior", With(kHumanoidJoints, kRobotParts), true, {}},
      {"hoverboard", {"Board"}, false, {}, false},
      {"rock", {"Rock"}, false, {}},
      {"power_orb", {"Orb"}, false, {}, false},
      {"enemy_car", kWheels, false, {}},
      {"enemy_truck", kWheels, false, {}},
      {"enemy_flyer", {"Body", "MainRotor", "TailRotor"}, false, {}, false},
      {"boss_brute",
       With(With(kHumanoidJoints, {"Mesh.Head", "Mesh.Torso", "Mesh.Arms", "Mesh.Legs"}),
            kBossSockets),
       true, BossClips(2.4f, 1.1f, 0.75f, 1.2f, 2.f)},
      {"boss_spider",
       With({"Body", "Abdomen", "Head", "Fang.L", "Fang.R", "Hip.L1", "Knee.L1", "Foot.L1",
             "Hip.R4", "Knee.R4", "Foot.R4", "Mesh.Body", "Mesh.Eyes"},
            kBossSockets),
       true, BossClips(2.f, 1.f, 0.6f, 1.f, 2.f)},
      {"boss_wyvern",
       With({"Hips",   "Spine",     "Chest",      "Neck1",     "Neck2",      "Head",       "Jaw",
             "Wing.L", "WingArm.L", "WingHand.L", "Wing.R",    "WingArm.R",  "WingHand.R", "Tail1",
             "Tail4",  "Thigh.L",   "Foot.R",     "Mesh.Body", "Mesh.Wings", "Mesh.Eyes"},
            kBossSockets),
       true, BossClips(2.4f, 1.2f, 0.7f, 1.f, 2.2f)},
  };
  return table;
}

class ModelsTest : public test::EngineFixture {};

TEST_F(ModelsTest, EveryCommittedModelHasTheNodesClipsAndEventsTheGameUses) {
  // Names are compared without folder or extension, so "robot.glb" gives "robot". The comparison
  // works both ways: a new file without a row fails, and so does a row whose file is gone.
  std::set<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(Models::folder()))
    if (entry.path().extension() == ".glb") files.insert(entry.path().stem().string());
  std::set<std::string> listed;
  for (const Expected& e : Table()) listed.insert(e.model);
  EXPECT_EQ(files, listed) << "every model in " << Models::folder() << " is checked here";

  for (const Expected& e : Table()) {
    SCOPED_TRACE(e.model);
    ModelPtr model = Models::Load(std::string("Models/") + e.model);
    // The checks below dereference the model, so a failed load has to stop the test here. That
    // also leaves the rows after it unchecked.
    ASSERT_TRUE(model);
    for (const char* node : e.nodes) EXPECT_GE(model->FindNode(node), 0) << node;
    // A skinned model has exactly one skin, which lets the code below use index 0 throughout; a
    // rigid model has none.
    EXPECT_EQ(model->skins.size(), e.skinned ? 1u : 0u);
    if (e.skinned) {
      const ModelSkin& skin = model->skins[0];
      // The matrices are matched to the joints by index, so a missing one would leave a joint
      // without its bind pose.
      EXPECT_EQ(skin.inverseBindMatrices.size(), skin.joints.size());
      for (const ModelNode& n : model->nodes)
        if (n.mesh >= 0) {
          // Each mesh node has to be bound to that one skin; a node left unbound would not follow
          // the joints.
          EXPECT_EQ(n.skin, 0) << n.name;
          const Mesh& mesh = *model->meshes[static_cast<size_t>(n.mesh)].mesh;
          EXPECT_EQ(mesh.boneWeights().size(), mesh.vertices().size()) << n.name;
          // Every influence names a joint of the skin (a stray index skins to garbage).
          int stray = 0;
          // Bone numbers index the skin's joint list, not the model's nodes: with 19 joints the
          // valid ones are 0 to 18. Slots with zero weight have no influence, so whatever index
          // they hold is ignored.
          for (const BoneWeight& w : mesh.boneWeights())
            for (size_t k = 0; k < 4; ++k)
              if (w.weight[k] > 0 &&
                  (w.bone[k] < 0 || w.bone[k] >= static_cast<int>(skin.joints.size())))
                ++stray;
          EXPECT_EQ(stray, 0) << n.name;
        }
    }
    // Standing models rest on the ground: their lowest point (in the bind pose, node offsets
    // added) is within a few centimetres of y = 0.
    float low = 1e9f;
    for (size_t i = 0; i < model->nodes.size(); ++i) {
      const ModelNode& n = model->nodes[i];
      if (n.mesh < 0) continue;
      float y = 0;
      // A rigid mesh's vertices are relative to its node, so the heights of the node and all its
      // parents are added up to the root. A wheel centred 0.4 up whose lowest vertex is at -0.4
      // comes out at 0. Only positions are summed, so this relies on parents that are neither
      // rotated nor scaled. Skinned vertices are taken as they are, with y left at 0.
      if (n.skin < 0)
        for (int k = static_cast<int>(i); k >= 0; k = model->nodes[static_cast<size_t>(k)].parent)
          y += model->nodes[static_cast<size_t>(k)].position.y;
      for (const Vector3& v : model->meshes[static_cast<size_t>(n.mesh)].mesh->vertices())
        low = std::min(low, v.y + y);
    }
    // The tolerance works in both directions, so a model that floats fails just like one that
    // sinks. A model without any mesh fails too, because `low` is still 1e9.
    if (e.grounded) {
      EXPECT_NEAR(low, 0.f, 0.05f);
    }
    // The look of the models is in their vertex colours, so a mesh that lost them in an export
    // would pass every other check here and still be drawn wrong.
    for (const ModelMesh& m : model->meshes) {
      EXPECT_GT(m.mesh->vertexCount(), 0);
      EXPECT_EQ(m.mesh->normals().size(), m.mesh->vertices().size());
      EXPECT_EQ(m.mesh->colors().size(), m.mesh->vertices().size());
    }
    // The enemies' and the minion's clips are the player shapes' (checked below).
    const std::string name = e.model;
    // Searching backwards from position 0 can only match at the very start, so this is a prefix
    // test. The skipped rows list no clips, and comparing their count with the real one would
    // fail.
    if (name.rfind("enemy_", 0) != 0 && name != "junior") {
      // Comparing the count as well as looking up each name makes an extra, unlisted clip a
      // failure too.
      EXPECT_EQ(model->clips.size(), e.clips.size());
    }
    for (const Clip& c : e.clips) {
      SCOPED_TRACE(c.name);
      AnimationClipPtr clip = model->FindClip(c.name);
      ASSERT_TRUE(clip);
      EXPECT_NEAR(clip->length, c.length, 1e-4f);
      EXPECT_EQ(clip->loop, c.loop);
      // Channels find what they move by node name, so a joint renamed in the model but not in its
      // clips shows up here.
      for (const AnimationChannel& ch : clip->channels)
        EXPECT_GE(model->FindNode(ch.target), 0) << ch.target;
      // An event may fall on the clip's last instant but not after it, where playback would not
      // reach it.
      for (const AnimationEvent& ev : clip->events) EXPECT_LE(ev.time, clip->length);
      // The sizes must agree before the loop below indexes both lists with the same i.
      ASSERT_EQ(clip->events.size(), c.events.size());
      for (size_t i = 0; i < c.events.size(); ++i) {
        const AnimationEvent& got = clip->events[i];
        EXPECT_NEAR(got.time, c.events[i].time, 1e-4f);
        EXPECT_EQ(got.functionName, c.events[i].function);
        // The kind of argument is checked as well as its value, so an event that carries an
        // explicit 0 is not mistaken for one that carries nothing.
        if (c.events[i].value == kNoArg) {
          EXPECT_EQ(got.argument, EventArgument::None);
        } else {
          EXPECT_EQ(got.argument, EventArgument::Int);
          EXPECT_EQ(got.intParameter, c.events[i].value);
        }
      }
    }
  }
}

// A part of one catalogue robot is worn on another's skeleton as it is: the bone indices of
// every part file mean the same joints, bound at the same places, as in robot.glb, whose clips
// play on all of them.
TEST_F(ModelsTest, CatalogueRobotPartsFitTheRobotSkeleton) {
  ModelPtr robot = Models::Load("Models/robot");
  ASSERT_TRUE(robot && robot->skins.size() == 1);
  const ModelSkin& base = robot->skins[0];
  // The names are listed in the skin's own order, because bone weights refer to joints by their
  // position in that list. Comparing the vectors therefore catches two swapped joints, which
  // comparing sets would miss.
  auto jointNames = [](const Model& m) {
    std::vector<std::string> out;
    for (int j : m.skins[0].joints) out.push_back(m.nodes[static_cast<size_t>(j)].name);
    return out;
  };
  // The brute boss keeps the joint names and order too (so the robot's power clips fit it),
  // on a bigger frame: its bind places differ.
  const struct {
    const char* name;
    // False skips only the comparison of the bind matrices; the joint names, their order and the
    // part nodes are still checked. The junior is exempt along with the brute.
    bool samePlaces;
  } cases[] = {{"robot_0", true},     {"robot_1", true},     {"robot_2", true}, {"robot_3", true},
               {"enemy_robot", true}, {"boss_brute", false}, {"junior", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ModelPtr m = Models::Load(std::string("Models/") + c.name);
    ASSERT_TRUE(m && m->skins.size() == 1);
    EXPECT_EQ(jointNames(*m), jointNames(*robot));
    if (c.samePlaces) {
      // Equal sizes first, since the loop indexes both lists by the robot's count.
      ASSERT_EQ(m->skins[0].inverseBindMatrices.size(), base.inverseBindMatrices.size());
      for (size_t i = 0; i < base.inverseBindMatrices.size(); ++i)
        for (int k = 0; k < 16; ++k)
          EXPECT_NEAR(m->skins[0].inverseBindMatrices[i].m[k], base.inverseBindMatrices[i].m[k],
                      1e-5f)
              << "joint " << i;
    }
    for (const char* part : kRobotParts) {
      const int node = m->FindNode(part);
      ASSERT_GE(node, 0) << part;
      EXPECT_EQ(m->nodes[static_cast<size_t>(node)].skin, 0) << part;
    }
    // The prefix picks robot_0 to robot_3 and not enemy_robot, where the text stands later in the
    // name. The catalogue files must bring no clips of their own, as they play the robot's.
    if (std::string(c.name).rfind("robot_", 0) == 0) {
      EXPECT_TRUE(m->clips.empty());
    }
  }
}

// An enemy (and the bosses' minion, a walking enemy) is driven by the same animator states and
// wheel or rotor code as the player's shape, so its look has the same nodes and clips (names,
// lengths, loops and events).
TEST_F(ModelsTest, EnemyLooksKeepTheirShapesNodesAndClips) {
  // The enemy or minion comes first, then the player's shape it is measured against. The first
  // test skips the clip count for these enemy files, so their clips are covered only here.
  const std::pair<const char*, const char*> pairs[] = {
      {"enemy_robot", "robot"}, {"junior", "robot"},      {"enemy_dino", "dino"},
      {"enemy_car", "car"},     {"enemy_truck", "truck"}, {"enemy_flyer", "flyer"}};
  for (const auto& [enemyName, playerName] : pairs) {
    SCOPED_TRACE(enemyName);
    ModelPtr enemy = Models::Load(std::string("Models/") + enemyName);
    ModelPtr player = Models::Load(std::string("Models/") + playerName);
    ASSERT_TRUE(enemy && player);
    // Sets make the order of the nodes irrelevant: only the names have to agree. An extra node on
    // either side fails.
    std::set<std::string> a, b;
    for (const ModelNode& n : enemy->nodes) a.insert(n.name);
    for (const ModelNode& n : player->nodes) b.insert(n.name);
    EXPECT_EQ(a, b);
    // With equal counts, finding each of the player's clips by name below also shows that the
    // enemy has no clip beyond them.
    ASSERT_EQ(enemy->clips.size(), player->clips.size());
    for (const AnimationClipPtr& want : player->clips) {
      SCOPED_TRACE(want->name);
      AnimationClipPtr got = enemy->FindClip(want->name);
      ASSERT_TRUE(got);
      EXPECT_NEAR(got->length, want->length, 1e-4f);
      EXPECT_EQ(got->loop, want->loop);
      ASSERT_EQ(got->events.size(), want->events.size());
      for (size_t i = 0; i < want->events.size(); ++i) {
        EXPECT_NEAR(got->events[i].time, want->events[i].time, 1e-4f);
        EXPECT_EQ(got->events[i].functionName, want->events[i].functionName);
        EXPECT_EQ(got->events[i].intParameter, want->events[i].intParameter);
      }
    }
  }
}

TEST_F(ModelsTest, PlayerBodiesWearTheirModels) {
  // The templates have to be registered before one can be loaded by its path, and the player scene
  // is built before the controller is instantiated into it.
  content::RegisterPlayerTemplates();
  content::BuildPlayerScene();
  GameObject* root = Instantiate(Resources::LoadTemplate("Player/Controllers/0"));
  auto* controller = root->GetComponent<PlayerController>();
  ASSERT_EQ(controller->Shapes.size(), 5u);
  for (const Ref<Transformer>& body : controller->Shapes) {
    SCOPED_TRACE(body->gameObject()->name());
    // The robot and the dinosaur are deformed by joints, while the other shapes are rigid meshes
    // on moving nodes, so each kind is looked for under its own renderer type.
    const bool skinned = body->shape() == ShapeID::Robot || body->shape() == ShapeID::Dino;
    if (skinned)
      EXPECT_FALSE(body->GetComponentsInChildren<SkinnedMeshRenderer>(true).empty());
    else
      EXPECT_FALSE(body->GetComponentsInChildren<MeshRenderer>(true).empty());
  }
  // The dinosaur breathes fire from its head, and its fire clip keeps the gameplay's timing.
  controller->TransformTo(ShapeID::Dino, Vector3::zero(), Vector3::zero());
  // The change of shape takes time. Until it is over the active body need not be the dinosaur, and
  // the cast below would give null.
  Seconds(1.5);
  auto* dino = dynamic_cast<PlayerDino*>(PlayerController::active());
  ASSERT_NE(dino, nullptr);
  EXPECT_EQ(dino->firePoint->parent()->name(), "Head");
  Animator* anim = dino->GetComponent<Animator>();
  anim->SetTrigger("Fire");
  Frames(1);
  EXPECT_TRUE(anim->IsInState("Fire"));
  // With the frame above, playback is now a little past 0.3 s, which is after the start event and
  // well before the end event.
  Seconds(0.3);
  EXPECT_TRUE(dino->fire);  // FireEvent(1) at 0.2 s
  // This brings it to just over 1.9 s, past the end event but still inside the 2 s clip, so it is
  // the event that is seen to stop the fire and not the end of the clip.
  Seconds(1.6);
  EXPECT_FALSE(dino->fire);  // FireEvent(0) at 1.8 s
}

TEST_F(ModelsTest, CarWheelsRollWithItsSpeedAndTheFrontPairSteers) {
  content::RegisterPlayerTemplates();
  content::BuildPlayerScene();
  // The block is 1 high and centred at -0.5, so its top is at y = 0, where the car is placed. It
  // is wide enough for the car to drive and turn on for the whole test.
  PackagePrefabs::CreateBlock("Ground", Vector3(0, -0.5f, 0), Vector3(400, 1, 400));
  GameObject* root = Instantiate(Resources::LoadTemplate("Player/Controllers/0"));
  auto* controller = root->GetComponent<PlayerController>();
  controller->TransformTo(ShapeID::Car, Vector3::zero(), Vector3::zero());
  Frames(2);
  auto* car = dynamic_cast<PlayerCar*>(PlayerController::active());
  ASSERT_NE(car, nullptr);
  // One wheel from each axle, and from opposite sides. The model's nodes sit under a child named
  // "car", hence the path.
  Transform* front = car->transform()->Find("car/Wheel.FL");
  Transform* rear = car->transform()->Find("car/Wheel.RR");
  ASSERT_TRUE(front && rear);
  for (const char* axis : {"Vertical", "Horizontal"}) Input::RegisterAxis(axis);
  // The test presses the axes as an input source of its own, so that it can let go of them
  // together at the end.
  const int source = Input::NewSourceId();
  Input::SetAxisValue(source, "Vertical", 1.f);
  Input::SetAxisValue(source, "Horizontal", 1.f);
  Seconds(1.5);
  VehicleController* vc = car->car;
  // Without real speed and steering the checks below would prove little: at a steering angle of 0,
  // a front wheel that never steers would pass.
  ASSERT_GT(vc->forwardSpeed(), 1.f);
  ASSERT_GT(vc->steerAngle(), 1.f);
  // The rear wheel turns about its axle only, and has turned.
  const Quaternion r = rear->localRotation();
  // The axle is the local x axis, and a turn about x leaves the x axis where it was. Any steering
  // or wobble would move it.
  EXPECT_LT(Vector3::Distance(r * Vector3::right(), Vector3::right()), 1e-3f);
  EXPECT_GT(Quaternion::Angle(r, Quaternion::identity()), 1.f);
  // The front wheel's axle points where the car steers.
  const Vector3 axle = front->localRotation() * Vector3::right();
  // Rolling about the axle doesn't move the axle, so what is left in this vector is the steering
  // alone. At 30 degrees its x is cos 30, about 0.87, however far the wheel has rolled.
  EXPECT_LT(Vector3::Distance(axle, Quaternion::Euler(0, vc->steerAngle(), 0) * Vector3::right()),
            1e-3f);
  // Releasing the source keeps the held throttle and steering from reaching whatever runs next.
  Input::ReleaseSource(source);
}

}  // namespace
}  // namespace sc

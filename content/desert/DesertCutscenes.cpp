/*
 * Builds the desert opening as three timelines played over one shared cast: a robot, a tinted
 * giant and four loose robot parts. The helpers at the top place points on the terrain, load
 * actors, and make cameras and signals; BuildOpening then fills each timeline with camera cuts,
 * activations, animations, movement keys, captions and signals to the CutsceneManager. The
 * timelines depend on each other through common points such as the stop and the strike, so where
 * one leaves an actor the next picks it up. Times are seconds from the start of each timeline.
 */
#include "content/desert/DesertCutscenes.h"

#include <cmath>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "content/desert/DesertWorld.h"
#include "content/ui/OpeningScreens.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/PlayableDirector.h"
#include "engine/assets/Model.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/VirtualCamera.h"
#include "game/combat/CutsceneActor.h"
#include "game/combat/CutsceneManager.h"

namespace sc::content::desert {
namespace {

// The incoming height is thrown away and replaced by the terrain height plus `lift`, so callers
// may do arithmetic on x and z without caring about y.
Vector3 Ground(Vector3 p, float lift = 0.f) {
  p.y = GroundHeight(p.x, p.z) + lift;
  return p;
}

// Euler angles for a transform key that must face `to`. The two points must differ, or there is no
// direction to look along.
Vector3 Look(const Vector3& from, const Vector3& to) {
  return Quaternion::LookRotation(to - from).eulerAngles();
}

// Heading in degrees with height ignored: 0 faces +z and 90 faces +x, which is why x comes first
// in atan2. Used for actors, which must stay upright when the target is higher or lower.
float Yaw(const Vector3& from, const Vector3& to) {
  return std::atan2(to.x - from.x, to.z - from.z) * Mathf::Rad2Deg;
}

// Depth-first search that tests `t` itself before its children and returns the first match, or
// null when no name fits. `t` must not be null.
Transform* FindDeep(Transform* t, const std::string& name) {
  if (t->gameObject()->name() == name) return t;
  for (int i = 0; i < t->childCount(); ++i)
    if (Transform* found = FindDeep(t->GetChild(i), name)) return found;
  return nullptr;
}

// A state per clip the model has (a still state of `length` without the model or the clip).
std::shared_ptr<AnimatorController> Animations(const Model* model,
                                               std::initializer_list<const char*> clips) {
  auto ctl = std::make_shared<AnimatorController>();
  for (const char* name : clips) {
    AnimationClipPtr clip = model ? model->FindClip(name) : nullptr;
    // Only these three names repeat. Transform, Kick, Fire and Bite play once, so the timelines
    // follow them with another state.
    const bool loop =
        std::string(name) == "Idle" || std::string(name) == "Walk" || std::string(name) == "Run";
    // A missing clip still gets a state under the same name, one second long, so the animation
    // names used by the timelines stay valid without the model.
    AnimatorState& s = clip ? ctl->AddClipState(name, clip) : ctl->AddState(name, 1.f, loop);
    s.loop = loop;
  }
  return ctl;
}

// Gives every renderer below `obj` its own material copies, so other users of the same model keep
// their colours. `amount` runs from 0 (unchanged) to 1 (fully `toward`): at 0.92 a white
// red-channel of 1.0 moves toward 0.5 and ends at 0.54.
void Tint(GameObject* obj, const Color& toward, float amount, const Color& glow) {
  for (Renderer* r : obj->GetComponentsInChildren<Renderer>(true)) {
    std::vector<MaterialPtr> tinted;
    for (const MaterialPtr& m : r->sharedMaterials) {
      // An empty slot gets a fresh material rather than being dropped, which keeps the number and
      // order of slots the same.
      auto copy = std::make_shared<Material>(m ? *m : Material("Actor"));
      copy->color = Color::Lerp(copy->color, toward, amount);
      // The blend above also mixes alpha, so it is set back to opaque.
      copy->color.a = 1.f;
      copy->emissionColor = glow;
      copy->smoothness = 0.35f;
      tinted.push_back(std::move(copy));
    }
    r->sharedMaterials = std::move(tinted);
  }
}

// `root` is what the timelines move and switch on or off; the model hangs below it. Both pointers
// are set by MakeActor even when the model fails to load.
struct Actor {
  GameObject* root = nullptr;
  Animator* anim = nullptr;
};

Actor MakeActor(Transform* parent, const char* name, const char* modelPath, float scale,
                std::initializer_list<const char*> clips) {
  Actor a;
  a.root = GameObject::Create(name, parent);
  ModelPtr model = Models::Load(modelPath);
  Transform* body = model ? model->Instantiate(a.root->transform())->transform() : nullptr;
  // Only the model is scaled, not the root. Anything else hung under the root must therefore
  // multiply its own offsets by the scale, as the giant's head marker does.
  if (body) body->localScale(Vector3(scale, scale, scale));
  a.root->AddComponent<CutsceneActor>();
  a.anim = a.root->AddComponent<Animator>();
  a.anim->controller = Animations(model.get(), clips);
  // The Animator sits on the root while the skeleton is in the model below, so it has to be told
  // where to start.
  if (body) a.anim->avatarRoot = body;
  return a;
}

// One part of the robot as a loose piece: a copy of the model showing only that part, hung
// under a pivot at the part's middle so that it tumbles about itself.
GameObject* RobotPiece(Transform* parent, const char* part, const Vector3& centre) {
  GameObject* pivot = GameObject::Create(std::string("Piece.") + part, parent);
  ModelPtr model = Models::Load("Models/robot");
  // Without the model the bare pivot is returned, so the caller can still place it and key it.
  if (!model) return pivot;
  Transform* copy = model->Instantiate(pivot->transform())->transform();
  // Moves the copy back by the part's middle, so that the middle lies on the pivot. For the head,
  // at 1.87, the copy hangs 1.87 below; a pivot placed at stop + 1.87 puts the part where it sat
  // on the standing robot.
  copy->localPosition(centre * -1.f);
  // Shows the mesh whose name is "Mesh." plus `part` and hides the other three. `part` must be one
  // of these four names, or nothing of the body stays visible.
  for (const char* other : {"Mesh.Head", "Mesh.Torso", "Mesh.Arms", "Mesh.Legs"})
    if (Transform* t = FindDeep(copy, other))
      t->gameObject()->SetActive(std::string(other) == std::string("Mesh.") + part);
  return pivot;
}

// With a `lookAt` target the aim is left to that target, so keys for such a camera carry zero
// angles. Without one the caller must set the rotation.
VirtualCamera* Shot(Transform* parent, const char* name, float fov, Transform* lookAt = nullptr) {
  GameObject* go = GameObject::Create(name, parent);
  auto* cam = go->AddComponent<VirtualCamera>();
  cam->fieldOfView = fov;
  if (lookAt) cam->lookAt = lookAt;
  // Only the timeline shows it.
  cam->enabled(false);
  return cam;
}

// A fixed shot: placed once, aimed at `at`.
VirtualCamera* FixedShot(Transform* parent, const char* name, float fov, const Vector3& from,
                         const Vector3& at) {
  VirtualCamera* cam = Shot(parent, name, fov);
  cam->transform()->position(from);
  cam->transform()->rotation(Quaternion::LookRotation(at - from));
  return cam;
}

// A moving shot: from `a` to `b` over [t0, t1], aimed at `lookA` then `lookB`.
VirtualCamera* MovingShot(TimelineAsset& tl, Transform* parent, const char* name, float fov,
                          float t0, float t1, const Vector3& a, const Vector3& lookA,
                          const Vector3& b, const Vector3& lookB) {
  VirtualCamera* cam = Shot(parent, name, fov);
  cam->transform()->position(a);
  // The track belongs to the timeline passed in, so t0 and t1 are on its clock and should match
  // the camera clip that shows this shot.
  TransformTrack& track = tl.AddTransformTrack(cam->transform());
  track.ease = false;
  track.AddKey(t0, a, Look(a, lookA));
  track.AddKey(t1, b, Look(b, lookB));
  return cam;
}

// The tracks are added to this director's own asset afterwards, so callers must hold it by
// reference; a copy would leave the director empty.
PlayableDirector* Timeline(Transform* parent, const char* name, float duration) {
  GameObject* go = GameObject::Create(name, parent);
  auto* d = go->AddComponent<PlayableDirector>();
  d->playableAsset.name = name;
  d->playableAsset.duration = duration;
  d->extrapolationMode = DirectorWrapMode::None;
  return d;
}

// The type of `value` picks the overload and with it the argument the method receives. Floats need
// their f suffix: a plain 0.5 is a double and would be ambiguous between int and float. The method
// is named by a string, so a misspelling is not caught when compiling.
void Signal(TimelineAsset& tl, float t, GameObject* manager, const char* method, int value) {
  TimelineSignal& s = tl.AddSignal(t, manager, method);
  s.argument = TimelineSignal::Argument::Int;
  s.intParameter = value;
}
void Signal(TimelineAsset& tl, float t, GameObject* manager, const char* method, float value) {
  TimelineSignal& s = tl.AddSignal(t, manager, method);
  s.argument = TimelineSignal::Argument::Float;
  s.floatParameter = value;
}
void Signal(TimelineAsset& tl, float t, GameObject* manager, const char* method,
            const char* value) {
  TimelineSignal& s = tl.AddSignal(t, manager, method);
  s.argument = TimelineSignal::Argument::String;
  s.stringParameter = value;
}

}  // namespace

// Creates everything under one "Opening" object and returns its manager. Actors and cameras are
// children of that object, not of a timeline, so switching one timeline off leaves them available
// to the next.
CutsceneManager* BuildOpening(const DesertInfo& world, const DesertScreen& screen) {
  GameObject* opening = GameObject::Create("Opening");
  Transform* root = opening->transform();
  auto* manager = opening->AddComponent<CutsceneManager>();
  manager->btn_Skip = screen.skip;
  manager->txt_Caption = screen.caption;
  manager->grp_Caption = screen.captionGroup;
  manager->pnl_Paused = screen.paused;
  // Late afternoon; the dust the Master raises; dusk.
  manager->skies = {
      {Color(0.30f, 0.42f, 0.66f), Color(0.98f, 0.72f, 0.46f), Color(0.62f, 0.44f, 0.30f),
       Color(0.93f, 0.72f, 0.52f), Color(0.62f, 0.52f, 0.46f), 90.f, 1900.f},
      {Color(0.42f, 0.30f, 0.30f), Color(0.88f, 0.52f, 0.32f), Color(0.50f, 0.32f, 0.22f),
       Color(0.82f, 0.55f, 0.38f), Color(0.60f, 0.45f, 0.38f), 60.f, 1500.f},
      {Color(0.16f, 0.16f, 0.34f), Color(0.92f, 0.50f, 0.36f), Color(0.36f, 0.24f, 0.22f),
       Color(0.70f, 0.46f, 0.42f), Color(0.46f, 0.40f, 0.46f), 80.f, 1700.f}};

  const Vector3 road = world.crashSite;
  const Vector3 wreck = world.wreck;
  const Vector3 start = Ground(wreck + Vector3(-6.f, 0, -5.f));
  const Vector3 stop = Ground(road);
  const Vector3 foot = world.mesaFoot;
  // Flattened before normalizing, so distances multiplied by it are measured along the ground. The
  // stop and the mesa foot must not share the same x and z.
  const Vector3 toFoot = Vector3(foot.x - stop.x, 0, foot.z - stop.z).normalized();
  // Where the charge ends in the second timeline and the blow falls in the third, 8.5 units from
  // the robot. Both read this one value, so moving it keeps them joined.
  const Vector3 strike = Ground(stop + toFoot * 8.5f);
  const Vector3 toCity = Vector3(world.city.x - stop.x, 0, world.city.z - stop.z).normalized();
  const Vector3 away = Ground(stop + toCity * 60.f + Vector3(-9.f, 0, 0));

  // ---- the actors ----
  Actor robot =
      MakeActor(root, "PlayerRobot", "Models/robot", 1.f, {"Idle", "Walk", "Transform", "Kick"});
  robot.root->transform()->position(start);
  robot.root->transform()->rotation(Quaternion::Euler(0, Yaw(start, stop), 0));
  // An empty marker for the waking shot to aim at; aiming at the root would point the camera at
  // the feet.
  GameObject* robotHead = GameObject::Create("Head", robot.root->transform());
  robotHead->transform()->localPosition(Vector3(0, 1.7f, 0));

  constexpr float kMasterScale = 3.6f;
  Actor master = MakeActor(root, "KickMaster", "Models/dino", kMasterScale,
                           {"Idle", "Walk", "Run", "Fire", "Bite"});
  // Scorched black and blood red, with an ember glow: nothing like the player's bodies.
  Tint(master.root, Color(0.5f, 0.06f, 0.04f), 0.92f, Color(0.2f, 0.03f, 0.0f));
  master.root->transform()->position(world.mesaRim);
  master.root->transform()->rotation(Quaternion::Euler(0, Yaw(foot, stop), 0));
  // Hidden until the second timeline activates him at 3.5 seconds.
  master.root->SetActive(false);
  GameObject* masterHead = GameObject::Create("Head", master.root->transform());
  // Offsets are scaled by hand because the root is not: 2.1 x 3.6 = 7.56 up and 1.2 x 3.6 = 4.32
  // forward.
  masterHead->transform()->localPosition(Vector3(0, 2.1f * kMasterScale, 1.2f * kMasterScale));

  // `centre` is the part's middle relative to the robot's feet. `land` is a world position whose
  // height is replaced later, and `landEuler` is the pose it comes to rest in.
  struct PieceSpot {
    const char* part;
    Vector3 centre, land, landEuler;
  };
  // The ground direction at right angles to `toFoot`, also of length 1: facing +z it gives +x, the
  // right-hand side. Cameras and landing spots are laid out with this pair.
  const Vector3 side = Vector3(toFoot.z, 0, -toFoot.x);
  const PieceSpot pieces[] = {
      {"Head", {0, 1.87f, 0}, stop + side * 3.2f - toFoot * 4.f, {0, 40, 84}},
      {"Torso", {0, 1.3f, 0}, stop - toFoot * 3.0f - side * 1.2f, {78, 20, 0}},
      {"Arms", {0, 1.3f, 0}, stop + side * 1.4f - toFoot * 6.5f, {0, 130, 90}},
      {"Legs", {0, 0.55f, 0}, stop - side * 3.4f - toFoot * 1.8f, {0, -60, 86}}};
  // Filled in the same order as `pieces`; the third timeline pairs the two by index.
  std::vector<GameObject*> pieceObjects;
  for (const PieceSpot& p : pieces) {
    GameObject* piece = RobotPiece(root, p.part, p.centre);
    piece->transform()->position(stop + p.centre);
    piece->SetActive(false);
    pieceObjects.push_back(piece);
  }

  // ---- 1: the road, and the machine waking ----
  PlayableDirector* road1 = Timeline(root, "Opening1_TheRoad", kOpeningLengths[0]);
  {
    TimelineAsset& tl = road1->playableAsset;
    const Vector3 view = Ground(stop + toCity * 220.f, 12.f);
    VirtualCamera* wide =
        MovingShot(tl, root, "Cam_Wide", 50.f, 0.f, 5.f, stop + Vector3(-70.f, 46.f, -150.f), view,
                   stop + Vector3(-38.f, 28.f, -95.f), view);
    VirtualCamera* wake = Shot(root, "Cam_Wake", 40.f, robotHead->transform());
    TransformTrack& wakeMove = tl.AddTransformTrack(wake->transform());
    const Vector3 w0 = Ground(start + Vector3(-5.f, 0, -4.5f), 1.2f);
    const Vector3 w1 = Ground(start + Vector3(-2.5f, 0, -6.5f), 1.5f);
    // The angles are zero because the camera aims at the head marker; only the positions matter.
    wakeMove.AddKey(5.f, w0, Vector3::zero());
    wakeMove.AddKey(10.f, w1, Vector3::zero());
    tl.AddCameraClip(0.f, 5.f, wide);
    tl.AddCameraClip(5.f, 10.f, wake);

    tl.AddActivation(0.f, 10.f, robot.root);
    tl.AddAnimation(0.f, robot.anim, "Idle", 0.f);
    tl.AddAnimation(5.3f, robot.anim, "Transform", 0.1f);
    tl.AddAnimation(6.6f, robot.anim, "Idle", 0.3f);
    // The Walk state starts at 7.6, together with the first movement key, so the robot does not
    // slide while idle.
    tl.AddAnimation(7.6f, robot.anim, "Walk", 0.3f);
    TransformTrack& walk = tl.AddTransformTrack(robot.root->transform());
    const Vector3 face(0, Yaw(start, stop), 0);
    walk.AddKey(7.6f, start, face);
    // Stops 55% of the way along. The second timeline starts from the same fraction, so change
    // both together.
    walk.AddKey(10.f, Ground(Vector3::Lerp(start, stop, 0.55f)), face);

    tl.AddCaption(0.4f, 4.8f, opening,
                  "The road to ShiftCity runs through a hundred miles of sand.");
    tl.AddCaption(5.4f, 9.8f, opening,
                  "Thrown from its transport, a shape-shifting machine wakes.");
    // The number is an index into manager->skies: 0 here, 1 when the giant appears and 2 for the
    // rebuilding.
    Signal(tl, 0.f, opening, "SetSkybox", 0);
    Signal(tl, 0.f, opening, "Cue", "the road");
    Signal(tl, 5.f, opening, "Cue", "the machine wakes");
  }

  // ---- 2: the tremor, and the Kick Master ----
  PlayableDirector* master2 = Timeline(root, "Opening2_TheMaster", kOpeningLengths[1]);
  {
    TimelineAsset& tl = master2->playableAsset;
    // Picks the robot up exactly where the first timeline left it.
    const Vector3 mid = Ground(Vector3::Lerp(start, stop, 0.55f));
    // The robot's side of the road, looking back at it with the mesa beyond.
    const Vector3 c0 = Ground(stop - toFoot * 7.f + side * 2.5f, 1.6f);
    VirtualCamera* tremor = FixedShot(root, "Cam_Tremor", 45.f, c0, stop + Vector3(0, 1.4f, 0));
    const Vector3 low = Ground(stop - toFoot * 3.5f + side * 3.f, 0.5f);
    // A long lens from beside the robot, following the Master over the rim and down.
    VirtualCamera* rim = Shot(root, "Cam_Rim", 26.f, masterHead->transform());
    // This camera stays in place and only turns, since its aim follows the head marker.
    rim->transform()->position(low);
    // Over the robot's shoulder as the Master comes at it.
    VirtualCamera* charge = Shot(root, "Cam_Charge", 44.f, masterHead->transform());
    TransformTrack& chargeMove = tl.AddTransformTrack(charge->transform());
    chargeMove.ease = false;
    chargeMove.AddKey(7.f, Ground(stop - toFoot * 7.5f + side * 2.4f, 1.9f), Vector3::zero());
    chargeMove.AddKey(10.f, Ground(stop - toFoot * 5.5f + side * 1.9f, 1.4f), Vector3::zero());
    tl.AddCameraClip(0.f, 3.5f, tremor);
    tl.AddCameraClip(3.5f, 7.f, rim);
    tl.AddCameraClip(7.f, 10.f, charge);

    tl.AddActivation(0.f, 10.f, robot.root);
    tl.AddAnimation(0.f, robot.anim, "Walk", 0.f);
    tl.AddAnimation(1.6f, robot.anim, "Idle", 0.3f);
    TransformTrack& walk = tl.AddTransformTrack(robot.root->transform());
    walk.AddKey(0.f, mid, Vector3(0, Yaw(start, stop), 0));
    walk.AddKey(1.6f, stop, Vector3(0, Yaw(start, stop), 0));
    // Same position as the key before, new heading: the robot turns on the spot toward the mesa
    // between 1.6 and 3.0.
    walk.AddKey(3.0f, stop, Vector3(0, Yaw(stop, foot), 0));

    tl.AddActivation(3.5f, 10.f, master.root);
    tl.AddAnimation(0.f, master.anim, "Idle", 0.f);
    tl.AddAnimation(3.9f, master.anim, "Fire", 0.2f);
    tl.AddAnimation(5.6f, master.anim, "Idle", 0.2f);
    tl.AddAnimation(7.2f, master.anim, "Run", 0.3f);
    TransformTrack& leap = tl.AddTransformTrack(master.root->transform());
    leap.ease = false;
    const Vector3 facing(0, Yaw(foot, stop), 0);
    leap.AddKey(3.5f, world.mesaRim, facing);
    // Repeating the pose holds him on the rim until 5.3; without this key he would start drifting
    // toward the next one at once. The pair at 6.5 and 7.2 holds him at the foot in the same way.
    leap.AddKey(5.3f, world.mesaRim, facing);
    // The halfway point raised by 9, which turns a straight slide into a leap.
    leap.AddKey(5.9f, Vector3::Lerp(world.mesaRim, foot, 0.5f) + Vector3(0, 9.f, 0), facing);
    leap.AddKey(6.5f, foot, facing);
    leap.AddKey(7.2f, foot, facing);
    // The charge keeps his feet on the dunes between the mesa and the road.
    for (int k = 1; k <= 6; ++k) {
      const float u = static_cast<float>(k) / 6.f;
      // Six grounded keys instead of one, because a single straight move would cut through the
      // dunes. The first falls at 7.2 + 2.8/6, about 7.67 seconds, and the last at 10, on the
      // strike point.
      leap.AddKey(7.2f + 2.8f * u, Ground(Vector3::Lerp(foot, strike, u)), facing);
    }

    tl.AddCaption(0.3f, 3.3f, opening, "Then the ground began to shake.");
    tl.AddCaption(3.8f, 6.9f, opening, "The Kick Master. The city is his, street by street.");
    tl.AddCaption(7.3f, 9.8f, opening, "And he does not share.");
    Signal(tl, 1.1f, opening, "Cue", "tremor");
    Signal(tl, 1.1f, opening, "ShakeCamera", 0.5f);
    Signal(tl, 2.5f, opening, "ShakeCamera", 0.9f);
    Signal(tl, 3.5f, opening, "SetSkybox", 1);
    Signal(tl, 3.5f, opening, "Cue", "the master");
    Signal(tl, 4.1f, opening, "ShakeCamera", 0.6f);
    // The strongest shake is timed to the landing key at 6.5; move them together.
    Signal(tl, 6.5f, opening, "ShakeCamera", 1.2f);
    Signal(tl, 7.f, opening, "Cue", "the charge");
  }

  // ---- 3: torn apart, and the call to rebuild ----
  PlayableDirector* pieces3 = Timeline(root, "Opening3_InPieces", kOpeningLengths[2]);
  {
    TimelineAsset& tl = pieces3->playableAsset;
    // Not the `mid` of the second timeline: this one is halfway between the robot and the strike
    // point, to frame both fighters.
    const Vector3 mid = Vector3::Lerp(stop, strike, 0.5f);
    // From the far side of the road, the wreck behind the camera.
    const Vector3 f0 = Ground(mid - side * 15.f - toFoot * 2.f, 2.5f);
    VirtualCamera* clash = FixedShot(root, "Cam_Clash", 50.f, f0, mid + Vector3(0, 3.f, 0));
    const Vector3 g0 = Ground(stop - toCity * 7.f + side * 1.5f, 0.7f);
    const Vector3 g1 = Ground(stop - toCity * 12.f + side * 3.f, 5.5f);
    // Pulls back from 7 to 12 units behind the stop while rising from 0.7 to 5.5, and its aim
    // lifts from the pieces to a point 120 units toward the city.
    VirtualCamera* rebuild =
        MovingShot(tl, root, "Cam_Rebuild", 46.f, 3.5f, 9.f, g0, stop + Vector3(0, 0.4f, 0), g1,
                   Ground(stop + toCity * 120.f, 14.f));
    tl.AddCameraClip(0.f, 3.5f, clash);
    tl.AddCameraClip(3.5f, 9.f, rebuild);

    // The whole robot vanishes at 0.85, the moment the four pieces appear in its place. The two
    // times must stay equal, or there is a gap or a double.
    tl.AddActivation(0.f, 0.85f, robot.root);
    tl.AddAnimation(0.f, robot.anim, "Kick", 0.1f);
    tl.AddActivation(0.f, 9.f, master.root);
    tl.AddAnimation(0.f, master.anim, "Bite", 0.15f);
    tl.AddAnimation(1.7f, master.anim, "Idle", 0.3f);
    tl.AddAnimation(2.6f, master.anim, "Walk", 0.4f);
    TransformTrack& leave = tl.AddTransformTrack(master.root->transform());
    const float faceRobot = Yaw(strike, stop), faceCity = Yaw(strike, away);
    leave.AddKey(0.f, strike, Vector3(0, faceRobot, 0));
    // Holds him facing the robot until 2.0; he then turns in 0.8 seconds and sets off, with the
    // Walk blend beginning at 2.6 to cover the start.
    leave.AddKey(2.0f, strike, Vector3(0, faceRobot, 0));
    leave.AddKey(2.8f, strike, Vector3(0, faceCity, 0));
    leave.AddKey(9.f, away, Vector3(0, faceCity, 0));

    for (size_t k = 0; k < pieceObjects.size(); ++k) {
      const PieceSpot& p = pieces[k];
      tl.AddActivation(0.85f, 9.f, pieceObjects[k]);
      TransformTrack& fly = tl.AddTransformTrack(pieceObjects[k]->transform());
      fly.ease = false;
      const Vector3 from = stop + p.centre;
      // Raised by 0.28 because the pivot is at the part's middle, which would otherwise lie at
      // ground level.
      const Vector3 land = Ground(p.land, 0.28f);
      const float spin = 180.f + 90.f * static_cast<float>(k);
      fly.AddKey(0.85f, from, Vector3::zero());
      // Top of the flight, later and higher for each piece: the head at 1.35 with 4 added, the
      // legs at 1.65 with 7. They land in turn from 1.9 to 2.35, so they do not move as one block.
      fly.AddKey(1.35f + 0.1f * k, Vector3::Lerp(from, land, 0.5f) + Vector3(0, 4.f + k, 0),
                 Vector3(spin * 0.5f, p.landEuler.y * 0.5f, spin * 0.3f));
      fly.AddKey(1.9f + 0.15f * k, land, p.landEuler);
    }

    tl.AddCaption(1.2f, 3.4f, opening, "Your machine is torn apart.");
    tl.AddCaption(3.8f, 8.8f, opening, "Rebuild it, part by part, and take the city back.");
    // Cue at 0.75, shake at 0.8, swap to pieces at 0.85: the sound and the jolt lead into the
    // break.
    Signal(tl, 0.75f, opening, "Cue", "the strike");
    Signal(tl, 0.8f, opening, "ShakeCamera", 0.8f);
    Signal(tl, 3.5f, opening, "SetSkybox", 2);
    Signal(tl, 3.5f, opening, "Cue", "rebuild");
  }

  // Listed in story order, which the shared start and end points rely on.
  manager->Cutscenes = {Ref<PlayableDirector>(road1), Ref<PlayableDirector>(master2),
                        Ref<PlayableDirector>(pieces3)};
  // All three start inactive, so building the opening does not by itself leave a timeline switched
  // on.
  for (PlayableDirector* d : {road1, master2, pieces3}) d->gameObject()->SetActive(false);
  return manager;
}

}  // namespace sc::content::desert

// The football game's objects and its places in the city, and the city's activity spots.
#include "content/activities/FootballPitch.h"

#include <cmath>
#include <string>
#include <vector>

#include "content/activities/Chairs.h"
#include "content/activities/ChairsMeshes.h"
#include "content/activities/RescueMission.h"
#include "content/city/MeshBuilder.h"
#include "content/demo/DemoParts.h"
#include "content/ui/Skin.h"
#include "content/ui/UiBuild.h"
#include "engine/assets/Model.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Sounds.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/VirtualCamera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/activities/ActivityRegistry.h"
#include "game/activities/FootballBall.h"
#include "game/activities/FootballGame.h"
#include "game/activities/FootballTrajectory.h"
#include "game/activities/FootballTrigger.h"
#include "game/activities/Goalkeeper.h"
#include "game/activities/RandomInteractable.h"
#include "game/core/Manager.h"

namespace sc::content {
namespace {

using namespace skin;

// The goal's mouth and net, metres: as wide and high as the city's goal frames.
constexpr float kGoalWidth = 5.f, kGoalHeight = 2.f, kGoalDepth = 1.6f, kPost = 0.12f;
// From the penalty spot to the goal line.
constexpr float kPenaltyDistance = 5.5f;
// Also the height of the ball's centre at rest: BuildBall and the game's `spot` both use it.
constexpr float kBallRadius = 0.11f;

// Each call makes a new material, so recolouring one object's material leaves the others alone.
MaterialPtr Mat(const char* name, Color c, const char* shader = "") {
  auto m = std::make_shared<Material>(name, c);
  m->shader = shader;
  return m;
}

// Drawn only; anything that must stop a ball or sense a player gets its collider from Box.
GameObject* Visual(const char* name, Transform* parent, const MeshPtr& mesh,
                   std::vector<MaterialPtr> materials, const Vector3& at) {
  GameObject* go = GameObject::Create(name, parent);
  go->transform()->localPosition(at);
  go->AddComponent<MeshFilter>()->mesh = mesh;
  go->AddComponent<MeshRenderer>()->sharedMaterials = std::move(materials);
  return go;
}

// Adds another collider on each call, so one object can carry several, as the goal's posts and net
// do. The centre is in the object's own space.
void Box(GameObject* go, const Vector3& center, const Vector3& size, bool trigger = false) {
  auto* box = go->AddComponent<BoxCollider>();
  box->center(center);
  box->size(size);
  box->isTrigger(trigger);
}

// The goal, its mouth at the origin facing -z (toward the kicker), the net behind it toward
// +z. Posts and bar stop the ball; the net's walls catch it; "Goal" is the trigger a ball
// scores in, just behind the line.
GameObject* BuildGoal(Transform* parent) {
  GameObject* goal = GameObject::Create("GoalFrame", parent);
  // The parent stands on the penalty spot, so the goal line lies kPenaltyDistance along its +z.
  goal->transform()->localPosition({0, 0, kPenaltyDistance});
  const float w = kGoalWidth, h = kGoalHeight, d = kGoalDepth, t = kPost;
  city::MeshBuilder frame(1);
  const Color white(0.97f, 0.97f, 0.97f);
  for (float x : {-w * 0.5f, w * 0.5f}) {
    frame.Box(0, {x, h * 0.5f, 0}, {t, h, t}, white);
    frame.Box(0, {x, h * 0.5f - 0.2f, d}, {t * 0.6f, h - 0.4f, t * 0.6f}, white);
    frame.Box(0, {x, h - 0.2f, d * 0.5f}, {t * 0.6f, t * 0.6f, d}, white);
    frame.Box(0, {x, 0.03f, d * 0.5f}, {t * 0.6f, 0.06f, d}, white);
  }
  // The bar rests on top of the posts with its underside at 2 m, leaving the mouth its full
  // height. The extra post width carries it to their outer edges, 2.56 from the middle.
  frame.Box(0, {0, h + t * 0.5f, 0}, {w + t, t, t}, white);
  frame.Box(0, {0, h - 0.2f, d}, {w, t * 0.6f, t * 0.6f}, white);
  frame.Box(0, {0, 0.03f, d}, {w, 0.06f, t * 0.6f}, white);
  Visual("Frame", goal->transform(), frame.Finish("GoalFrame"), {Mat("GoalFrame", white)}, {});

  // The net: thin cords in a 0.25 m mesh over the back, the sides and the roof.
  city::MeshBuilder net(1);
  const Color cord(0.92f, 0.94f, 0.96f);
  const float c = 0.018f, cell = 0.25f;
  // The small margin keeps rounding from dropping the last cord at x = 2.5; 21 cords span the
  // width.
  for (float x = -w * 0.5f; x <= w * 0.5f + 0.01f; x += cell) {
    net.Box(0, {x, (h - 0.2f) * 0.5f, d}, {c, h - 0.2f, c}, cord);
    net.Box(0, {x, h - 0.1f, d * 0.5f}, {c, c, d}, cord);
  }
  // Starts one cell up, since the ground rail already closes the bottom, and gives cords from 0.25
  // to 1.75.
  for (float y = cell; y < h - 0.2f; y += cell) net.Box(0, {0, y, d}, {w, c, c}, cord);
  for (float z = cell; z < d; z += cell) {
    net.Box(0, {0, h - 0.1f, z}, {w, c, c}, cord);
    for (float x : {-w * 0.5f, w * 0.5f}) {
      net.Box(0, {x, (h - 0.1f) * 0.5f, z}, {c, h - 0.1f, c}, cord);
    }
  }
  for (float x : {-w * 0.5f, w * 0.5f})
    for (float y = cell; y < h; y += cell) net.Box(0, {x, y, d * 0.5f}, {c, c, d}, cord);
  Visual("Net", goal->transform(), net.Finish("GoalNet"), {Mat("GoalNet", cord)}, {});

  // The colliders are kept apart from the drawn mesh and repeat the sizes of its front posts and
  // bar, so a change to one needs the same change in the other.
  GameObject* posts = GameObject::Create("Posts", goal->transform());
  for (float x : {-w * 0.5f, w * 0.5f}) Box(posts, {x, h * 0.5f, 0}, {t, h, t});
  Box(posts, {0, h + t * 0.5f, 0}, {w + t, t, t});
  GameObject* netBody = GameObject::Create("NetBody", goal->transform());
  // The net's walls are 0.1 thick and lie outside the cords, so their inner faces match the drawn
  // net: the back one starts exactly at z = 1.6. The front stays open for the ball.
  Box(netBody, {0, h * 0.5f, d + 0.05f}, {w, h, 0.1f});
  Box(netBody, {0, h + 0.05f, d * 0.5f}, {w, 0.1f, d});
  for (float x : {-w * 0.5f - 0.05f, w * 0.5f + 0.05f})
    Box(netBody, {x, h * 0.5f, d * 0.5f}, {0.1f, h, d});
  // Behind the line by more than the ball's radius: the whole ball must be over it.
  GameObject* trigger = GameObject::Create("Goal", goal->transform());
  // Spans z from 0.45 to 1.57. A ball of radius 0.11 first touches it with its centre at 0.34,
  // when its trailing edge is already 0.23 past the line. The width and height stay just inside
  // the posts and bar.
  Box(trigger, {0, (h - 0.05f) * 0.5f, 0.45f + d * 0.35f}, {w - t, h - 0.05f, d * 0.7f}, true);
  // Where the flight line stops: the back of the net.
  GameObject* back = GameObject::Create("LineStop", goal->transform());
  // BuildFootballGame looks this object up by its name.
  back->transform()->localPosition({0, 0, d});
  return goal;
}

// A figure: the pedestrian model in `shirt`, else a body of boxes.
Transform* Figure(const char* name, Transform* parent, Color shirt, Color shorts) {
  GameObject* look = GameObject::Create(name, parent);
  ModelPtr model = Models::Load("Models/pedestrian");
  if (model) {
    Transform* root = model->Instantiate(look->transform())->transform();
    // One shirt material replaces every slot whose material name contains "Paint". The slots of
    // this figure's renderers are changed, not the old material, so other users of that material
    // keep their colour.
    auto paint = Mat("Shirt", shirt);
    for (Renderer* r : root->GetComponentsInChildren<Renderer>(true))
      for (MaterialPtr& m : r->sharedMaterials)
        if (m && m->name.find("Paint") != std::string::npos) m = paint;
  } else {
    // The boxes stack up to about 1.9, the height of the keeper's collider. `shorts` matters only
    // in this fallback.
    demo::MakeShape("Body", demo::CubeMesh(), Mat("Shirt", shirt), {0, 1.2f, 0}, {0.5f, 0.7f, 0.3f},
                    look->transform(), false);
    demo::MakeShape("Legs", demo::CubeMesh(), Mat("Shorts", shorts), {0, 0.45f, 0},
                    {0.4f, 0.9f, 0.25f}, look->transform(), false);
    demo::MakeShape("Head", demo::SphereMesh(), Mat("Skin", {0.93f, 0.76f, 0.6f}), {0, 1.75f, 0},
                    {0.3f, 0.3f, 0.3f}, look->transform(), false);
  }
  return look->transform();
}

// Gloves the keeper reaches with, bright so his dive reads from the spot.
void Gloves(Transform* look) {
  // Children of the figure's look, so the gloves follow when the look is moved or turned.
  for (float x : {-0.42f, 0.42f})
    demo::MakeShape("Glove", demo::SphereMesh(), Mat("Glove", {0.98f, 0.85f, 0.15f}),
                    {x, 1.25f, 0.05f}, {0.16f, 0.16f, 0.16f}, look, false);
}

FootBall* BuildBall(Transform* parent) {
  GameObject* go = GameObject::Create("Ball", parent);
  // One radius up, so the ball rests on the ground instead of sinking halfway into it.
  go->transform()->localPosition({0, kBallRadius, 0});
  auto* sphere = go->AddComponent<SphereCollider>();
  sphere->radius(kBallRadius);
  sphere->bounciness(0.55f);
  sphere->friction(0.5f);
  auto* rb = go->AddComponent<Rigidbody>();
  rb->mass(0.45f);
  rb->drag(0.25f);
  rb->angularDrag(0.8f);
  // Starts kinematic: gravity and contacts do not move the ball from the spot until this flag is
  // cleared.
  rb->isKinematic(true);
  // Smooths the drawn position between physics steps, which shows on a small, fast object.
  rb->interpolation(RigidbodyInterpolation::Interpolate);
  const float s = kBallRadius * 2;
  demo::MakeShape("Leather", demo::SphereMesh(), Mat("Ball", {0.98f, 0.98f, 0.98f}), {}, {s, s, s},
                  go->transform(), false);
  // Dark patches, so the spin shows.
  const Vector3 patches[] = {{0, 1, 0}, {0, -1, 0}, {1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}};
  // Each patch has its centre at 0.78 of the radius and a radius of 0.42 of it, so it reaches 1.2
  // radii and shows about 2 cm above the leather.
  for (const Vector3& p : patches)
    demo::MakeShape("Patch", demo::SphereMesh(), Mat("BallPatch", {0.1f, 0.1f, 0.12f}),
                    p * (kBallRadius * 0.78f), Vector3::one() * (s * 0.42f), go->transform(),
                    false);
  auto* ball = go->AddComponent<FootBall>();
  ball->rb = rb;
  return ball;
}

// The line narrows and turns from white to yellow along its length. The caller still has to set
// `backstop`, because the goal is built separately.
DrawTrajectory* BuildLine(Transform* parent) {
  GameObject* go = GameObject::Create("FlightLine", parent);
  auto* line = go->AddComponent<LineRenderer>();
  line->startWidth = 0.09f;
  line->endWidth = 0.04f;
  line->startColor = Color(1.f, 1.f, 1.f, 0.95f);
  line->endColor = Color(1.f, 0.82f, 0.18f, 0.75f);
  auto* draw = go->AddComponent<DrawTrajectory>();
  draw->_lineRenderer = line;
  return draw;
}

GameObject* BuildConfetti(Transform* parent) {
  GameObject* go = GameObject::Create("Celebration", parent);
  // Just above the bar and a little behind the line, at (0, 2.4, 6.1) from the penalty spot.
  go->transform()->localPosition({0, kGoalHeight + 0.4f, kPenaltyDistance + 0.6f});
  // Turns the forward axis straight up, so the cones throw the confetti upward.
  go->transform()->localRotation(Quaternion::Euler(-90, 0, 0));
  const Color colors[] = {{1.f, 0.8f, 0.15f}, {0.3f, 0.75f, 1.f}, {1.f, 0.35f, 0.45f}};
  int k = 0;
  for (const Color& c : colors) {
    GameObject* burst = GameObject::Create("Confetti", go->transform());
    auto* ps = burst->AddComponent<ParticleSystem>();
    ps->loop = false;
    ps->duration = 1.5f;
    // No steady stream: each of the three colours gives one burst of 60 pieces, 180 in all.
    ps->rateOverTime = 0;
    ps->burstCount = 60;
    ps->startLifetime = 2.2f;
    ps->startSpeed = 7.f;
    ps->startSize = 0.16f;
    ps->startColor = c;
    ps->gravityModifier = 0.6f;
    ps->shape = ParticleSystemShape::Cone;
    ps->shapeAngle = 40;
    ps->shapeRadius = 1.5f;
    ps->colorOverLifetime = true;
    // Fades to the same colour with zero alpha, so the pieces vanish without changing hue.
    ps->endColor = Color(c.r, c.g, c.b, 0.f);
    // Seeds 7, 8 and 9 give each colour its own pattern, the same in every run.
    ps->randomInitState = static_cast<uint32_t>(7 + k++);
  }
  // Stays off until wanted; the game gets this object as its `Effects`.
  go->SetActive(false);
  return go;
}

void BuildHud(FootballGame* game) {
  // Given no parent, so the HUD is not under the game's root, and game->hud is the game's handle
  // to it.
  GameObject* root = Stretched("FootballHud", nullptr);
  root->AddComponent<Canvas>()->sortingOrder(40);
  game->hud = root;
  Transform* t = root->transform();

  // Created before the counters and the button, so it lies beneath them and its full-screen area
  // does not cover Leave.
  GameObject* pad = Stretched("AimPad", t);
  pad->AddComponent<Image>()->color(Color(0, 0, 0, 0));  // invisible, but it takes the drag
  pad->AddComponent<FootballAimPad>()->game = game;

  game->txtGoals = MakeCounter(t, "Goals", icon::Star, "0 / 3", {0.5f, 1}, {-110, -52}, {200, 60});
  game->txtShots = MakeLabel(t, "Shots", "Shots 0", {0.5f, 1}, {120, -52}, {200, 52}, 30);
  game->txtBanner = MakeLabel(t, "Banner", "", {0.5f, 0.5f}, {0, 150}, {700, 130}, 96,
                              TextAnchor::MiddleCenter, Palette::Coin);
  game->txtHint =
      MakeLabel(t, "Hint", "Drag up to shoot, sideways to aim   |   arrows aim, Space kicks",
                {0.5f, 0}, {0, 40}, {1000, 44}, 26, TextAnchor::MiddleCenter, Palette::TextDim);
  game->btnLeave = MakeButton(t, "btn_FootballLeave", "Leave", icon::Back, {0, 1}, {110, -52},
                              {180, 64}, ButtonStyle::Secondary);
}

// Returns the "Goal" prop closest to `near`, or null when there is no city, no "Props" group or no
// goal in range.
GameObject* FindGoalProp(Transform* city, const Vector3& near) {
  Transform* props = city ? city->Find("Props") : nullptr;
  if (!props) return nullptr;
  GameObject* best = nullptr;
  // Doubles as the search limit: a goal 60 or more away is never taken. Of two equally near goals
  // the first one stays.
  float bestD = 60.f;
  for (Transform* p : props->children()) {
    if (p->gameObject()->name() != "Goal") continue;
    const float d = (p->position() - near).magnitude();
    if (d < bestD) {
      bestD = d;
      best = p->gameObject();
    }
  }
  return best;
}

}  // namespace

// `goal` is the middle of the goal line, and the forward axis of `goalFacing` points out of the
// mouth toward the kicker. Everything but the HUD is a child of one root, so the parts below are
// placed in its local space, with the ball at the origin and the goal along +z.
FootballGame* BuildFootballGame(const Vector3& goal, const Quaternion& goalFacing) {
  const Vector3 facing = goalFacing * Vector3::forward();
  // The root stands on the penalty spot, facing the goal.
  GameObject* root = GameObject::Create("FootballGame");
  // For a goal at (0, 0, 20) facing -z, the root lands at (0, 0, 14.5) looking along +z, and the
  // goal frame, 5.5 ahead of it, falls back on z = 20.
  root->transform()->SetPositionAndRotation(goal + facing * kPenaltyDistance,
                                            Quaternion::LookRotation(-facing));
  Transform* t = root->transform();
  auto* game = root->AddComponent<FootballGame>();
  // The same local point where BuildBall puts the ball; the two have to agree.
  game->spot = {0, kBallRadius, 0};

  GameObject* goalFrame = BuildGoal(t);
  game->ball = BuildBall(t);
  game->trajectory = BuildLine(t);
  game->trajectory->backstop = goalFrame->transform()->Find("LineStop");

  GameObject* keeperGo = GameObject::Create("Goalkeeper", t);
  // A step in front of the goal line, and turned half round to face the kicker.
  keeperGo->transform()->localPosition({0, 0, kPenaltyDistance - 0.35f});
  keeperGo->transform()->localRotation(Quaternion::Euler(0, 180, 0));
  auto* krb = keeperGo->AddComponent<Rigidbody>();
  // Kinematic, so he moves only where code puts him and a hard shot bounces off without pushing
  // him.
  krb->isKinematic(true);
  Box(keeperGo, {0, 0.95f, 0}, {0.95f, 1.9f, 0.45f});
  Transform* keeperLook =
      Figure("Look", keeperGo->transform(), {0.2f, 0.75f, 0.3f}, {0.1f, 0.1f, 0.1f});
  Gloves(keeperLook);
  auto* keeper = keeperGo->AddComponent<Goalkeeper>();
  keeper->rb = krb;
  keeper->look = keeperLook;
  game->keeper = keeper;

  GameObject* kickerGo = GameObject::Create("Kicker", t);
  // To the left of the ball and behind it. The same point goes into standPosition below, so the
  // kicker's starting place and his recorded one match.
  const Vector3 stand{-1.1f, 0, -1.25f};
  kickerGo->transform()->localPosition(stand);
  kickerGo->transform()->localRotation(Quaternion::Euler(0, 25, 0));
  Figure("Look", kickerGo->transform(), {0.85f, 0.15f, 0.15f}, {0.95f, 0.95f, 0.95f});
  auto* kicker = kickerGo->AddComponent<FootBallPlayer>();
  kicker->standPosition = stand;
  auto* kickSound = kickerGo->AddComponent<AudioSource>();
  kickSound->clip = Sounds::Load("Sounds/impact_light");
  kickSound->playOnAwake = false;
  kicker->kickSound = kickSound;
  game->player = kicker;

  GameObject* cam = GameObject::Create("FootballCam", t);
  const Vector3 eye{0.35f, 2.05f, -4.3f};
  cam->transform()->localPosition(eye);
  // Looks from behind the kicker at a point 0.75 high on the goal line, about 7.5 degrees
  // downward. Both points are in the root's space, so the view holds whichever way the pitch
  // faces.
  cam->transform()->localRotation(
      Quaternion::LookRotation(Vector3{0, 0.75f, kPenaltyDistance} - eye));
  auto* vcam = cam->AddComponent<VirtualCamera>();
  vcam->priority = 60;
  vcam->fieldOfView = 44.f;
  game->vcam = vcam;

  game->Effects = BuildConfetti(t);
  auto* cheer = root->AddComponent<AudioSource>();
  cheer->clip = Sounds::Load("Sounds/reward_jingle");
  cheer->playOnAwake = false;
  game->cheer = cheer;
  BuildHud(game);
  return game;
}

namespace {

// An offer window at the bottom of the play screen: a title, a line of text and its buttons.
GameObject* OfferWindow(Transform* screen, const char* name, const char* title, const char* text,
                        Vector2 size) {
  GameObject* window = Window(screen, name, title, size);
  // Hung from the bottom centre. Half the height is added so the lower edge stays 185 above the
  // screen's bottom whatever the size: a 260 high window has its middle at 315.
  window->GetComponent<RectTransform>()->SetAnchored({0.5f, 0}, {0, size.y * 0.5f + 185}, size);
  Transform* content = window->transform()->Find("Content");
  MakeLabel(content, "Text", text, {0.5f, 1}, {0, -34}, {size.x - 60, 44}, 28,
            TextAnchor::MiddleCenter, Palette::TextDim);
  // Starts hidden. Callers add their buttons under "Content" while the window is off.
  window->SetActive(false);
  return window;
}

// Places the walk-in spot, its marker and its windows, and gives the handler a way to build the
// game later. A city without a "FootballPitch" spot gets none of these.
void BuildPitchEntrance(Transform* city, Transform* screen) {
  Transform* spots = city ? city->Find("Spots") : nullptr;
  Transform* pitch = spots ? spots->Find("FootballPitch") : nullptr;
  if (!pitch) return;
  // The goal at the end the pitch's spot faces.
  const Vector3 centre = pitch->position();
  GameObject* cityGoal = FindGoalProp(city, centre + pitch->forward() * 20.f);
  // The fallback when no goal prop is found: 18 ahead of the pitch's centre, facing back toward
  // it.
  Vector3 goal = centre + pitch->forward() * 18.f;
  Quaternion facing = Quaternion::LookRotation(-pitch->forward());
  if (cityGoal) {
    // The prop's own place and rotation win, so the playable goal stands exactly over the one seen
    // in the city.
    goal = cityGoal->transform()->position();
    facing = cityGoal->transform()->rotation();
  }
  const Vector3 mouth = facing * Vector3::forward();
  // The same sum BuildFootballGame uses for its root, so the player walks into the offer where the
  // ball will lie.
  const Vector3 penalty = goal + mouth * kPenaltyDistance;

  GameObject* go = GameObject::Create("FootballSpot", city);
  go->transform()->SetPositionAndRotation(penalty, Quaternion::LookRotation(-mouth));
  Box(go, {0, 1.2f, 0}, {3.2f, 2.4f, 3.2f}, true);
  // A ring on the spot and a ball floating over it, so the offer can be found from afar.
  city::MeshBuilder ring(1);
  for (int k = 0; k < 24; ++k) {
    // One tile every 15 degrees. The turn is given in degrees, and the added 90 lays the tile's
    // long side along the circle: the tile at a = 0 sits on +x and points along z. At radius 1.4
    // the tiles are 0.37 apart and 0.38 long, so the ring closes.
    const float a = k * 3.14159265f * 2 / 24;
    ring.TurnedBox(0, {std::cos(a) * 1.4f, 0.02f, std::sin(a) * 1.4f}, {0.38f, 0.03f, 0.12f},
                   -a * 57.29578f + 90.f, Color(1.f, 0.82f, 0.2f));
  }
  GameObject* marker = GameObject::Create("Marker", go->transform());
  Visual("Ring", marker->transform(), ring.Finish("FootballRing"),
         {Mat("FootballRing", {1.f, 0.82f, 0.2f})}, {});
  demo::MakeShape("Ball", demo::SphereMesh(), Mat("MarkerBall", {1.f, 1.f, 1.f}), {0, 2.6f, 0},
                  Vector3::one() * 0.6f, marker->transform(), false);

  auto* handler = go->AddComponent<TriggerHandler>();
  handler->marker = marker;
  // Without a screen the spot and its marker still exist, but the handler gets no windows or
  // buttons.
  if (screen) {
    GameObject* offer = OfferWindow(screen, "FootballOffer", "Penalty shoot-out",
                                    "Put three balls past the keeper!", {560, 260});
    Transform* oc = offer->transform()->Find("Content");
    handler->FootBallPanel = offer;
    handler->FootBallButton =
        MakeButton(oc, "btn_FootballPlay", "Play", icon::Kick, {0.5f, 0}, {0, 50}, {220, 66});
    GameObject* confirm = OfferWindow(screen, "FootballConfirm", "Play football?",
                                      "Watch a short video to start the game", {640, 260});
    Transform* cc = confirm->transform()->Find("Content");
    handler->Panel = confirm;
    handler->btnShow =
        MakeButton(cc, "btn_FootballWatch", "Watch", icon::Video, {0.5f, 0}, {-120, 50}, {220, 66});
    handler->btnClose = MakeButton(cc, "btn_FootballClose", "Not now", icon::Close, {0.5f, 0},
                                   {120, 50}, {220, 66}, ButtonStyle::Secondary);
  }
  // Empty when the pitch had no goal prop; the factory below then leaves the game's `covered` list
  // alone.
  Ref<GameObject> covered(cityGoal);
  // Everything is captured by value because the handler calls this after the function has
  // returned. Each call builds a complete new game.
  handler->gameResource = [goal, facing, covered]() -> FootballGame* {
    FootballGame* game = BuildFootballGame(goal, facing);
    if (covered) game->covered.push_back(covered);
    return game;
  };
}

// How one kind of activity presents itself: the icon and label go to the interactable, the colour
// to the glowing marker.
struct SpotLook {
  RandomInteractable::InteractableType type;
  const char* icon;
  const char* label;
  Color color;
};

SpotLook LookOf(RandomInteractable::InteractableType type) {
  using T = RandomInteractable::InteractableType;
  switch (type) {
    case T::BladeChair:
      return {type, icon::Tornado, "CHAIR", Palette::Danger};
    case T::FlyingChair:
      return {type, icon::Fly, "FLY", Palette::Stamina};
    case T::BallGame:
      return {type, icon::Kick, "PLAY", Palette::Good};
    case T::RescueMission:
      return {type, icon::Heart, "RESCUE", Palette::Coin};
  }
  // Reached only by a value outside the listed types, which gets a neutral look instead of no
  // return value.
  return {type, icon::Hand, "USE", Palette::Good};
}

// The floating model over a spot: the activity's own small likeness (a chair, a red cross),
// a gem for the ball game.
void MarkerLook(Transform* marker, RandomInteractable::InteractableType type,
                const MaterialPtr& glow) {
  using T = RandomInteractable::InteractableType;
  // The chairs' meshes carry their colours in the vertices: a white, faintly lit material.
  auto token = Mat("SpotToken", Color::white());
  // A faint light of its own keeps the small model readable in shadow without washing out its
  // colours.
  token->emissionColor = Color(0.12f, 0.12f, 0.12f);
  switch (type) {
    case T::BladeChair: {
      GameObject* chair =
          Visual("Chair", marker, activities::BladeChairMesh(), {token}, {0, -0.6f, 0});
      chair->transform()->localScale(Vector3::one() * 0.55f);
      // A child of the scaled chair, so it shrinks with it and keeps the full-size offset of 0.34,
      // the one BuildBladeChair uses.
      Visual("Disc", chair->transform(), activities::BladeDiscMesh(), {token}, {0, 0.34f, 0});
      return;
    }
    case T::FlyingChair: {
      GameObject* chair =
          Visual("Chair", marker, activities::FlyingChairMesh(), {token}, {0, -0.7f, 0});
      chair->transform()->localScale(Vector3::one() * 0.5f);
      // The full-size offset again. Half scale puts the rotor at 2.72 * 0.5 - 0.7 = 0.66 above the
      // marker's origin.
      Visual("Rotor", chair->transform(), activities::RotorMesh(), {token}, {0, 2.72f, -0.56f});
      return;
    }
    case T::RescueMission:
      Visual("Cross", marker, activities::CrossTokenMesh(), {token}, {0, -0.4f, 0});
      return;
    // Breaks instead of returning, to reach the gem below, the only model here that uses `glow`.
    case T::BallGame:
      break;
  }
  city::MeshBuilder gem(1);
  // A profile of three points turned in four sides: two pyramids base to base, from -0.45 to 0.45,
  // so the gem is centred on the marker.
  gem.Lathe(0, {0, -0.45f, 0}, {{0.f, 0}, {0.38f, 0.45f}, {0.f, 0.9f}}, 4, Color::white());
  Visual("Gem", marker, gem.Finish("SpotGem"), {glow}, {});
}

// Turns a bare spot into a usable one: a trigger to walk into, a marker to see and the component
// that ties them to an activity. Each call adds a new set, so a spot must pass through here once.
void DecorateSpot(Transform* spot, RandomInteractable::InteractableType type) {
  const SpotLook look = LookOf(type);
  GameObject* go = spot->gameObject();
  Box(go, {0, 1.25f, 0}, {2.6f, 2.5f, 2.6f}, true);
  GameObject* marker = GameObject::Create("Marker", spot);
  marker->transform()->localPosition({0, 2.7f, 0});
  auto glow = Mat("SpotMarker", look.color);
  // The glow is the spot's colour at 60 percent. The ring always uses this material, and so does
  // the gem when there is one.
  glow->emissionColor = Color(look.color.r * 0.6f, look.color.g * 0.6f, look.color.b * 0.6f);
  MarkerLook(marker->transform(), type, glow);
  city::MeshBuilder ring(1);
  for (int k = 0; k < 16; ++k) {
    const float a = k * 3.14159265f * 2 / 16;
    // Here the 16 tiles are 0.43 apart and 0.34 long, so this ring shows gaps, unlike the closed
    // one on the pitch.
    ring.TurnedBox(0, {std::cos(a) * 1.1f, 0.02f, std::sin(a) * 1.1f}, {0.34f, 0.03f, 0.1f},
                   -a * 57.29578f + 90.f, Color::white());
  }
  // Cancels the marker's height of 2.7 down to 0.02, which puts the ring just over the ground.
  Visual("Ring", marker->transform(), ring.Finish("SpotRing"), {glow}, {0, -2.68f, 0});
  auto* spotComp = go->AddComponent<RandomInteractable>();
  spotComp->activityType = type;
  spotComp->sprite = look.icon;
  spotComp->label = look.label;
  // The whole marker is handed over, so what is done to `ren` reaches both the model and the ring
  // beneath it.
  spotComp->ren = marker->transform();
}

}  // namespace

// The activities and the pitch entrance do not need the manager, so they are set up before it is
// checked; without it only the interactable spots stay undressed.
void BuildActivities(Transform* city, Manager* manager, Transform* screen) {
  RegisterActivities();
  BuildPitchEntrance(city, screen);
  if (!manager || !manager->Interactables) return;
  using T = RandomInteractable::InteractableType;
  // The plain spots take turns between the ball game and the rescue; the chair spots are
  // their chairs', the rescue's own spot is the rescue's. Each spot is dressed once, here.
  const T cycle[] = {T::BallGame, T::RescueMission};
  // Counts plain spots only, so a chair spot between two of them does not upset the turns: the
  // first, third and fifth offer the ball game, the second and fourth the rescue.
  int k = 0;
  // Dressing adds children to a spot, not to this group, so the list being walked does not change.
  // Spots with other names are left as they are.
  for (Transform* spot : manager->Interactables->transform()->children()) {
    const std::string& name = spot->gameObject()->name();
    if (name == "InteractableSpot")
      DecorateSpot(spot, cycle[k++ % 2]);
    else if (name == "ChairSpot_Blade")
      DecorateSpot(spot, T::BladeChair);
    else if (name == "ChairSpot_Fly")
      DecorateSpot(spot, T::FlyingChair);
    else if (name == kRescueSpot)
      DecorateSpot(spot, T::RescueMission);
  }
}

// Ties each activity's name to the function that starts it. The templates come first because the
// chair starters load them by path. A starter returns false when nothing began, and those written
// out here log the reason.
void RegisterActivities() {
  RegisterChairTemplates();
  RegisterRescueTemplate();
  ActivityRegistry::Register("Football", [](const ActivityRequest& request) {
    // Looked up when the game is requested, not when it is registered, so the pitch is the one
    // present at that moment.
    TriggerHandler* pitch = TriggerHandler::Inst();
    if (!pitch) {
      Log::Error("Football : this scene has no pitch");
      return false;
    }
    return pitch->SpawnGame(request);
  });
  // Every use spawns a new chair one unit above the spot.
  ActivityRegistry::Register("BladeChair", [](const ActivityRequest& request) {
    // The chair appears at the spot's position, so a request without a spot cannot be served.
    if (!request.spot) {
      Log::Error("BladeChair : started without a spot");
      return false;
    }
    if (StartBladeChair(request.spot->position())) return true;
    Log::Error("BladeChair : no player to take the chair");
    return false;
  });
  ActivityRegistry::Register("FlyingChair", [](const ActivityRequest& request) {
    if (!request.spot) {
      Log::Error("FlyingChair : started without a spot");
      return false;
    }
    if (StartFlyingChair(request.spot->position())) return true;
    Log::Error("FlyingChair : no player to take the chair");
    return false;
  });
  // The mission starts where its template stands, whichever spot offered it.
  ActivityRegistry::Register("RescueMission", [](const ActivityRequest&) {
    // The request goes unused, since the spot has no say in where the mission begins.
    if (StartRescue()) return true;
    // A second spot reached during a mission: the one running stays the only one.
    Log::Warning("RescueMission : a mission is already running, or there is no player");
    return false;
  });
}

}  // namespace sc::content

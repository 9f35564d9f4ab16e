/*
 * Adds the decorations of a race track and the driving hint of the race HUD. DecorateTrack
 * computes the track's centre line again from its index, takes the start point and heading from it
 * and passes them to one helper per decoration, which hangs its objects under the track's root.
 * The placement relies on sizes repeated from the track builder, so gantry, grandstands and
 * run-off must keep the same measures in both. The route markers go on the level's waypoints, so
 * the route has to exist before the call. AddRaceHint stands apart and needs the mode's controls
 * panel.
 */
#include "content/race/RaceDecor.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "content/city/MeshBuilder.h"
#include "content/race/RaceTracks.h"
#include "content/scenes/Crowd.h"
#include "content/ui/Skin.h"
#include "content/ui/UiBuild.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/packages/vehicles/WaypointContainer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/decor/Decorations.h"
#include "game/race/RaceLevel.h"
#include "game/race/RaceMode.h"

namespace sc::content::race {
namespace {

using city::MeshBuilder;

// The track's cross-section, as the track builder lays it out.
constexpr float kRoadHalf = 7.f;
// Road, kerb and run-off repeat the constants in RaceTracks.cpp; change them together, or crowd,
// neon and gravel no longer sit on what the track builder made.
constexpr float kKerb = 1.2f;
constexpr float kBarrierGap = 4.f;
// 7 + 1.2 + 1.3 = 9.5 m. Half length and height must match the beam box in
// TrackBuilder::FinishLine.
constexpr float kGantryHalf = kRoadHalf + kKerb + 1.3f;  // half the finish beam's length
constexpr float kGantryHeight = 6.2f;                    // the beam's centre

// Heading at sample i of the closed loop, flattened to the ground and taken from the previous
// sample to the next. Adding n before subtracting 1 keeps the unsigned index from wrapping at i =
// 0. Neighbours that coincide give world forward instead of a zero vector. The line must not be
// empty.
Vector3 Tangent(const std::vector<Vector3>& line, size_t i) {
  const size_t n = line.size();
  Vector3 d = line[(i + 1) % n] - line[(i + n - 1) % n];
  d.y = 0.f;
  return d.sqrMagnitude() > 1e-6f ? d.normalized() : Vector3::forward();
}
// A quarter turn clockwise seen from above: travel along +z gives +x.
Vector3 RightOf(const Vector3& t) { return Vector3(t.z, 0.f, -t.x); }
float HeadingOf(const Vector3& dir) { return std::atan2(dir.x, dir.z) * 57.29578f; }

// Mixes n into a repeatable number from 0 to 1, both ends included, so a track gets the same crowd
// each time it is built.
float Hash01(uint32_t n) {
  n = (n ^ 61u) ^ (n >> 16);
  n *= 9u;
  n ^= n >> 4;
  n *= 0x27d4eb2du;
  n ^= n >> 15;
  return static_cast<float>(n & 0xffffffu) / static_cast<float>(0xffffff);
}

// Places a mesh at a world pose. It adds no collider, so cars pass through it.
GameObject* Solid(const char* name, Transform* parent, const Vector3& at, float heading,
                  const MeshPtr& mesh, MaterialPtr material, bool shadows = false) {
  GameObject* go = GameObject::Create(name, parent);
  go->transform()->position(at);
  go->transform()->rotation(Quaternion::Euler(0.f, heading, 0.f));
  go->AddComponent<MeshFilter>()->mesh = mesh;
  auto* r = go->AddComponent<MeshRenderer>();
  r->sharedMaterials = {std::move(material)};
  r->castShadows = shadows;
  return go;
}

MeshPtr BoxMesh(const char* name, const Vector3& size, const Color& color = Color::white()) {
  MeshBuilder mb(1);
  mb.Box(0, Vector3::zero(), size, color);
  return mb.Finish(name);
}

MaterialPtr Glow(const char* name, const Color& color, float glow) {
  auto m = std::make_shared<Material>(name, color);
  m->emissionColor = Color(color.r * glow, color.g * glow, color.b * glow, 1.f);
  m->smoothness = 0.6f;
  return m;
}

// Ten neon cells across the beam's faces, their hues spread round the wheel, so the colours
// run along the band as each cell cycles.
void NeonBand(Transform* root, const Vector3& start, const Vector3& t) {
  const Vector3 r = RightOf(t);
  const float heading = HeadingOf(t);
  Transform* band = GameObject::Create("FinishNeon", root)->transform();
  constexpr int kCells = 10;
  const float cell = 2.f * kGantryHalf / kCells;
  // Each cell takes 1.9 m, less a gap of 0.12 m, and is deeper than the beam's 0.8 m so that it
  // shows on both faces.
  const MeshPtr mesh = BoxMesh("FinishNeonCell", Vector3(cell - 0.12f, 0.42f, 0.92f));
  for (int i = 0; i < kCells; ++i) {
    const float x = -kGantryHalf + (i + 0.5f) * cell;
    // Hues go from 0 to 0.9; reaching 1 would repeat the first cell's red.
    const Color c = Color::HSVToRGB(static_cast<float>(i) / kCells, 0.85f, 1.f);
    GameObject* go = Solid("NeonCell", band, start + r * x + Vector3(0, kGantryHeight, 0), heading,
                           mesh, Glow("FinishNeon", c, 0.9f));
    go->AddComponent<LiveColors>()->speed = 0.004f;
  }
}

// Particles live 0.55 s at 7 m/s, so the flame is a little under 4 m high. At 45 a second about 25
// are alive, below the cap of 60.
ParticleSystem* Flame(Transform* parent, const Vector3& at) {
  GameObject* go = GameObject::Create("FlameJet", parent);
  go->transform()->position(at);
  go->transform()->rotation(Quaternion::Euler(-90.f, 0.f, 0.f));  // the cone points up
  auto* ps = go->AddComponent<ParticleSystem>();
  ps->sprite = ParticleSprite::Fire;
  ps->shapeAngle = 8.f;
  ps->shapeRadius = 0.25f;
  ps->startSpeed = 7.f;
  ps->startLifetime = 0.55f;
  ps->startSize = 1.3f;
  ps->rateOverTime = 45.f;
  ps->maxParticles = 60;
  ps->startColor = Color(1.f, 0.62f, 0.18f, 1.f);
  ps->colorOverLifetime = true;
  ps->endColor = Color(1.f, 0.2f, 0.05f, 0.f);
  ps->endSizeMultiplier = 0.35f;
  return ps;
}

// Flame jets on both ends of the beam, fired by their animation: two short bursts, a pause.
void FlameJets(Transform* root, const Vector3& start, const Vector3& t) {
  const Vector3 r = RightOf(t);
  GameObject* rig = GameObject::Create("FinishFlames", root);
  // Both jets hang under one object, so one switch fires them together, while the burners sit on
  // the rig and stay visible.
  GameObject* fire = GameObject::Create("Fire", rig->transform());
  const MeshPtr burner =
      BoxMesh("FlameBurner", Vector3(0.7f, 0.35f, 0.7f), Color(0.2f, 0.2f, 0.22f));
  auto steel = std::make_shared<Material>("FlameBurner");
  steel->smoothness = 0.5f;
  for (float side : {-1.f, 1.f}) {
    // The beam is 1.2 m tall, so 0.6 m above its centre is its top face. The jets stand 9 m to
    // either side of the line.
    const Vector3 top =
        start + r * (side * (kGantryHalf - 0.5f)) + Vector3(0, kGantryHeight + 0.6f, 0);
    Solid("Burner", rig->transform(), top + Vector3(0, 0.17f, 0), HeadingOf(t), burner, steel);
    Flame(fire->transform(), top + Vector3(0, 0.4f, 0));
  }
  fire->SetActive(false);
  auto* handler = rig->AddComponent<SelectionSceneAnimHandler>();
  handler->fire = Ref<GameObject>(fire);
  static const AnimatorControllerPtr bursts = [] {
    auto ctl = std::make_shared<AnimatorController>();
    ctl->AddState("Bursts", 5.f, true);
    // Each pair is a time in seconds and the value passed to FireEvent: on from 0.5 to 1.3 and
    // from 1.7 to 2.5, then off for 3 s until 0.5 in the next round of 5 s.
    for (auto [time, state] : {std::pair{0.5f, 1}, {1.3f, 0}, {1.7f, 1}, {2.5f, 0}})
      ctl->AddEvent("Bursts", AnimationEvent::Int(time, "FireEvent", state));
    return ctl;
  }();
  rig->AddComponent<Animator>()->controller = bursts;
}

// Two rows of fans on each grandstand beside the start straight, facing the track.
void Crowds(Transform* root, const Vector3& start, const Vector3& t, int index) {
  const Vector3 r = RightOf(t);
  const float off = kRoadHalf + kKerb + kBarrierGap;
  GameObject* crowd = GameObject::Create("Crowd", root);
  crowd->AddComponent<ObjectSpawner>();
  const float facing = HeadingOf(r);
  int n = 0;
  for (int stand = 0; stand < 3; ++stand) {
    // Repeats the grandstand bases from TrackBuilder::Scenery, 20.2 m left of the centre line and
    // 30 m apart. If the stands move, this has to follow.
    const Vector3 base = start - r * (off + 8.f) + t * (-30.f + 30.f * stand);
    for (int step = 0; step < 2; ++step) {
      // The part of the step's top that the next step up leaves open.
      const float top = 1.2f + 1.8f * step;
      // Steps are 2.4 m deep and 2 m apart: step 0 covers -1.2 to 1.2 and step 1 begins at 0.8, so
      // the open part runs from -1.2 to 0.8 with its middle at -0.2.
      const float across = 2.f * step - 0.2f;
      for (float z = -10.5f; z <= 10.5f; z += 1.5f, ++n) {
        const float h = Hash01(uint32_t(n * 7477 + index * 3511 + 17));
        // About three places in ten stay empty. n still advances for them, so each place keeps its
        // own hash, which also shifts and turns its fan.
        if (h < 0.3f) continue;
        const Vector3 at = base - r * (across + (h - 0.65f) * 0.4f) + t * (z + (h - 0.5f) * 0.5f) +
                           Vector3(0, top, 0);
        BuildFan(crowd->transform(), at, facing + (h - 0.5f) * 30.f, n);
      }
    }
  }
}

// A burst of confetti over the grid when the track opens; put away once it has all fallen.
void Confetti(Transform* root, const Vector3& start) {
  GameObject* burst = GameObject::Create("StartConfetti", root);
  burst->transform()->position(start + Vector3(0, kGantryHeight + 1.f, 0));
  const Color colours[] = {
      {1.f, 0.82f, 0.2f, 1.f}, {1.f, 0.3f, 0.6f, 1.f}, {0.3f, 0.85f, 1.f, 1.f}};
  for (int i = 0; i < 3; ++i) {
    // The first colour's system sits on the parent and the other two below it, so deactivating the
    // parent puts all three away.
    GameObject* go = i == 0 ? burst : GameObject::Create("Confetti", burst->transform());
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->loop = false;
    ps->duration = 0.5f;
    ps->rateOverTime = 0.f;
    ps->burstCount = 60;
    ps->shape = ParticleSystemShape::Sphere;
    ps->shapeRadius = 1.5f;
    ps->startSpeed = 9.f;
    ps->startLifetime = 3.5f;
    ps->startSize = 0.35f;
    ps->gravityModifier = 0.35f;
    ps->startColor = colours[i];
    ps->colorOverLifetime = true;
    ps->endColor = Color(colours[i].r, colours[i].g, colours[i].b, 0.f);
    // Fixed but different seeds keep the three colours from flying along the same paths.
    ps->randomInitState = 11u + static_cast<uint32_t>(i);
  }
  auto* controller = burst->AddComponent<ParticleSystemController>();
  controller->OnlyDeactivate = true;
}

// A gravel trap in the run-off outside the sharpest bend: dust hangs over it, and a car that
// runs wide into the dust is braked hard.
void GravelTrap(Transform* root, const std::vector<Vector3>& line) {
  const size_t n = line.size();
  if (n < 16) return;
  size_t best = 0;
  float sharpest = -1.f;
  for (size_t i = 0; i < n; ++i) {
    // Compares the headings three samples before and after: 0 on a straight, 1 for a right angle,
    // 2 for a full reversal. On a tie the earlier sample stays.
    const float turn =
        1.f - Vector3::Dot(Tangent(line, (i + n - 3) % n), Tangent(line, (i + 3) % n));
    if (turn > sharpest) sharpest = turn, best = i;
  }
  // The chord across the bend lies inside it.
  const Vector3 chord = (line[(best + n - 4) % n] + line[(best + 4) % n]) * 0.5f;
  const Vector3 r = RightOf(Tangent(line, best));
  // Of the points one metre right and left of the line, the one farther from the chord's middle is
  // outside the bend; side is 1 for right and -1 for left.
  const float side =
      Vector3::Distance(line[best] + r, chord) > Vector3::Distance(line[best] - r, chord) ? 1.f
                                                                                          : -1.f;
  Transform* trap = GameObject::Create("GravelTrap", root)->transform();
  auto gravel = std::make_shared<Material>("Gravel", Color(0.78f, 0.68f, 0.5f));
  gravel->smoothness = 0.02f;
  const float mid = kRoadHalf + kKerb + kBarrierGap * 0.5f;
  for (int k = -2; k <= 2; ++k) {
    // Five samples around the bend, wrapped without dropping below zero in unsigned arithmetic:
    // best = 0 and k = -2 give n - 2.
    const size_t i = (best + n + static_cast<size_t>(k + 2) - 2) % n;
    const Vector3 tk = Tangent(line, i), rk = RightOf(tk) * side;
    // The extra 1.5 m makes neighbouring beds overlap where the line bends.
    const float length = Vector3::Distance(line[i], line[(i + 1) % n]) + 1.5f;
    Solid("Gravel", trap, line[i] + rk * mid + Vector3(0, 0.04f, 0), HeadingOf(tk),
          BoxMesh("GravelBed", Vector3(kBarrierGap - 0.3f, 0.04f, length), Color(1, 1, 1)), gravel);
    // Dust goes over k = -2, 0 and 2, three clouds for five beds.
    if (k % 2 != 0) continue;
    GameObject* dust = GameObject::Create("Dust", trap);
    dust->transform()->position(line[i] + rk * mid + Vector3(0, 0.5f, 0));
    auto* ps = dust->AddComponent<ParticleSystem>();
    ps->sprite = ParticleSprite::Dust;
    ps->shape = ParticleSystemShape::Sphere;
    ps->shapeRadius = 2.2f;
    ps->startSpeed = 0.5f;
    ps->startLifetime = 2.6f;
    ps->startSize = 2.4f;
    ps->rateOverTime = 14.f;
    ps->maxParticles = 50;
    ps->gravityModifier = -0.02f;
    ps->startColor = Color(0.85f, 0.75f, 0.58f, 0.55f);
    ps->colorOverLifetime = true;
    ps->endColor = Color(0.85f, 0.75f, 0.58f, 0.f);
    ps->endSizeMultiplier = 1.6f;
    ps->randomInitState = 5u + static_cast<uint32_t>(k + 2);
    dust->AddComponent<ParticleCollisionScript>();
  }
}

// Markers on the route's waypoints, seen only while the track is authored.
void MarkRoute(RaceLevel* level) {
  if (!level || !level->waypoints) return;
  const MeshPtr mesh = BoxMesh("WaypointMarker", Vector3(0.6f, 1.5f, 0.6f), Color(1.f, 0.3f, 0.9f));
  auto paint = std::make_shared<Material>("WaypointMarker");
  for (Transform* point : level->waypoints->transform()->children()) {
    point->gameObject()->AddComponent<MeshFilter>()->mesh = mesh;
    point->gameObject()->AddComponent<MeshRenderer>()->sharedMaterials = {paint};
    point->gameObject()->AddComponent<Waypoint>();
  }
}

}  // namespace

// index must be the track built under root, because the line is computed from it and not read from
// the level. Without a root, or with fewer than three points, nothing is added; without a level
// only the route markers are left out.
void DecorateTrack(int index, Transform* root, RaceLevel* level) {
  if (!root) return;
  const std::vector<Vector3> line = TrackLine(index);
  if (line.size() < 3) return;
  const Vector3 start = line[0], t = Tangent(line, 0);
  NeonBand(root, start, t);
  FlameJets(root, start, t);
  Crowds(root, start, t, index);
  Confetti(root, start);
  GravelTrap(root, line);
  MarkRoute(level);
}

void AddRaceHint(RaceMode* mode) {
  if (!mode || !mode->pnl_Controls) return;
  Transform* hud = mode->pnl_Controls->transform();
  // Built hidden: the wait starts when it is first shown, with its time set.
  GameObject* hint = UiObject("RaceHint", hud);
  hint->SetActive(false);
  hint->GetComponent<RectTransform>()->SetAnchored(Vector2{0.5f, 0.f}, Vector2{0, 230},
                                                   Vector2{620, 64});
  auto* pill = hint->AddComponent<Image>();
  pill->sprite(Sprite::Shape("pill"));
  pill->color(Color(0.05f, 0.06f, 0.1f, 0.72f));
  // Pill and text let touches through to the HUD beneath them.
  pill->raycastTarget(false);
  sc::Text* text = skin::MakeLabel(hint->transform(), "Text",
                                   "Hold the green pedal to drive, steer with the arrows",
                                   Vector2{0.5f, 0.5f}, Vector2::zero(), Vector2{580, 50}, 28);
  text->raycastTarget(false);
  hint->AddComponent<HideAfterDelay>()->time = 9.f;
  hint->SetActive(true);
}

}  // namespace sc::content::race

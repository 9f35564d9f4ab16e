#include "content/scenes/GameplayDecor.h"

#include <cmath>
#include <memory>

#include "content/city/CityPlan.h"
#include "content/city/MeshBuilder.h"
#include "content/scenes/Crowd.h"
#include "content/ui/Skin.h"
#include "content/ui/UiBuild.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/core/Menu.h"
#include "game/decor/Decorations.h"
#include "game/shapes/Gameplay.h"

namespace sc::content {
namespace {

// The plaza's paving stands this far above its sidewalk.
constexpr float kPavingTopping = 0.045f;
constexpr float kPostOffset = 5.2f;  // m from the fountain's centre along x and z
constexpr float kFanRadius = 4.5f;   // m: just outside the basin's rim

GameObject* Piece(const char* name, Transform* parent, const Vector3& at, const MeshPtr& mesh,
                  MaterialPtr material) {
  GameObject* go = GameObject::Create(name, parent);
  go->transform()->position(at);
  go->AddComponent<MeshFilter>()->mesh = mesh;
  auto* r = go->AddComponent<MeshRenderer>();
  r->sharedMaterials = {std::move(material)};
  return go;
}

// A dark plinth with a glowing column and a glowing cap; the column and the cap cycle their
// colours, each post starting from its own hue.
void NeonPost(Transform* parent, const Vector3& at, float hue) {
  static const MeshPtr plinth = [] {
    city::MeshBuilder mb(1);
    mb.Box(0, Vector3(0, 0.2f, 0), Vector3(0.7f, 0.4f, 0.7f), Color(0.16f, 0.17f, 0.2f));
    return mb.Finish("NeonPlinth");
  }();
  static const MeshPtr column = [] {
    city::MeshBuilder mb(1);
    mb.Box(0, Vector3(0, 1.7f, 0), Vector3(0.22f, 2.6f, 0.22f), Color::white());
    return mb.Finish("NeonColumn");
  }();
  static const MeshPtr cap = [] {
    city::MeshBuilder mb(1);
    mb.BevelBox(0, Vector3(0, 3.2f, 0), Vector3(0.6f, 0.6f, 0.6f), 0.18f, Color::white());
    return mb.Finish("NeonCap");
  }();
  GameObject* post =
      Piece("NeonPost", parent, at, plinth, std::make_shared<Material>("NeonPlinth"));
  for (auto [mesh, shift] : {std::pair{column, 0.f}, std::pair{cap, 0.5f}}) {
    const Color c = Color::HSVToRGB(hue + shift, 0.8f, 1.f);
    auto glow = std::make_shared<Material>("Neon", c);
    glow->emissionColor = Color(c.r * 0.9f, c.g * 0.9f, c.b * 0.9f, 1.f);
    glow->smoothness = 0.7f;
    GameObject* light = Piece("Neon", post->transform(), at, mesh, glow);
    light->AddComponent<LiveColors>()->speed = 0.003f;
  }
}

}  // namespace

void DecoratePlaza(unsigned layout) {
  const city::CityPlan plan = city::PlanCity(layout);
  const city::BlockPlan* plaza = nullptr;
  for (const city::BlockPlan& b : plan.blocks)
    if (b.use == city::BlockUse::Plaza) plaza = &b;
  if (!plaza) return;
  const city::Area paving = plaza->area.Shrunk(plan.sidewalkWidth);
  const Vector3 centre(paving.cx(), plan.pavementHeight + kPavingTopping, paving.cz());
  Transform* root = GameObject::Create("PlazaDecor")->transform();
  int k = 0;
  for (float sx : {-1.f, 1.f})
    for (float sz : {-1.f, 1.f})
      NeonPost(root, centre + Vector3(sx * kPostOffset, 0, sz * kPostOffset), 0.25f * k++);
  // Fans round the basin between the benches, facing the fountain.
  GameObject* crowd = GameObject::Create("FountainFans", root);
  crowd->AddComponent<ObjectSpawner>();
  const float angles[] = {22, 63, 115, 158, 203, 248, 292, 337};
  int look = 0;
  for (float a : angles) {
    const float rad = a * 0.0174533f;
    const Vector3 at = centre + Vector3(std::sin(rad), 0, std::cos(rad)) * kFanRadius;
    BuildFan(crowd->transform(), at, a + 180.f, look++);
  }
}

void AddGameplayHint(Menu* menu) {
  if (!menu) return;
  Gameplay* screen = nullptr;
  for (const Ref<Panel>& p : menu->panels)
    if (auto* g = dynamic_cast<Gameplay*>(p.get())) screen = g;
  if (!screen) return;
  // Each time the screen comes up (the level's start, back from the pause screen).
  // Built hidden: the wait starts when it is first shown, with its time set.
  GameObject* hint = UiObject("TransformHint", screen->transform());
  hint->SetActive(false);
  hint->GetComponent<RectTransform>()->SetAnchored(Vector2{0.5f, 1.f}, Vector2{0, -250},
                                                   Vector2{600, 60});
  auto* pill = hint->AddComponent<Image>();
  pill->sprite(Sprite::Shape("pill"));
  pill->color(Color(0.05f, 0.06f, 0.1f, 0.72f));
  pill->raycastTarget(false);
  sc::Text* text = skin::MakeLabel(hint->transform(), "Text", "Tap a shape above to transform",
                                   Vector2{0.5f, 0.5f}, Vector2::zero(), Vector2{560, 46}, 28);
  text->raycastTarget(false);
  hint->AddComponent<HideAfterDelay>()->time = 6.f;
  hint->SetActive(true);
}

}  // namespace sc::content

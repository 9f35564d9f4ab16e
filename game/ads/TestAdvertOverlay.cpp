/*
 * Keeps a persistent canvas in step with the current test advert by polling. Update asks
 * TestAdvertScreen for the advert and shows, refills or hides the panel to match. The two buttons
 * only call TestAdvertScreen, so a close becomes visible when a later Update finds no advert.
 * Create builds the object tree in code and fills the fields, while Awake and OnDestroy maintain
 * the single reference that Inst returns.
 */
#include "game/ads/TestAdvertOverlay.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/services/ads/TestAdvertScreen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace sc {

namespace {
constexpr int kAdvertSortingOrder = 1000;  // above the fade overlay and every screen

Ref<TestAdvertOverlay>& Instance() {
  static Ref<TestAdvertOverlay> inst;
  return inst;
}

Text* Label(const char* name, Transform* parent, Vector2 anchor, Vector2 position, int size) {
  GameObject* obj = GameObject::Create(name, parent);
  obj->AddComponent<RectTransform>()->SetAnchored(anchor, position, {900.f, 80.f});
  Text* text = obj->AddComponent<Text>();
  text->fontSize(size);
  // The texts lie over the panel and the close button, so they must not take the taps meant for
  // those.
  text->raycastTarget(false);
  return text;
}
}  // namespace

void TestAdvertOverlay::Reflect(Reflector<TestAdvertOverlay>& r) {
  r.Field("pnl_Advert", &TestAdvertOverlay::pnl_Advert)
      .Field("txt_Network", &TestAdvertOverlay::txt_Network)
      .Field("txt_Format", &TestAdvertOverlay::txt_Format)
      .Field("txt_Countdown", &TestAdvertOverlay::txt_Countdown)
      .Field("btn_Close", &TestAdvertOverlay::btn_Close);
}

TestAdvertOverlay::TestAdvertOverlay() { UseHooks(kUpdate); }

TestAdvertOverlay* TestAdvertOverlay::Inst() { return Instance().get(); }

TestAdvertOverlay* TestAdvertOverlay::Create() {
  // Repeated calls get the overlay already built, so there is one canvas and one set of listeners.
  if (TestAdvertOverlay* existing = Inst()) return existing;
  GameObject* root = GameObject::Create("TestAdvertOverlay");
  root->AddComponent<Canvas>()->sortingOrder(kAdvertSortingOrder);

  GameObject* panel = GameObject::Create("pnl_Advert", root->transform());
  panel->AddComponent<Image>()->color(Color(0.08f, 0.08f, 0.12f, 1.f));
  panel->AddComponent<Button>()->onClick.AddListener([] { TestAdvertScreen::Click(); });

  Transform* p = panel->transform();
  Text* network = Label("txt_Network", p, {0.5f, 0.65f}, {}, 64);
  Text* format = Label("txt_Format", p, {0.5f, 0.5f}, {}, 40);
  Text* countdown = Label("txt_Countdown", p, {0.5f, 0.35f}, {}, 32);

  GameObject* close = GameObject::Create("btn_Close", p);
  // Anchor (1, 1) is the panel's corner; the negative offset moves the button inwards from it.
  close->AddComponent<RectTransform>()->SetAnchored({1.f, 1.f}, {-60.f, -60.f}, {80.f, 80.f});
  close->AddComponent<Image>()->color(Color(0.9f, 0.9f, 0.9f, 1.f));
  close->AddComponent<Button>()->onClick.AddListener([] { TestAdvertScreen::Close(); });
  Text* x = Label("txt_Close", close->transform(), {0.5f, 0.5f}, {}, 48);
  x->text("X");
  x->color(Color(0.1f, 0.1f, 0.1f, 1.f));

  auto* overlay = root->AddComponent<TestAdvertOverlay>();
  overlay->pnl_Advert = panel;
  overlay->txt_Network = network;
  overlay->txt_Format = format;
  overlay->txt_Countdown = countdown;
  overlay->btn_Close = close;
  // Only the child panel is hidden. The root carries this component and must stay active, or
  // Update would not run to show the panel again.
  panel->SetActive(false);
  SceneManager::DontDestroyOnLoad(root);
  return overlay;
}

void TestAdvertOverlay::Awake() { Instance() = this; }

void TestAdvertOverlay::OnDestroy() {
  // The comparison keeps a newer overlay registered when an older one is destroyed.
  if (Instance().get() == this) Instance() = nullptr;
}

int TestAdvertOverlay::SecondsLeft(double endsAt, double now) {
  const double left = endsAt - now;
  return left > 0 ? static_cast<int>(std::ceil(left)) : 0;
}

void TestAdvertOverlay::Update() {
  const std::optional<TestAdvert> advert = TestAdvertScreen::current();
  if (!pnl_Advert) return;
  if (!advert) {
    if (pnl_Advert->activeSelf()) pnl_Advert->SetActive(false);
    return;
  }
  if (!pnl_Advert->activeSelf()) pnl_Advert->SetActive(true);
  if (txt_Network) txt_Network->text(advert->network + " test advert");
  if (txt_Format) txt_Format->text(advert->format + " : " + advert->placement);
  if (txt_Countdown) {
    const int left = SecondsLeft(advert->endsAt(), Time::realtimeSinceStartupAsDouble());
    if (left > 0) {
      txt_Countdown->text("Ends in " + std::to_string(left));
    } else {
      // Time is up, but an advert without autoClose stays until the button is pressed.
      txt_Countdown->text(advert->autoClose ? "Closing" : "Close the advert to continue");
    }
  }
}

}  // namespace sc

// The game's five scenes, each minimal for now: its menu object (with the panels that exist so
// far), a camera, and the scene-wide objects other subsystems reach. Later subsystems fill them.
#include "content/GameScenes.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/VirtualCamera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/AudioManager.h"
#include "game/core/GameManager.h"
#include "game/core/InGame.h"
#include "game/core/Loading.h"
#include "game/core/MainMenu.h"
#include "game/core/Manager.h"
#include "game/core/RaceMenu.h"
#include "game/core/SceneID.h"
#include "game/core/Splash.h"
#include "game/ui/Panel.h"

namespace sc::content {
namespace {

constexpr float kTwoPi = 6.28318530718f;

// A soft looping chord; whole periods fit the clip so the loop does not click.
AudioClipPtr Tune(const char* name, float root) {
  // Any root that is a multiple of 0.5 Hz closes the loop over the 4 seconds. With 165, the three
  // tones run 660, 990 and 1320 periods and the 0.5 Hz beat runs 2. A new length, ratio or beat
  // rate has to keep these counts whole. The callback captures root by value, so it doesn't depend
  // on this call's parameter staying alive.
  return AudioClip::Create(name, 4.f, [root](int i, int rate) {
    // The cast comes before the division; with two ints, t would stay at 0 for a whole second at a
    // time.
    const float t = static_cast<float>(i) / rate;
    // Swings between 0.2 and 1.0, so the chord swells but does not fall silent.
    const float beat = 0.6f + 0.4f * std::sin(kTwoPi * 0.5f * t);
    // The tone weights add up to at most 2.0, so with the 0.08 gain a sample stays within 0.16 of
    // zero.
    return 0.08f * beat *
           (std::sin(kTwoPi * root * t) + 0.6f * std::sin(kTwoPi * root * 1.5f * t) +
            0.4f * std::sin(kTwoPi * root * 2.f * t));
  });
}

// The function-local static builds the clip on the first call, and later calls share it. Returning
// by value hands out a copy of the pointer, so the move in AddMenu can't empty the static one.
AudioClipPtr MenuMusic() {
  static AudioClipPtr clip = Tune("MenuMusic", 220.f);
  return clip;
}

AudioClipPtr GameMusic() {
  static AudioClipPtr clip = Tune("GameMusic", 165.f);
  return clip;
}

AudioClipPtr ButtonClickClip() {
  // By the end of the 0.06 seconds the decay is down to exp(-4.8), about 0.008, and the 1200 Hz
  // tone has made 72 whole periods, so the click ends close to zero instead of being cut off.
  static AudioClipPtr clip = AudioClip::Create("ButtonClick", 0.06f, [](int i, int rate) {
    const float t = static_cast<float>(i) / rate;
    return 0.4f * std::exp(-t * 80) * std::sin(kTwoPi * 1200 * t);
  });
  return clip;
}

// Adds the RectTransform that Stretched and Label fetch and use without a null check, so UI
// objects built here should start from this function.
GameObject* UiObject(const char* name, Transform* parent) {
  GameObject* obj = GameObject::Create(name, parent);
  obj->AddComponent<RectTransform>();
  return obj;
}

// A full-screen UI object.
GameObject* Stretched(const char* name, Transform* parent) {
  GameObject* obj = UiObject(name, parent);
  obj->GetComponent<RectTransform>()->SetStretched();
  return obj;
}

// The anchor is the middle of the parent, so `at` is an offset from the centre, with negative y
// below it.
Text* Label(const char* name, Transform* parent, Vector2 at, Vector2 size, int fontSize) {
  GameObject* obj = UiObject(name, parent);
  obj->GetComponent<RectTransform>()->SetAnchored(Vector2{0.5f, 0.5f}, at, size);
  auto* text = obj->AddComponent<Text>();
  text->fontSize(fontSize);
  text->color(Color::white());
  return text;
}

// Pass true where the caller needs a CameraBrain: BuildGameplay fetches it from the returned
// object for its Manager.
GameObject* AddCamera(bool brain) {
  GameObject* obj = GameObject::Create("Main Camera");
  obj->tag("MainCamera");
  obj->transform()->position(Vector3{0, 5, -10});
  obj->AddComponent<Camera>();
  if (brain) obj->AddComponent<CameraBrain>();
  return obj;
}

// The menu object with its canvas; panels go under the canvas.
template <class M>
M* AddMenu(AudioClipPtr music) {
  GameObject* obj = GameObject::Create("Menu");
  auto* menu = obj->AddComponent<M>();
  // Set once AddComponent has returned, so code that M runs while it is being added does not see
  // the music yet.
  menu->Music = std::move(music);
  GameObject* canvas = Stretched("Canvas", obj->transform());
  canvas->AddComponent<Canvas>();
  return menu;
}

// A hidden screen standing in for one that does not exist yet, listed on the menu.
void AddPlaceholderPanel(Menu* menu, const char* name, Panel::ID id) {
  // Finds the canvas by the name AddMenu gave it, so the two strings must stay the same and
  // AddMenu must have run first.
  Transform* canvas = menu->transform()->Find("Canvas");
  GameObject* obj = Stretched(name, canvas);
  obj->AddComponent<PlaceholderPanel>()->screen = id;
  obj->SetActive(false);
  // The list holds Panel pointers, so the component is fetched by its base type; panels appear in
  // the order of the calls.
  menu->panels.push_back(obj->GetComponent<Panel>());
}

void BuildSplash(Scene&) {
  AddCamera(false);
  AddMenu<Splash>(MenuMusic());
}

void BuildMainMenu(Scene&) {
  AddCamera(false);
  auto* menu = AddMenu<MainMenu>(MenuMusic());
  AddPlaceholderPanel(menu, "Home", Panel::ID::Home);
  AddPlaceholderPanel(menu, "PlayerAssembly", Panel::ID::PlayerAssembly);
}

// The only builder here that adds a Manager. It fills in the camera, close-up camera and
// Interactables pointers itself, so a new scene that needs a Manager has to wire them the same
// way.
void BuildGameplay(Scene&) {
  GameObject* camera = AddCamera(true);
  AddMenu<InGame>(GameMusic());
  GameObject* obj = GameObject::Create("Manager");
  auto* manager = obj->AddComponent<Manager>();
  obj->AddComponent<GameManager>();
  manager->cam = camera->GetComponent<CameraBrain>();
  GameObject* closeUp = GameObject::Create("TransformationCam", obj->transform());
  manager->TransformationCam = closeUp->AddComponent<VirtualCamera>();
  // Starts switched off; the manager holds a direct pointer to the virtual camera, so it needs no
  // search by name to reach it.
  closeUp->SetActive(false);
  // An empty root object, not a child of Manager; PlaceRescueStart looks under it and adds the
  // rescue spot there.
  GameObject* interactables = GameObject::Create("Interactables");
  manager->Interactables = interactables;
}

void BuildRace(Scene&) {
  AddCamera(true);
  AddMenu<RaceMenu>(GameMusic());
  GameObject::Create("GameManager")->AddComponent<GameManager>();
}

// Uses the same InGame menu as Gameplay but adds no Manager, so code shared by both scenes can't
// count on finding one here.
void BuildDesert(Scene&) {
  AddCamera(true);
  AddMenu<InGame>(GameMusic());
  GameObject::Create("GameManager")->AddComponent<GameManager>();
}

GameObject* BuildLoadingScreen() {
  GameObject* root = Stretched("Loading", nullptr);
  auto* canvas = root->AddComponent<Canvas>();
  canvas->sortingOrder(1000);  // above every screen and pop-up
  auto* loading = root->AddComponent<Loading>();
  loading->group = root->AddComponent<CanvasGroup>();

  // Opaque and full-screen, and created ahead of the bar and labels, which have to show on top of
  // it.
  GameObject* background = Stretched("Background", root->transform());
  background->AddComponent<Image>()->color(Color{0.08f, 0.09f, 0.12f, 1.f});

  GameObject* bar = UiObject("Progress", root->transform());
  bar->GetComponent<RectTransform>()->SetAnchored(Vector2{0.5f, 0.5f}, Vector2{0, -60},
                                                  Vector2{800, 28});
  bar->AddComponent<Image>()->color(Color{0.2f, 0.22f, 0.28f, 1.f});
  // A child of the bar, so its stretched rectangle is measured against the bar's 800 by 28 and not
  // the screen.
  GameObject* fill = Stretched("Fill", bar->transform());
  fill->AddComponent<Image>()->color(Color{1.f, 0.62f, 0.1f, 1.f});
  auto* slider = bar->AddComponent<Slider>();
  // The slider counts in whole percent, so a value of 50 fills half the bar.
  slider->minValue(0);
  slider->maxValue(100);
  slider->wholeNumbers(true);
  slider->fillRect(fill->GetComponent<RectTransform>());
  // Display only: the player can't drag the progress.
  slider->interactable(false);
  loading->sdr_progress = slider;

  loading->txt_progress =
      Label("Percent", root->transform(), Vector2{0, -110}, Vector2{300, 40}, 28);
  // Matches the slider's lower end, so text and bar agree before the first progress update.
  loading->txt_progress->text("0 %");
  loading->txt_Message = Label("Message", root->transform(), Vector2{0, 20}, Vector2{600, 60}, 40);
  loading->txt_Message->text("Loading...");
  return root;
}

GameObject* BuildAudioManager() {
  GameObject* root = GameObject::Create("AudioManager");
  auto* manager = root->AddComponent<AudioManager>();

  // No clip is set here, because the tracks travel with the menus in their Music field.
  auto* music = GameObject::Create("Music", root->transform())->AddComponent<AudioSource>();
  music->loop = true;
  music->playOnAwake = false;
  music->ignoreListenerPause = true;  // the music goes on while the loading screen pauses
  music->volume = 0.6f;
  manager->MusicSource = music;

  auto* click = GameObject::Create("ButtonClick", root->transform())->AddComponent<AudioSource>();
  click->clip = ButtonClickClip();
  click->playOnAwake = false;
  click->ignoreListenerPause = true;  // the loading bar clicks at time scale 0
  manager->ButtonClick = click;
  return root;
}

}  // namespace

// SceneID values double as positions in the build list, so the table must follow the order of the
// enum. One scene registered earlier would push all five up by one place.
void RegisterGameScenes() {
  struct Entry {
    SceneID id;
    void (*build)(Scene&);
  };
  const Entry scenes[] = {{SceneID::Splash, &BuildSplash},
                          {SceneID::MainMenu, &BuildMainMenu},
                          {SceneID::Gameplay, &BuildGameplay},
                          {SceneID::Race, &BuildRace},
                          {SceneID::Desert, &BuildDesert}};
  for (const Entry& e : scenes) {
    int index = SceneManager::AddToBuild(SceneName(e.id), e.build);
    // A mismatch is only logged; the scene stays registered at the position it got.
    if (index != static_cast<int>(e.id))
      Log::Error(std::string("GameScenes : scene '") + SceneName(e.id) + "' is at position " +
                 std::to_string(index) + " of the build list, not " +
                 std::to_string(static_cast<int>(e.id)) + "; register the game's scenes first");
  }
  // Hands over the builder functions under the path constants of their classes, so the strings
  // aren't repeated here.
  Resources::RegisterTemplate(Loading::kTemplatePath, &BuildLoadingScreen);
  Resources::RegisterTemplate(AudioManager::kTemplatePath, &BuildAudioManager);
}

}  // namespace sc::content

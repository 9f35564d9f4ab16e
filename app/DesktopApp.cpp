#include "app/DesktopApp.h"

#define SDL_MAIN_HANDLED
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <memory>
#include <string>

#include "app/Autoplay.h"
#include "app/platform/FontAtlas.h"
#include "app/platform/FrameBuilder.h"
#include "app/platform/GlRenderDevice.h"
#include "app/platform/GraphicsSettings.h"
#include "app/platform/HelpOverlay.h"
#include "app/platform/InputMapper.h"
#include "app/platform/Png.h"
#include "app/platform/SdlAudio.h"
#include "app/platform/UiBuilder.h"
#include "app/platform/Window.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Screen.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/Platform.h"
#include "engine/services/RecordingPlatformBackend.h"
#include "engine/ui/Canvas.h"
#include "game/core/Settings.h"

namespace sc::app {
namespace {

using Clock = std::chrono::steady_clock;

// The longest real time one frame may report (a debugger stop or a dragged window must not
// turn into a huge step).
constexpr double kMaxFrameSeconds = 0.1;

}  // namespace

int RunDesktop(const RunnerOptions& given, std::ostream& out) {
  RunnerOptions options = given;
  // A recording needs the random state it ran with, even when none was asked for.
  if (options.record && !options.randomState) options.randomState = FreshRandomState();
  SDL_SetMainReady();
  const bool screenshot = options.screenshot.has_value();
  WindowOptions wo;
  wo.width = options.width;
  wo.height = options.height;
  wo.fullscreen = options.fullscreen;
  wo.hidden = screenshot;
  wo.vsync = options.vsync && !screenshot;
  std::string error;
  std::unique_ptr<Window> window = Window::Open(wo, error);
  if (!window) {
    std::cerr << "shiftcity: " << error << "\n";
    return kNoDisplayExitCode;
  }
  std::unique_ptr<GlRenderDevice> device = GlRenderDevice::Create(error);
  if (!device) {
    std::cerr << "shiftcity: the renderer cannot start: " << error << "\n";
    return kNoDisplayExitCode;
  }
  std::unique_ptr<FontAtlas> font = FontAtlas::LoadDefault(error);
  if (!font) std::cerr << "shiftcity: " << error << "; text will not show\n";
  Log::Info("renderer: " + window->rendererName());

  std::unique_ptr<SdlAudio> audio;
  if (!options.mute && !screenshot) {
    audio = SdlAudio::Open(error);
    if (!audio) Log::Warning("no sound: " + error);
  }

  // Game controllers: those plugged in now and later arrive as device-added events.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
    Log::Warning(std::string("no game controllers: ") + SDL_GetError());
  float dpi = 0;
  if (SDL_GetDisplayDPI(0, &dpi, nullptr, nullptr) == 0 && dpi > 0) Screen::dpi(dpi);
  InputMapper input;
  if (!StartGame(options, out)) return 1;

  // The save store is open now: the graphics preset comes from it (or is chosen and saved).
  std::string warning;
  GraphicsQuality quality = LoadGraphicsQuality(KeyValueStore::Current(), window->rendererName(),
                                                ParseGraphicsPreset(options.graphics), warning);
  if (!warning.empty()) Log::Warning("graphics: " + warning);
  quality.shadows.mapSize = std::min(
      quality.shadows.mapSize, device->maxTextureSize() / std::max(quality.shadows.cascades, 1));
  device->resolution(quality.resolutionScale, quality.msaaSamples);
  Log::Info("graphics: " + Describe(quality));
  RetakeOpenedValues();
  SkinnedMeshRenderer::skinOnGpu(options.gpuSkinning);

  FrameBuilder frameBuilder;
  frameBuilder.shadowSettings(quality.shadows);
  // The settings screen changes the saved preset and scale while the game runs: the next
  // frame is drawn with them (the command line's preset only holds until then).
  int settingsSeen = Settings::revision();
  int savedPreset = Settings::GraphicsPreset();
  float savedScale = Settings::ResolutionScale();
  auto applyGraphics = [&] {
    if (settingsSeen == Settings::revision()) return;
    settingsSeen = Settings::revision();
    if (Settings::GraphicsPreset() == savedPreset && Settings::ResolutionScale() == savedScale)
      return;
    savedPreset = Settings::GraphicsPreset();
    savedScale = Settings::ResolutionScale();
    std::string why;
    GraphicsQuality q =
        LoadGraphicsQuality(KeyValueStore::Current(), window->rendererName(), std::nullopt, why);
    q.shadows.mapSize =
        std::min(q.shadows.mapSize, device->maxTextureSize() / std::max(q.shadows.cascades, 1));
    device->resolution(q.resolutionScale, q.msaaSamples);
    frameBuilder.shadowSettings(q.shadows);
    Log::Info("graphics: " + Describe(q));
  };
  // A phone buzzes; the desktop rumbles the controllers instead.
  size_t buzzesSeen = 0;
  auto rumble = [&] {
    auto* recorder = dynamic_cast<RecordingPlatformBackend*>(&Platform::backend());
    if (!recorder) return;
    const auto& buzzes = recorder->vibrations();
    if (buzzes.size() < buzzesSeen) buzzesSeen = 0;  // a new backend
    for (; buzzesSeen < buzzes.size(); ++buzzesSeen)
      input.Rumble(buzzes[buzzesSeen].seconds, buzzes[buzzesSeen].strength);
  };
  UiBuilder uiBuilder(font.get());
  HelpOverlay help;
  help.visible(options.showHelp);
  RenderFrame frame;
  UiFrame ui;
  Autoplay driver(options);

  int frameBudget = -1;  // unlimited
  if (options.frames) frameBudget = *options.frames;
  if (options.seconds)
    frameBudget = static_cast<int>(*options.seconds / options.frameSeconds + 0.5);
  if (screenshot && frameBudget < 0) frameBudget = 30;
  if (screenshot) frameBudget = std::max(frameBudget, 1);

  bool running = true;
  bool focusLost = false, minimised = false;
  int frames = 0;
  double renderSeconds = 0;
  const auto start = Clock::now();
  auto last = start;
  // Cameras take their aspect from Screen, canvases their scale from their own screen size.
  // --record: every input event with its frame, the window's size whenever it changes, and
  // fixed steps of game time (one per drawn frame), so the run plays back headless.
  std::unique_ptr<ReplayRecorder> recorder;
  std::vector<ReplayScreen> screens;
  if (options.record) recorder = std::make_unique<ReplayRecorder>();
  auto setScreen = [&] {
    const int w = window->drawableWidth(), h = window->drawableHeight();
    if (w <= 0 || h <= 0) return;
    if (recorder && (screens.empty() || screens.back().width != w || screens.back().height != h)) {
      if (!screens.empty() && screens.back().frame == frames) screens.pop_back();
      screens.push_back({frames, w, h});
    }
    SetScreenSize(w, h);
  };
  setScreen();
  int exitCode = 0;
  ColdStartClock coldStart;

  // The game closes itself through the platform service (the exit pop-up's leave button).
  while (running && !Platform::quitRequested() && (frameBudget < 0 || frames < frameBudget)) {
    if (recorder) recorder->CaptureBefore(frames);
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      if (e.type == SDL_QUIT) running = false;
      if (e.type == SDL_WINDOWEVENT) {
        switch (e.window.event) {
          case SDL_WINDOWEVENT_FOCUS_LOST:
            focusLost = true;
            break;
          case SDL_WINDOWEVENT_FOCUS_GAINED:
            focusLost = false;
            break;
          case SDL_WINDOWEVENT_MINIMIZED:
            minimised = true;
            break;
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_MAXIMIZED:
          case SDL_WINDOWEVENT_SHOWN:
            minimised = false;
            break;
          default:
            break;
        }
      }
      switch (input.Handle(e, window->width(), window->height(), window->drawableWidth(),
                           window->drawableHeight())) {
        case InputMapper::Action::ToggleHelp:
          help.Toggle();
          break;
        case InputMapper::Action::ToggleFullscreen:
          window->SetFullscreen(!window->fullscreen());
          break;
        case InputMapper::Action::Quit:
          running = false;
          break;
        case InputMapper::Action::ControllerLost:
          Settings::ControllerLost();
          break;
        case InputMapper::Action::ControllerAdded:
        case InputMapper::Action::None:
          break;
      }
    }
    // A screenshot run never pauses: its hidden window has no focus to lose.
    const bool shouldPause = !screenshot && (focusLost || minimised);
    if (shouldPause != Engine::paused()) {
      Engine::Pause(shouldPause);
      if (audio) audio->Pause(shouldPause);
      if (shouldPause) input.ReleaseAll();
    }

    auto now = Clock::now();
    double dt = std::chrono::duration<double>(now - last).count();
    last = now;
    // The same picture on every machine; the same steps as the replay will take.
    if (screenshot || recorder) dt = options.frameSeconds;
    dt = std::min(dt, kMaxFrameSeconds);

    if (Engine::paused()) {
      SDL_WaitEventTimeout(nullptr, 100);  // idle until the window comes back
      continue;
    }

    setScreen();
    input.BeginFrame();
    driver.BeforeFrame(frames);
    if (recorder) {
      recorder->StopCapture();
      recorder->InFrame(true);
    }
    Engine::Tick(dt);
    if (recorder) recorder->InFrame(false);
    if (audio) audio->Pump();
    applyGraphics();
    rumble();

    auto renderStart = Clock::now();
    const int w = window->drawableWidth(), h = window->drawableHeight();
    frameBuilder.Build(frame, w, h);
    uiBuilder.Build(ui, w, h);
    if (help.visible()) help.Append(ui, font.get(), input.mappingLines());
    device->Draw(frame, ui, font.get());
    renderSeconds += std::chrono::duration<double>(Clock::now() - renderStart).count();
    coldStart.AfterFrame(frames, out);
    ++frames;

    if (screenshot && frames == frameBudget) {
      std::string why;
      if (!WritePng(*options.screenshot, w, h, ReadFramebuffer(w, h), why)) {
        std::cerr << "shiftcity: " << why << "\n";
        exitCode = 1;
      }
    }
    window->Swap();
  }

  const double wall = std::chrono::duration<double>(Clock::now() - start).count();
  driver.Finish();
  std::optional<ReplayFile> recording;
  if (recorder) {
    recorder->StopCapture();
    recording = TakeRecording(options, *recorder, frames, std::move(screens));
  }
  audio.reset();
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  out << "fps: " << (wall > 0 ? frames / wall : 0.0) << "\n";
  out << "render_ms_per_frame: " << (frames > 0 ? renderSeconds * 1000.0 / frames : 0.0) << "\n";
  FinishGame(frames, wall, out);
  if (recording && !SaveRecording(*recording, *options.record, out)) exitCode = 1;
  return exitCode;
}

}  // namespace sc::app

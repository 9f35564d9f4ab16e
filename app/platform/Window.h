#pragma once
// The desktop window and its GL context (SDL2). One per process.
#include <memory>
#include <string>

union SDL_Event;

namespace sc::app {

struct WindowOptions {
  std::string title = "ShiftCity";
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  bool hidden = false;  // screenshots and benchmarks: nothing shows on the desktop
  bool vsync = true;
};

class Window {
 public:
  // Opens the window with an OpenGL 3.3 core context; null with the reason in `error` when no
  // display or no such context is available.
  static std::unique_ptr<Window> Open(const WindowOptions& options, std::string& error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Drawable size in pixels (differs from the window size on high-density screens).
  int drawableWidth() const;
  int drawableHeight() const;
  int width() const;
  int height() const;
  void Swap();
  void SetFullscreen(bool on);
  bool fullscreen() const { return fullscreen_; }
  // The GL renderer string, for the log.
  std::string rendererName() const;

 private:
  Window() = default;
  struct Impl;
  std::unique_ptr<Impl> impl_;
  bool fullscreen_ = false;
};

}  // namespace sc::app

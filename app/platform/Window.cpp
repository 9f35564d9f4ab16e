/*
 * Opens an SDL window with an OpenGL context and forwards size, swap and fullscreen calls to it.
 * Open works in a fixed order: hints, video subsystem, GL attributes, window, context, then swap
 * interval. A failure in the subsystem, window or context step returns null with SDL's message in
 * `error`, and Impl's destructor releases whatever had been created. The other methods use the
 * handles unchecked, relying on Open having succeeded.
 */
#include "app/platform/Window.h"

#include <SDL.h>

#include "app/platform/Gl.h"

namespace sc::app {

struct Window::Impl {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  // Releases in reverse order of creation, the context before its window and the subsystem last.
  // The null checks cover an Open that stopped halfway.
  ~Impl() {
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
};

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string& error) {
  // Touch events must not also arrive as synthetic mouse events (and vice versa): the input
  // mapper turns each into its own pointer.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("no display: ") + SDL_GetError();
    return nullptr;
  }
  std::unique_ptr<Window> w(new Window());
  // Impl is created only once the subsystem is running, because its destructor always quits it.
  w->impl_ = std::make_unique<Impl>();
  // SDL reads these attributes when it creates the window and context, so they must be set before
  // both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  // The desktop variant keeps the current display mode, so `width` and `height` do not change the
  // resolution.
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  w->impl_->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                      SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
  if (!w->impl_->window) {
    error = std::string("cannot create a window: ") + SDL_GetError();
    return nullptr;
  }
  w->impl_->context = SDL_GL_CreateContext(w->impl_->window);
  if (!w->impl_->context) {
    error = std::string("cannot create an OpenGL 3.3 core context: ") + SDL_GetError();
    return nullptr;
  }
  SDL_GL_MakeCurrent(w->impl_->window, w->impl_->context);
  // -1 asks for adaptive vsync, which not every driver supports; 1 is plain vsync. The swap
  // interval applies to the current context, so this must follow SDL_GL_MakeCurrent.
  if (options.vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
  if (!options.vsync) SDL_GL_SetSwapInterval(0);
  w->fullscreen_ = options.fullscreen;
  return w;
}

// Defaulted here because unique_ptr needs the complete Impl to delete it, and the header only
// declares it.
Window::~Window() = default;

int Window::drawableWidth() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(impl_->window, &w, &h);
  return w;
}

int Window::drawableHeight() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(impl_->window, &w, &h);
  return h;
}

int Window::width() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(impl_->window, &w, &h);
  return w;
}

int Window::height() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(impl_->window, &w, &h);
  return h;
}

void Window::Swap() { SDL_GL_SwapWindow(impl_->window); }

void Window::SetFullscreen(bool on) {
  SDL_SetWindowFullscreen(impl_->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  fullscreen_ = on;
}

// glGetString returns null when no context is current, and building a std::string from null is
// undefined, hence the "?".
std::string Window::rendererName() const {
  const GLubyte* name = glGetString(GL_RENDERER);
  const GLubyte* version = glGetString(GL_VERSION);
  return std::string(name ? reinterpret_cast<const char*>(name) : "?") + " / " +
         (version ? reinterpret_cast<const char*>(version) : "?");
}

}  // namespace sc::app

/*
 * Holds the one full-screen test advert that can be up at a time, shared by its callers behind one
 * mutex. Begin claims the screen and returns a token, and End frees it only for the matching
 * token, so a late or repeated End is harmless. Actions run after the lock is released, because
 * they may call back into the screen.
 */
#include "engine/services/ads/TestAdvertScreen.h"

#include <mutex>
#include <utility>

#include "engine/core/Time.h"

namespace sc {

namespace {

struct Screen {
  std::mutex lock;
  uint64_t nextToken = 1;
  uint64_t token = 0;  // 0: nothing on screen
  TestAdvert advert;
  TestAdvertScreen::EndAction onEnd;
  TestAdvertScreen::ClickAction onClick;
};

Screen& State() {
  static Screen* s = new Screen;  // never destroyed: workers may end an advert at exit
  return *s;
}

}  // namespace

uint64_t TestAdvertScreen::Begin(TestAdvert advert, EndAction onEnd, ClickAction onClick) {
  Screen& s = State();
  std::lock_guard guard(s.lock);
  if (s.token) return 0;
  s.token = s.nextToken++;
  s.advert = std::move(advert);
  s.onEnd = std::move(onEnd);
  s.onClick = std::move(onClick);
  return s.token;
}

void TestAdvertScreen::End(uint64_t token, bool watchedToEnd, double at) {
  EndAction onEnd;
  {
    Screen& s = State();
    std::lock_guard guard(s.lock);
    if (!token || s.token != token) return;
    // Freed before the action runs, so the action can begin another advert.
    s.token = 0;
    onEnd = std::move(s.onEnd);
    s.onEnd = nullptr;
    s.onClick = nullptr;
  }
  if (onEnd) onEnd(watchedToEnd, at);
}

std::optional<TestAdvert> TestAdvertScreen::current() {
  Screen& s = State();
  std::lock_guard guard(s.lock);
  if (!s.token) return std::nullopt;
  return s.advert;
}

bool TestAdvertScreen::busy() {
  Screen& s = State();
  std::lock_guard guard(s.lock);
  return s.token != 0;
}

void TestAdvertScreen::Close() {
  const double now = Time::realtimeSinceStartupAsDouble();
  uint64_t token = 0;
  bool watched = false;
  {
    Screen& s = State();
    std::lock_guard guard(s.lock);
    token = s.token;
    watched = now >= s.advert.endsAt();
  }
  // End takes the lock itself, so it must be called outside the block. With nothing on screen the
  // token is 0 and End returns.
  End(token, watched, now);
}

void TestAdvertScreen::Click() {
  const double now = Time::realtimeSinceStartupAsDouble();
  ClickAction onClick;
  {
    Screen& s = State();
    std::lock_guard guard(s.lock);
    if (!s.token) return;
    onClick = s.onClick;
  }
  if (onClick) onClick(now);
}

void TestAdvertScreen::Reset() {
  Screen& s = State();
  std::lock_guard guard(s.lock);
  // `nextToken` is kept, so tokens from before the reset never match a later advert.
  s.token = 0;
  s.onEnd = nullptr;
  s.onClick = nullptr;
}

}  // namespace sc

#include "tests/support/EngineFixture.h"

#include <cmath>

namespace sc::test {

void EngineFixture::SetUp() { Engine::Reset(); }
void EngineFixture::TearDown() { Engine::Reset(); }

void EngineFixture::Frames(int n, double dt) {
  for (int i = 0; i < n; ++i) Engine::Tick(dt);
}

void EngineFixture::Seconds(double seconds, double dt) {
  Frames(static_cast<int>(std::llround(seconds / dt)), dt);
}

}  // namespace sc::test

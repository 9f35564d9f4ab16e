#include "tests/support/EngineFixture.h"

#include <cmath>

#include "engine/math/Random.h"

namespace sc::test {

void EngineFixture::SetUp() {
  Engine::Reset();
  // The shared random stream as a fresh process has it, so a test plays the same whether it
  // runs alone (as ctest runs it) or after others in one process.
  Random::state(RandomStream().state());
}
void EngineFixture::TearDown() { Engine::Reset(); }

void EngineFixture::Frames(int n, double dt) {
  for (int i = 0; i < n; ++i) Engine::Tick(dt);
}

void EngineFixture::Seconds(double seconds, double dt) {
  Frames(static_cast<int>(std::llround(seconds / dt)), dt);
}

}  // namespace sc::test

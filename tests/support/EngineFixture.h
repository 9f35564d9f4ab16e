#pragma once
// A fresh engine for every test: no objects, clocks at zero, nothing queued. Frames are ticked
// with a fixed real step (default: one physics step per frame).
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace sc::test {

class EngineFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Ticks n frames of dt real seconds each.
  static void Frames(int n, double dt = 0.02);
  // Ticks until `seconds` of real time have passed.
  static void Seconds(double seconds, double dt = 0.02);
};

}  // namespace sc::test

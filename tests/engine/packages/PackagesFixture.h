#pragma once
// A flat world for the package tests: a large static ground whose top is at y = 0, scripted
// input that tests hold on named axes, and the package singletons emptied between tests.
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/packages/Prefabs.h"
#include "engine/packages/vehicles/VehicleSystem.h"
#include "tests/support/EngineFixture.h"

namespace sc::test {

class PackagesFixture : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    source_ = Input::NewSourceId();
    ResetVehicleSystem();
  }
  void TearDown() override {
    Input::ReleaseSource(source_);
    EngineFixture::TearDown();
    ResetVehicleSystem();
  }

  static void ResetVehicleSystem() {
    auto& vs = VehicleSystem::Inst();
    vs.allVehicles.clear();
    vs.activePlayerVehicle.reset();
    vs.activePlayerCamera.reset();
    vs.mobileButtons.reset();
  }

  static Transform* Ground(float size = 400.f) {
    return PackagePrefabs::CreateBlock("Ground", {0.f, -0.5f, 0.f}, {size, 1.f, size});
  }

  void Hold(std::string_view axis, float value) { Input::SetAxisValue(source_, axis, value); }
  void Let(std::string_view axis) { Input::ReleaseAxis(source_, axis); }

  int source_ = 0;
};

}  // namespace sc::test

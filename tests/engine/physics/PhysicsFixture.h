/*
 * Gives physics tests a known starting state, quick ways to build bodies, and a component that
 * counts the contact hooks reaching its object. A test builds its objects, attaches recorders
 * where it expects events, advances frames and then reads the counters.
 */
#pragma once
// A fresh engine and default physics settings per test, plus builders for common bodies.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/EngineFixture.h"

namespace sc::test {

// Records every contact hook it receives.
class ContactRecorder : public Behaviour {
  SC_OBJECT(ContactRecorder, Behaviour)
  void OnCollisionEnter(const Collision& c) override {
    ++collisionEnters;
    // Kept as a copy so a test can inspect the contacts after the hook has returned.
    lastEnter = c;
    // Names from collisions and triggers share this list in order of arrival. A missing collider
    // adds an empty name, so the length still matches the number of enters.
    others.push_back(c.collider ? c.collider->name() : "");
  }
  void OnCollisionExit(const Collision& c) override { ++collisionExits; }
  void OnTriggerEnter(Collider& other) override {
    ++triggerEnters;
    others.push_back(other.name());
  }
  void OnTriggerExit(Collider& other) override { ++triggerExits; }

  int collisionEnters = 0, collisionExits = 0, triggerEnters = 0, triggerExits = 0;
  Collision lastEnter;
  std::vector<std::string> others;
};

class PhysicsFixture : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    Physics::gravity(Vector3(0, -9.81f, 0));
    Physics::queriesHitTriggers(true);
    // Layer rules, like gravity and the trigger setting, are global, so a pair ignored by one test
    // would otherwise leak into the next.
    for (int a = 0; a < 32; ++a)
      for (int b = 0; b < 32; ++b) Physics::IgnoreLayerCollision(a, b, false);
  }

  static GameObject* Box(const std::string& name, const Vector3& position,
                         const Vector3& size = Vector3::one(), bool body = false) {
    GameObject* go = GameObject::Create(name);
    go->transform()->position(position);
    go->AddComponent<BoxCollider>()->size(size);
    // Without a Rigidbody the collider is static: it takes part in contacts and queries but does
    // not fall.
    if (body) go->AddComponent<Rigidbody>();
    return go;
  }
  static GameObject* Sphere(const std::string& name, const Vector3& position, float radius = 0.5f,
                            bool body = false) {
    GameObject* go = GameObject::Create(name);
    go->transform()->position(position);
    go->AddComponent<SphereCollider>()->radius(radius);
    if (body) go->AddComponent<Rigidbody>();
    return go;
  }
  // A 100 x 1 x 100 slab whose top face is at y = 0.
  static GameObject* Ground() { return Box("Ground", Vector3(0, -0.5f, 0), Vector3(100, 1, 100)); }
};

}  // namespace sc::test

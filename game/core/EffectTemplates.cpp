/*
 * Builds the spark and dust particle objects in code and registers their builder functions under
 * the template paths. Both start from one shared burst setup and then set their own colour, size,
 * speed and lifetime.
 */
#include "game/core/EffectTemplates.h"

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/render/ParticleSystem.h"

namespace sc {
namespace {

ParticleSystem* Burst(const char* name, ParticleSprite sprite, int count) {
  GameObject* go = GameObject::Create(name);
  auto* ps = go->AddComponent<ParticleSystem>();
  ps->sprite = sprite;
  ps->loop = false;
  ps->playOnAwake = true;
  ps->duration = 0.2f;
  ps->rateOverTime = 0;
  // With no emission over time, the burst is the whole effect; the particle limit equals its count
  // so that none of it is cut.
  ps->burstCount = count;
  ps->maxParticles = count;
  // The spawn rotation of a contact spark is not an aim, so the burst goes every way.
  ps->shape = ParticleSystemShape::Sphere;
  ps->colorOverLifetime = true;
  return ps;
}

GameObject* BuildSparks() {
  ParticleSystem* ps = Burst("Sparks", ParticleSprite::Spark, 18);
  ps->shapeRadius = 0.15f;
  ps->startColor = Color(1.f, 0.9f, 0.5f, 1.f);
  ps->endColor = Color(1.f, 0.4f, 0.1f, 0.f);
  ps->startSize = 0.22f;
  ps->startSpeed = 7.f;
  ps->startLifetime = 0.6f;
  ps->gravityModifier = 1.f;
  return ps->gameObject();
}

GameObject* BuildDust() {
  ParticleSystem* ps = Burst("Dust", ParticleSprite::Dust, 48);
  ps->shapeRadius = 6.f;
  ps->startColor = Color(0.58f, 0.55f, 0.5f, 0.4f);
  ps->endColor = Color(0.62f, 0.6f, 0.56f, 0.f);
  ps->startSize = 3.5f;
  ps->endSizeMultiplier = 2.2f;
  ps->startSpeed = 2.5f;
  // Has to stay below the two seconds after which the effect pool takes the object back.
  ps->startLifetime = 1.9f;
  ps->gravityModifier = -0.05f;
  return ps->gameObject();
}

}  // namespace

void EffectTemplates::Register() {
  // The check lets Core::Inst call this again after a failed load without registering a path
  // twice.
  if (!Resources::HasTemplate(kSparks)) Resources::RegisterTemplate(kSparks, &BuildSparks);
  if (!Resources::HasTemplate(kDust)) Resources::RegisterTemplate(kDust, &BuildDust);
}

}  // namespace sc

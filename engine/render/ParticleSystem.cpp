/*
 * Runs each emitter as a small state machine over a flat particle list. Play arms a cycle, and
 * Simulate then ages and moves the existing particles before emitting new ones, so a newborn is
 * first moved on the next step. Emission ends before playing does: a finished cycle waits for its
 * last particle. Random draws happen only while a particle is being created, so their order
 * decides whether a run repeats.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/render/RenderRegistry.h"

namespace sc {

namespace {
// Acceleration along world Y, scaled by gravityModifier in Simulate; the default modifier of 0
// switches it off.
constexpr float kGravity = -9.81f;
}

void ParticleSystem::Reflect(Reflector<ParticleSystem>& r) {
  using P = ParticleSystem;
  r.Field("duration", &P::duration)
      .Field("loop", &P::loop)
      .Field("playOnAwake", &P::playOnAwake)
      .Field("startDelay", &P::startDelay)
      .Field("startLifetime", &P::startLifetime)
      .Field("startSpeed", &P::startSpeed)
      .Field("startSize", &P::startSize)
      .Field("startColor", &P::startColor)
      .Field("gravityModifier", &P::gravityModifier)
      .Field("simulationSpeed", &P::simulationSpeed)
      .Field("useUnscaledTime", &P::useUnscaledTime)
      .Field("rateOverTime", &P::rateOverTime)
      .Field("burstCount", &P::burstCount)
      .Field("maxParticles", &P::maxParticles)
      .Field("shape", &P::shape)
      .Field("shapeAngle", &P::shapeAngle)
      .Field("shapeRadius", &P::shapeRadius)
      .Field("colorOverLifetime", &P::colorOverLifetime)
      .Field("endColor", &P::endColor)
      .Field("endSizeMultiplier", &P::endSizeMultiplier)
      .Field("randomInitState", &P::randomInitState)
      .Field("sprite", &P::sprite)
      .Field("blend", &P::blend)
      // Messages carry whether the children play / clear too.
      .Method("Play", &P::Play)
      .Method("Clear", &P::Clear);
}

template <class F>
void ParticleSystem::ForTree(bool withChildren, F&& f) {
  if (!withChildren) {
    f(*this);
    return;
  }
  for (ParticleSystem* p : GetComponentsInChildren<ParticleSystem>(true)) f(*p);
}

void ParticleSystem::OnEnable() {
  RenderRegistry::Add(*this);
  // Starts this system alone, since child systems run their own OnEnable and follow their own
  // playOnAwake.
  if (playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() {
  RenderRegistry::Remove(*this);
  // Resetting the flags lets the next OnEnable start a new cycle; with playing_ still set, Play
  // would return early.
  playing_ = emitting_ = paused_ = false;
  particles_.clear();
}

void ParticleSystem::Play(bool withChildren) {
  ForTree(withChildren, [](ParticleSystem& p) {
    // Resuming keeps the cycle time, the carried fraction and the random stream, so the run goes
    // on as if never paused.
    if (p.paused_) {
      p.paused_ = false;
      return;
    }
    if (p.playing_) return;
    p.playing_ = true;
    p.emitting_ = true;
    p.time_ = 0.0f;
    p.delayLeft_ = std::max(p.startDelay, 0.0f);
    p.emitCarry_ = 0.0f;
    p.burstDue_ = true;
    p.random_.InitState(p.randomInitState);
    p.ReserveForPeak();
  });
}

void ParticleSystem::ReserveForPeak() {
  // Sized once for the most particles the cycle can have alive at a time (bursts of every cycle
  // a particle outlives, plus the rate over a lifetime): after the first Play a steady emitter
  // never grows its list again. Cleared lists keep their room.
  const float life = std::max(startLifetime, 1e-4f);
  const float cycle = std::max(duration, 1e-3f);
  // Bursts that can overlap: a 5 s life with a 2 s cycle gives ceil(2.5) + 1 = 4. A single cycle
  // has one.
  const double cycles = loop ? std::ceil(life / cycle) + 1.0 : 1.0;
  // Without looping, emission stops at the cycle's end, so 10 per second with a 5 s life and a 1 s
  // cycle counts 10 particles, not 50.
  const double rate = std::max(rateOverTime, 0.0f) * (loop ? life : std::min(life, cycle));
  // A tenth and two more for what the frame steps and the carried fraction let live a little
  // longer than a lifetime.
  const double peak = std::max(burstCount, 0) * cycles + std::ceil(rate * 1.1) + 2.0;
  const double cap = std::max(maxParticles, 0);
  const auto want = static_cast<size_t>(std::min(peak, cap));
  if (particles_.capacity() < want) particles_.reserve(want);
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
  ForTree(withChildren, [behavior](ParticleSystem& p) {
    // Simulate does not look at playing_, so particles left behind still move and age until they
    // die. Clearing paused_ lets them do so after a pause.
    p.playing_ = p.emitting_ = p.paused_ = false;
    if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) p.particles_.clear();
  });
}

void ParticleSystem::Pause(bool withChildren) {
  ForTree(withChildren, [](ParticleSystem& p) {
    // An idle, empty system is not marked paused, because the next Play would then only lift the
    // pause instead of starting a cycle.
    if (p.playing_ || !p.particles_.empty()) p.paused_ = true;
  });
}

void ParticleSystem::Clear(bool withChildren) {
  ForTree(withChildren, [](ParticleSystem& p) { p.particles_.clear(); });
}

bool ParticleSystem::IsAlive(bool withChildren) const {
  if (playing_ || !particles_.empty()) return true;
  if (!withChildren) return false;
  for (const ParticleSystem* p : GetComponentsInChildren<ParticleSystem>(true))
    if (p->playing_ || !p->particles_.empty()) return true;
  return false;
}

bool ParticleSystem::additive() const {
  if (blend != ParticleBlend::Auto) return blend == ParticleBlend::Additive;
  return sprite == ParticleSprite::Spark || sprite == ParticleSprite::Fire;
}

void ParticleSystem::Emit(int count) {
  if (count <= 0) return;
  // Room is capped at maxParticles: with 990 alive and a limit of 1000, Emit(50) asks for 1000 and
  // the last 40 EmitOne calls do nothing.
  const size_t want = std::min(particles_.size() + static_cast<size_t>(count),
                               static_cast<size_t>(std::max(maxParticles, 0)));
  // Grows by doubling as push_back would, but once for the whole call.
  if (particles_.capacity() < want) particles_.reserve(std::max(want, 2 * particles_.capacity()));
  for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
  // Returns before any random draw, so a particle dropped at the limit does not advance the
  // stream.
  if (static_cast<int>(particles_.size()) >= maxParticles) return;
  Transform* t = transform();
  Vector3 localPos = Vector3::zero();
  Vector3 localDir = Vector3::forward();
  switch (shape) {
    case ParticleSystemShape::Cone: {
      Vector2 disc = random_.insideUnitCircle() * shapeRadius;
      localPos = Vector3(disc.x, disc.y, 0.0f);
      // Uniform over the cone's spherical cap.
      float cosMax = std::cos(std::clamp(shapeAngle, 0.0f, 180.0f) * Mathf::Deg2Rad);
      // Equal steps in z cover equal areas on a sphere, so an even pick between cos(angle) and 1
      // does not crowd the axis. At 25 degrees z runs from about 0.906 to 1.
      float z = Mathf::Lerp(cosMax, 1.0f, random_.value());
      float phi = random_.Range(0.0f, 2.0f * Mathf::PI);
      // Rounding can push z * z just above 1, and the max keeps the square root from yielding NaN.
      float s = std::sqrt(std::max(0.0f, 1.0f - z * z));
      localDir = Vector3(s * std::cos(phi), s * std::sin(phi), z);
      break;
    }
    case ParticleSystemShape::Sphere:
      localDir = random_.onUnitSphere();
      // Position and direction share one vector, so each particle flies straight away from the
      // centre.
      localPos = localDir * (shapeRadius * random_.value());
      break;
    case ParticleSystemShape::Point:
      localDir = random_.onUnitSphere();
      break;
  }
  Particle p;
  // Converted to world space once at birth; moving the emitter later does not drag living
  // particles along.
  p.position = t->TransformPoint(localPos);
  p.velocity = t->TransformDirection(localDir) * startSpeed;
  p.color = startColor;
  p.size = startSize;
  // The floor keeps age / lifetime in Simulate from dividing by zero.
  p.lifetime = std::max(startLifetime, 1e-4f);
  particles_.push_back(p);
}

void ParticleSystem::Simulate(float deltaTime) {
  if (paused_) return;
  const float dt = std::max(deltaTime * simulationSpeed, 0.0f);
  // A zero step still goes through while a burst is due, so the opening burst can appear without
  // time passing.
  if (dt <= 0.0f && !burstDue_) return;

  const Vector3 gravity(0.0f, kGravity * gravityModifier * dt, 0.0f);
  for (size_t i = 0; i < particles_.size();) {
    Particle& p = particles_[i];
    p.age += dt;
    if (p.age >= p.lifetime) {
      // The last particle fills the gap, and i stays put so that it is processed too. Removal is
      // cheap, but the list does not keep its birth order.
      p = particles_.back();
      particles_.pop_back();
      continue;
    }
    p.velocity += gravity;
    p.position += p.velocity * dt;
    // Colour and size are derived afresh from the start values, so editing those also changes
    // living particles. With endSizeMultiplier 0, a particle halfway through its life has half its
    // start size.
    const float life = p.age / p.lifetime;
    p.color = colorOverLifetime ? Color::Lerp(startColor, endColor, life) : startColor;
    p.size = startSize * Mathf::Lerp(1.0f, endSizeMultiplier, life);
    ++i;
  }

  if (emitting_) {
    float left = dt;
    if (delayLeft_ > 0.0f) {
      // Only the rest of the step after the delay emits: with 0.1 s of delay left and a 0.25 s
      // step, 0.15 s remain.
      const float used = std::min(delayLeft_, left);
      delayLeft_ -= used;
      left -= used;
    }
    if (delayLeft_ <= 0.0f) {
      if (burstDue_) {
        burstDue_ = false;
        Emit(burstCount);
      }
      const float cycle = std::max(duration, 1e-3f);
      float emitSpan = left;
      // A one-shot cycle emits only up to its end: at 4.9 s of 5 s, a 0.3 s step counts for 0.1 s.
      if (!loop) emitSpan = std::min(left, std::max(cycle - time_, 0.0f));
      emitCarry_ += std::max(rateOverTime, 0.0f) * emitSpan;
      // The fraction carries over, so the rate holds at any step length: at 10 per second, a 0.25
      // s step makes 2.5, emits 2 and keeps 0.5, and the next emits 3.
      const int n = static_cast<int>(emitCarry_);
      emitCarry_ -= static_cast<float>(n);
      Emit(n);
      time_ += left;
      if (time_ >= cycle) {
        if (loop) {
          // Keeping the remainder stops the cycle from drifting: 5.2 s of a 5 s cycle continues at
          // 0.2 s.
          time_ = std::fmod(time_, cycle);
          Emit(burstCount);
        } else {
          time_ = cycle;
          emitting_ = false;
        }
      }
    }
  }
  // emitting_ stays true during the start delay, so a system still waiting with no particles is
  // not taken for finished.
  if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

}  // namespace sc

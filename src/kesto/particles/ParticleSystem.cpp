/*
 * Runs particle emitters: enabled systems join a shared phase list, and once a frame StepAll
 * passes each live, unpaused and unculled one its scaled time. A step first ages and moves the
 * particles already out, then walks the loop clock and spawns what the rate and the bursts owe for
 * the time covered. The control calls change the state, the clock and the emitting flag, which the
 * next step reads; Simulate and Emit do their work at once. Particles sit in parallel arrays
 * without a stable order, so an index holds only until the next step or clear.
 */
#include "kesto/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <numbers>

#include "kesto/base/Time.h"
#include "kesto/gfx/pipeline/Culling.h"
#include "kesto/particles/ParticleSystemRenderer.h"
#include "kesto/scene/SceneObject.h"
#include "kesto/scene/Transform.h"
#include "kesto/scene/frame/FrameLoop.h"
#include "kesto/scene/frame/PhaseList.h"

namespace KestoEngine {

KESTO_DEFINE_TYPE(ParticleSystem)

namespace {

constexpr float kGravity = 9.81f;

// Built on the first call. A system enters in OnEnable and leaves in OnDisable, passing its own
// slot_ both times, so that field belongs to the list.
PhaseList<ParticleSystem>& Enabled() {
  // The particle phase steps every system once a frame.
  static PhaseList<ParticleSystem> list(FramePhase::Particles, 0,
                                        [] { ParticleSystem::StepAll(Time::DeltaTime()); });
  return list;
}

}  // namespace

void ParticleBurst::Describe(Fields<ParticleBurst>& fields) {
  fields.Add("time", &ParticleBurst::time, "seconds into the loop the burst fires")
      .Add("count", &ParticleBurst::count, "particles emitted at once")
      .Add("cycles", &ParticleBurst::cycles, "how many times it fires; below 1 counts as 1")
      .Add("interval", &ParticleBurst::interval, "seconds between the cycles");
}

void ParticleArrays::Reserve(size_t n) {
  position.reserve(n);
  velocity.reserve(n);
  age.reserve(n);
  lifetime.reserve(n);
  startSize.reserve(n);
  startColor.reserve(n);
}

// Keeps count equal to the length of the six arrays. Code elsewhere indexes them all by count, so
// a change of size goes through here.
void ParticleArrays::Resize(size_t n) {
  position.resize(n);
  velocity.resize(n);
  age.resize(n);
  lifetime.resize(n);
  startSize.resize(n);
  startColor.resize(n);
  count = n;
}

// Needs i below count, and so at least one particle. The order changes: after a kill, slot i holds
// a particle not yet visited by a forward loop, which must look at i again.
void ParticleArrays::Kill(size_t i) {
  const size_t last = count - 1;
  position[i] = position[last];
  velocity[i] = velocity[last];
  age[i] = age[last];
  lifetime[i] = lifetime[last];
  startSize[i] = startSize[last];
  startColor[i] = startColor[last];
  Resize(last);
}

void ParticleSystem::Describe(Fields<ParticleSystem>& fields) {
  fields.Add("duration", &ParticleSystem::duration, "seconds of one loop")
      .Add("looping", &ParticleSystem::looping, "starts over after duration; false: emits once")
      .Add("playOnAwake", &ParticleSystem::playOnAwake, "starts playing when the component starts")
      .Add("startDelay", &ParticleSystem::startDelay, "seconds before the first emission")
      .Add("startLifetime", &ParticleSystem::startLifetime, "seconds, uniform between the two")
      .Add("startSpeed", &ParticleSystem::startSpeed,
           "speed each particle starts with, uniform between the two")
      .Add("startSize", &ParticleSystem::startSize,
           "size each particle starts with, uniform between the two")
      .Add("startColor", &ParticleSystem::startColor, "colour each particle starts with")
      .Add("gravityModifier", &ParticleSystem::gravityModifier,
           "times 9.81 units a second squared, downwards; 0: none")
      .Add("simulationSpace", &ParticleSystem::simulationSpace,
           "Local particles move with the object; World ones stay behind")
      .Add("simulationSpeed", &ParticleSystem::simulationSpeed,
           "speed multiplier of the simulation; 1 is normal")
      .Add("maxParticles", &ParticleSystem::maxParticles, "the most particles alive at once")
      .Add("randomSeed", &ParticleSystem::randomSeed,
           "the seed of the system's randomness; 0: drawn when made")
      .Add("cullingMode", &ParticleSystem::cullingMode,
           "what happens off screen: keep simulating, pause, or pause and catch up")
      .Add("rateOverTime", &ParticleSystem::rateOverTime, "particles emitted a second")
      .Add("bursts", &ParticleSystem::bursts, "extra emissions at set times in the loop")
      .Add("shapeType", &ParticleSystem::shapeType,
           "where particles start: Point, Sphere, Hemisphere, Cone, Box or Circle")
      .Add("radius", &ParticleSystem::radius,
           "radius of the sphere, hemisphere, cone or circle shape")
      .Add("angle", &ParticleSystem::angle, "opening angle of the cone, in degrees")
      .Add("boxSize", &ParticleSystem::boxSize, "size of the box shape")
      .Add("colorOverLifetime", &ParticleSystem::colorOverLifetime,
           "multiplies the colour by age; no keys: the start colour throughout")
      .Add("sizeOverLifetimeEnabled", &ParticleSystem::sizeOverLifetimeEnabled,
           "applies sizeOverLifetime")
      .Add("sizeOverLifetime", &ParticleSystem::sizeOverLifetime,
           "size factor by the fraction of life, 0-1");
}

const std::vector<ParticleSystem*>& ParticleSystem::All() { return Enabled().Items(); }

void ParticleSystem::OnCreate() {
  random_.Seed(randomSeed ? randomSeed : Random::Shared().NextBits());
  // Room for the full number up front, so spawning up to this limit does not reallocate the
  // arrays. A negative maximum counts as 0.
  particles_.Reserve(static_cast<size_t>(std::max(maxParticles, 0)));
}

void ParticleSystem::OnEnable() {
  Enabled().Join(this, slot_);
  // A paused system, or one with particles still out, is left as it was when enabled again. Only
  // this system starts; children go by their own playOnAwake.
  if (playOnAwake && IsStopped() && !IsAlive()) Play(false);
}

void ParticleSystem::OnDisable() { Enabled().Leave(this, slot_); }

template <class F>
void ParticleSystem::ForSelfAndChildren(bool withChildren, F&& f) {
  if (!withChildren || !OwnerOrNull()) {
    f(*this);
    return;
  }
  std::vector<Component*> systems;
  GetSceneObject()->GetComponentsInChildren(TypeOf<ParticleSystem>(), true, systems);
  // Handles are taken before the first call and tested again before each one, so a system that
  // goes away in between is skipped.
  std::vector<Handle<ParticleSystem>> handles;
  for (Component* c : systems) handles.emplace_back(static_cast<ParticleSystem*>(c));
  for (auto& h : handles)
    if (h) f(*h);
}

bool ParticleSystem::IsAlive() const noexcept {
  // A stopped system lives only through its particles; a paused one also counts while it has
  // emission left.
  return particles_.count > 0 || (state_ != State::Stopped && emitting_);
}

// Rewinds the clock, the owed fraction and the delay, but leaves state_ and the particles alone.
// Those still out after a Stop live on beside the new ones.
void ParticleSystem::Restart() {
  time_ = 0;
  rateCarry_ = 0;
  catchup_ = 0;
  delayLeft_ = startDelay;
  emitting_ = true;
}

void ParticleSystem::Play(bool withChildren) {
  ForSelfAndChildren(withChildren, [](ParticleSystem& p) {
    // Resuming keeps the clock and what is left of the start delay; only a system coming from
    // Stopped rewinds.
    if (p.state_ == State::Paused) {
      p.state_ = State::Playing;
      // Paused after it had stopped or finished: there is nothing to resume, so it starts over.
      if (!p.emitting_ && p.particles_.count == 0) p.Restart();
      return;
    }
    if (p.state_ == State::Playing) return;
    p.state_ = State::Playing;
    p.Restart();
  });
}

void ParticleSystem::Pause(bool withChildren) {
  ForSelfAndChildren(withChildren, [](ParticleSystem& p) { p.state_ = State::Paused; });
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
  ForSelfAndChildren(withChildren, [behavior](ParticleSystem& p) {
    // Without the clear, StepAll goes on stepping the system while particles remain, but Step no
    // longer emits in this state.
    p.state_ = State::Stopped;
    p.emitting_ = false;
    p.time_ = 0;
    if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) p.particles_.Resize(0);
  });
}

void ParticleSystem::Clear(bool withChildren) {
  // State and emission are untouched, so a playing system goes on filling up again.
  ForSelfAndChildren(withChildren, [](ParticleSystem& p) {
    p.particles_.Resize(0);
    p.ComputeBounds();
  });
}

void ParticleSystem::Simulate(float t, bool withChildren, bool restart, bool fixedTimeStep) {
  ForSelfAndChildren(withChildren, [=](ParticleSystem& p) {
    if (restart) {
      p.particles_.Resize(0);
      p.Restart();
    } else if (p.state_ == State::Stopped && !p.IsAlive()) {
      p.Restart();
    }
    // Set before the steps: Step does not emit while stopped, and its last line turns only a
    // Playing system into a Stopped one. StepAll then passes over the system until Play.
    p.state_ = State::Paused;
    float left = std::max(t, 0.0f);
    const float step = fixedTimeStep ? Time::FixedDeltaTime() : left;
    while (left > 0) {
      // With a fixed step of 0.02, 0.05 seconds run as 0.02, 0.02 and 0.01. A step of 0 takes all
      // that is left, which lets the loop end.
      const float dt = std::min(step > 0 ? step : left, left);
      p.Step(dt);
      left -= dt;
    }
  });
}

void ParticleSystem::Emit(int count) {
  // Works in any state: a stopped system with particles is alive again, so the frame moves them.
  // The box is then rebuilt with sizes over life, where Spawn counts start sizes only.
  if (count > 0) Spawn(count);
  ComputeBounds();
}

// New particles at the shape, heading out of it, in the simulation space.
void ParticleSystem::Spawn(int count) {
  // Particles beyond the limit are dropped, not owed: with a maximum of 1000 and 995 out, a
  // request for 10 makes 5.
  const size_t room = static_cast<size_t>(std::max(maxParticles, 0));
  const bool world = simulationSpace == ParticleSystemSimulationSpace::World && OwnerOrNull();
  glm::mat4 toWorld(1.0f);
  if (world) toWorld = GetTransform()->LocalToWorld();
  for (int k = 0; k < count && particles_.count < room; ++k) {
    // Point and Box keep this direction, so their particles leave along the local z axis.
    Vector3 pos(0), dir(0, 0, 1);
    switch (shapeType) {
      case ParticleShapeType::Point:
        break;
      case ParticleShapeType::Sphere:
        dir = random_.OnUnitSphere();
        pos = dir * (radius * random_.Value());
        break;
      case ParticleShapeType::Hemisphere: {
        dir = random_.OnUnitSphere();
        // Mirrored rather than drawn again, so each particle takes one direction from the
        // generator.
        if (dir.z < 0) dir.z = -dir.z;
        pos = dir * (radius * random_.Value());
        break;
      }
      case ParticleShapeType::Cone: {
        // One disc point gives both the place and the lean, so particles fan out from the base:
        // the centre goes straight along z, and at an angle of 25 the rim leans by tan 25, about
        // 0.47 sideways for 1 forward.
        const Vector2 disc = random_.InsideUnitCircle();
        const float spread = std::tan(angle * std::numbers::pi_v<float> / 180.0f);
        pos = Vector3(disc.x * radius, disc.y * radius, 0);
        dir = glm::normalize(Vector3(disc.x * spread, disc.y * spread, 1));
        break;
      }
      case ParticleShapeType::Box:
        pos =
            Vector3(random_.Range(-0.5f, 0.5f) * boxSize.x, random_.Range(-0.5f, 0.5f) * boxSize.y,
                    random_.Range(-0.5f, 0.5f) * boxSize.z);
        break;
      case ParticleShapeType::Circle: {
        const float a = random_.Value() * 2 * std::numbers::pi_v<float>;
        dir = Vector3(std::cos(a), std::sin(a), 0);
        pos = dir * (radius * random_.Value());
        break;
      }
    }
    Vector3 vel = dir * random_.Range(startSpeed.x, startSpeed.y);
    if (world) {
      // The fourth component is 1 for a point and 0 for a direction: the velocity takes the
      // object's rotation and scale but not its position. Local particles skip this and follow the
      // transform later.
      pos = Vector3(toWorld * glm::vec4(pos, 1));
      vel = Vector3(toWorld * glm::vec4(vel, 0));
    }
    const size_t i = particles_.count;
    particles_.Resize(i + 1);
    particles_.position[i] = pos;
    particles_.velocity[i] = vel;
    particles_.age[i] = 0;
    // The floor keeps age / lifetime from dividing by zero in the colour and size lookups.
    particles_.lifetime[i] = std::max(random_.Range(startLifetime.x, startLifetime.y), 1e-4f);
    particles_.startSize[i] = random_.Range(startSize.x, startSize.y);
    maxStartSize_ = std::max(maxStartSize_, particles_.startSize[i]);
    particles_.startColor[i] = startColor;
    const Vector3 r(particles_.startSize[i]);
    const Bounds b = Bounds::FromMinMax(pos - r, pos + r);
    // Index 0 means nothing was out, so the old box is replaced rather than grown.
    if (i == 0)
      bounds_ = b;
    else
      bounds_.Encapsulate(b);
  }
}

// The rate's share of (from, to] and every burst whose time falls in it.
void ParticleSystem::EmitForStep(float from, float to) {
  // At 10 a second and steps of 0.016 each step adds 0.16: six steps reach 0.96 and emit nothing,
  // the seventh reaches 1.12, emits one and carries 0.12.
  rateCarry_ += std::max(rateOverTime, 0.0f) * (to - from);
  // A rate times a step that makes a whole number must give that number despite rounding.
  const int byRate = static_cast<int>(std::floor(rateCarry_ + 1e-4f));
  // After a rounding up the carry is slightly below zero, and later steps make it good, so the
  // total keeps to the rate.
  rateCarry_ -= static_cast<float>(byRate);
  int count = byRate;
  for (const ParticleBurst& b : bursts)
    for (int c = 0; c < std::max(b.cycles, 1); ++c) {
      const float at = b.time + static_cast<float>(c) * b.interval;
      // The start is left out so that a burst on the border of two steps fires once: at 0.02 it
      // belongs to (0, 0.02], not to the step after. Time 0 would then never fire, hence its own
      // case. Cycles that fall past the loop's end are not reached.
      if ((at > from || (from == 0 && at == 0)) && at <= to) count += std::max(b.count, 0);
    }
  Spawn(count);
}

// One pass over flat arrays: age, the end of life, gravity, position, and the box around what
// is left.
void ParticleSystem::UpdateParticles(float dt) {
  // The raw pointers hold through the loop because deaths only lower the local n; the arrays are
  // resized after it.
  ParticleArrays& p = particles_;
  Vector3* pos = p.position.data();
  Vector3* vel = p.velocity.data();
  float* age = p.age.data();
  float* life = p.lifetime.data();
  float* size0 = p.startSize.data();
  Color* colour = p.startColor.data();
  // The change of speed in this step: a modifier of 1 over 0.02 seconds gives -0.1962. It acts on
  // y of the simulation space, so Local particles fall along the object's own y axis.
  const float fall = -kGravity * gravityModifier * dt;
  const bool sizing = sizeOverLifetimeEnabled;
  Vector3 lo(INFINITY), hi(-INFINITY);
  // Without size over life the largest start size bounds them all (kept as particles spawn).
  float size = sizing ? 0 : maxStartSize_;
  size_t n = p.count;
  for (size_t i = 0; i < n;) {
    age[i] += dt;
    if (age[i] >= life[i]) {
      --n;
      pos[i] = pos[n];
      vel[i] = vel[n];
      age[i] = age[n];
      life[i] = life[n];
      size0[i] = size0[n];
      colour[i] = colour[n];
      // No ++i here: the particle moved into this slot has not been aged or moved in this step
      // yet.
      continue;
    }
    // Speed changes before position, so the path depends a little on the step length; one long
    // step and many short ones end in different places.
    vel[i].y += fall;
    pos[i] += vel[i] * dt;
    lo = glm::min(lo, pos[i]);
    hi = glm::max(hi, pos[i]);
    if (sizing) size = std::max(size, size0[i] * sizeOverLifetime.Evaluate(age[i] / life[i]));
    ++i;
  }
  if (n != p.count) p.Resize(n);
  // Reset only when none are left. Until then it may belong to a particle already dead, which
  // makes the box larger, never too small.
  if (n == 0) maxStartSize_ = 0;
  bounds_ = n ? Bounds::FromMinMax(lo - Vector3(size), hi + Vector3(size)) : Bounds();
}

void ParticleSystem::Step(float dt) {
  if (dt <= 0 || (state_ == State::Stopped && particles_.count == 0)) return;
  // Runs before emission, so new particles are first seen at age 0 and at their starting place,
  // and move from the next step on.
  UpdateParticles(dt);
  if (emitting_ && state_ != State::Stopped) {
    float left = dt;
    if (delayLeft_ > 0) {
      // The delay may use up part of a step: 0.03 left with steps of 0.02 takes all of the first
      // and half of the second, whose other 0.01 emits.
      const float wait = std::min(delayLeft_, left);
      delayLeft_ -= wait;
      left -= wait;
    }
    // Up to the end of the loop at a time; the step's rest then runs in the next loop.
    while (left > 0 && emitting_) {
      // The floor makes each pass use up some time; a looping system of duration 0 would otherwise
      // never leave this loop.
      const float loopEnd = std::max(duration, 1e-4f);
      const float room = loopEnd - time_;
      const float take = std::min(left, room);
      const bool ends = take >= room - 1e-6f;  // steps that add up to the loop end it
      const float to = ends ? loopEnd : time_ + take;
      // With a duration of 1, a clock at 0.98 and a step of 0.05, this runs for (0.98, 1] and
      // then, from 0 again, for (0, 0.03].
      EmitForStep(time_, to);
      time_ = to;
      left -= take;
      if (!ends) break;
      if (looping)
        time_ = 0;
      else
        emitting_ = false;
    }
  }
  // Reached once emission has ended and the last particle is gone, so a later Play starts over.
  if (state_ == State::Playing && !IsAlive()) state_ = State::Stopped;
}

Bounds ParticleSystem::ParticleBounds() {
  if (!OwnerOrNull()) return bounds_;
  const bool local = simulationSpace == ParticleSystemSimulationSpace::Local;
  // A Local box is carried by the transform as it is now, so it follows an object that moved since
  // the last step; a World box is already in place.
  Bounds b = local ? bounds_.Transformed(Matrix4(GetTransform()->LocalToWorld())) : bounds_;
  if (particles_.count == 0) return Bounds(GetTransform()->Position(), Vector3(0));
  b.Encapsulate(GetTransform()->Position());
  return b;
}

// Pads the box by the largest current size, size over life included. It serves Clear and Emit,
// which change the particles outside a step.
void ParticleSystem::ComputeBounds() {
  const ParticleArrays& p = particles_;
  if (p.count == 0) {
    bounds_ = Bounds(Vector3(0), Vector3(0));
    return;
  }
  Vector3 lo(INFINITY), hi(-INFINITY);
  float size = 0;
  for (size_t i = 0; i < p.count; ++i) {
    lo = glm::min(lo, p.position[i]);
    hi = glm::max(hi, p.position[i]);
    size = std::max(size, SizeOf(i));
  }
  bounds_ = Bounds::FromMinMax(lo - Vector3(size), hi + Vector3(size));
}

Color ParticleSystem::ColorOf(size_t i) const {
  // Needs i below the count. The gradient multiplies the start colour, so a white key leaves it as
  // it is.
  const Color start = particles_.startColor[i];
  if (colorOverLifetime.Empty()) return start;
  return start * colorOverLifetime.Evaluate(particles_.age[i] / particles_.lifetime[i]);
}

float ParticleSystem::SizeOf(size_t i) const {
  const float start = particles_.startSize[i];
  if (!sizeOverLifetimeEnabled) return start;
  return start * sizeOverLifetime.Evaluate(particles_.age[i] / particles_.lifetime[i]);
}

// Off screen by the last cull: a camera looked this or the last frame and did not see it.
bool ParticleSystem::CulledNow() {
  if (cullingMode == ParticleSystemCullingMode::AlwaysSimulate) return false;
  // A system that ends by itself runs on unseen, so that it does finish.
  if (cullingMode == ParticleSystemCullingMode::Automatic && !looping) return false;
  auto* r = GetSceneObject()->GetComponent<ParticleSystemRenderer>();
  if (!r || !r->IsActiveAndEnabled() || r->forceRenderingOff) return false;
  // Without a recent cull the renderer's answer is stale: at frame 100 a cull in frame 99 counts
  // and one in 98 does not, and the system is then simulated.
  if (CullingSystem::LastCullFrame() < Time::FrameCount() - 1) return false;
  return !r->IsVisible();
}

void ParticleSystem::StepAll(float deltaTime) {
  // A step reaches no script, so the list stays as it is while it runs.
  const auto& list = Enabled().Items();
  for (size_t i = 0; i < list.size(); ++i) {
    ParticleSystem* p = list[i];
    // Skipping here also leaves a paused system's catchup_ alone, so held time is still there when
    // it resumes.
    if (p->IsPaused() || !p->IsAlive()) continue;
    const float dt = deltaTime * p->simulationSpeed;
    if (p->CulledNow()) {
      if (p->cullingMode == ParticleSystemCullingMode::PauseAndCatchup) p->catchup_ += dt;
      continue;
    }
    // Held time comes back as one step: 2 seconds unseen and a frame of 0.016 make a step of
    // 2.016. In the other culling modes catchup_ stays 0 and unseen time is lost.
    p->Step(dt + p->catchup_);
    p->catchup_ = 0;
  }
}

}  // namespace KestoEngine

// Particle systems: a component that emits particles from a shape, at a rate and in bursts, and
// moves them by their speed and gravity until their lifetime ends, with colour and size over
// life. Systems step once a frame in the particle phase (after late updates), on scaled time
// times their simulation speed; the ParticleSystemRenderer on the same object draws them.
//
// A system is stopped, playing or paused. Stopping ends emission; particles already out live
// on (unless the stop clears them) and the system is alive until the last one dies. The culling
// mode says what an off-screen system does: keep simulating, pause, or pause and catch up when
// it is seen again; Automatic pauses a looping system and simulates any other.
#pragma once

#include <cstdint>
#include <vector>

#include "kesto/base/geometry/Bounds.h"
#include "kesto/base/maths/Curve.h"
#include "kesto/base/maths/Random.h"
#include "kesto/base/maths/Vector.h"
#include "kesto/particles/ColorGradient.h"
#include "kesto/scene/Component.h"

namespace KestoEngine {

class ParticleSystemRenderer;

enum class ParticleSystemCullingMode : uint8_t {
  Automatic = 0,
  PauseAndCatchup = 1,
  Pause = 2,
  AlwaysSimulate = 3
};
enum class ParticleSystemStopBehavior : uint8_t { StopEmittingAndClear = 0, StopEmitting = 1 };
enum class ParticleSystemSimulationSpace : uint8_t { Local = 0, World = 1 };
enum class ParticleShapeType : uint8_t {
  Point = 0,
  Sphere = 1,
  Hemisphere = 2,
  Cone = 3,
  Box = 4,
  Circle = 5
};

// `count` particles at `time` seconds into each loop, `cycles` times `interval` apart.
struct ParticleBurst {
  static constexpr const char* kRecordName = "ParticleBurst";
  float time = 0;
  int32_t count = 10;
  int32_t cycles = 1;
  float interval = 0.01f;
  static void Describe(Fields<ParticleBurst>& fields);
};

// The particles, one array a property, so that the step walks flat memory.
struct ParticleArrays {
  std::vector<Vector3> position;  // in the system's simulation space
  std::vector<Vector3> velocity;  // units a second
  std::vector<float> age;         // seconds lived
  std::vector<float> lifetime;    // seconds it lives
  std::vector<float> startSize;
  std::vector<Color> startColor;
  size_t count = 0;

  void Reserve(size_t n);
  void Resize(size_t n);
  // Swaps the last particle into slot i.
  void Kill(size_t i);
};

class ParticleSystem : public Component {
  KESTO_TYPE(ParticleSystem, Component)

 public:
  ParticleSystem() = default;
  static void Describe(Fields<ParticleSystem>& fields);

  // ---- main ----
  float duration = 5;  // seconds of one loop
  bool looping = true;
  bool playOnAwake = true;
  float startDelay = 0;
  Vector2 startLifetime{5, 5};  // each particle's, uniform between the two
  Vector2 startSpeed{5, 5};
  Vector2 startSize{1, 1};
  Color startColor = Color::White();
  float gravityModifier = 0;  // times 9.81 units a second squared, downwards
  ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
  float simulationSpeed = 1;
  int32_t maxParticles = 1000;
  uint32_t randomSeed = 0;  // 0: drawn from the engine's generator when the system is made
  ParticleSystemCullingMode cullingMode = ParticleSystemCullingMode::Automatic;
  // ---- emission ----
  float rateOverTime = 10;  // particles a second
  std::vector<ParticleBurst> bursts;
  // ---- shape ----
  ParticleShapeType shapeType = ParticleShapeType::Cone;
  float radius = 1;
  float angle = 25;  // degrees, for the cone
  Vector3 boxSize{1, 1, 1};
  // ---- over life ----
  ColorGradient colorOverLifetime;  // no keys: the start colour throughout
  bool sizeOverLifetimeEnabled = false;
  Curve sizeOverLifetime;  // a factor by the fraction of life, 0..1

  // ---- control ----
  void Play(bool withChildren = true);
  void Pause(bool withChildren = true);
  void Stop(bool withChildren = true,
            ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
  void Clear(bool withChildren = true);
  // Advances by t seconds at once (in fixed steps when asked), from the start when `restart`,
  // and leaves the system paused.
  void Simulate(float t, bool withChildren = true, bool restart = true, bool fixedTimeStep = true);
  // Emits count particles now.
  void Emit(int count);

  bool IsPlaying() const noexcept { return state_ == State::Playing; }
  bool IsPaused() const noexcept { return state_ == State::Paused; }
  bool IsStopped() const noexcept { return state_ == State::Stopped; }
  bool IsEmitting() const noexcept { return emitting_; }
  // Playing and emitting, or with particles left.
  bool IsAlive() const noexcept;
  int ParticleCount() const noexcept { return static_cast<int>(particles_.count); }
  // Seconds into the current loop.
  float SystemTime() const noexcept { return time_; }
  const ParticleArrays& Particles() const noexcept { return particles_; }
  // The world box around every particle at the last step (their sizes included) and the
  // emitter, where the emitter stands now.
  Bounds ParticleBounds();
  // A particle's colour and size now, from its start values and its life.
  Color ColorOf(size_t i) const;
  float SizeOf(size_t i) const;

  // One step of dt seconds of simulation time (the frame does this for every live system).
  void Step(float dt);
  // Steps every system that the frame should; the particle phase calls it.
  static void StepAll(float deltaTime);
  // Enabled systems, for the frame and tests.
  static const std::vector<ParticleSystem*>& All();

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  enum class State : uint8_t { Stopped, Playing, Paused };
  template <class F>
  void ForSelfAndChildren(bool withChildren, F&& f);
  void Restart();
  void Spawn(int count);
  void EmitForStep(float from, float to);
  void UpdateParticles(float dt);
  void ComputeBounds();
  bool CulledNow();

  State state_ = State::Stopped;
  bool emitting_ = false;
  float delayLeft_ = 0;
  float time_ = 0;       // seconds into the loop
  float rateCarry_ = 0;  // fraction of a particle owed by the rate
  float catchup_ = 0;    // seconds held back while culled (PauseAndCatchup)
  ParticleArrays particles_;
  Bounds bounds_;           // in the simulation space
  float maxStartSize_ = 0;  // the largest start size among the particles out
  RandomGenerator random_;
  int32_t slot_ = -1;
};

}  // namespace KestoEngine

KESTO_ENUM_NAMES(KestoEngine::ParticleSystemCullingMode, {"Automatic", 0}, {"PauseAndCatchup", 1},
                 {"Pause", 2}, {"AlwaysSimulate", 3})
KESTO_ENUM_NAMES(KestoEngine::ParticleSystemStopBehavior, {"StopEmittingAndClear", 0},
                 {"StopEmitting", 1})
KESTO_ENUM_NAMES(KestoEngine::ParticleSystemSimulationSpace, {"Local", 0}, {"World", 1})
KESTO_ENUM_NAMES(KestoEngine::ParticleShapeType, {"Point", 0}, {"Sphere", 1}, {"Hemisphere", 2},
                 {"Cone", 3}, {"Box", 4}, {"Circle", 5})

// A trigger volume of a scene area with its own height fog: while colliders are inside, the
// fog of the world camera blends to the volume's values over its transition time.
#pragma once

#include <optional>

#include "kesto/base/objects/Handle.h"
#include "kesto/physics/TriggerReceiver.h"
#include "world/atmosphere/VerticalFog.h"

namespace Corvath {

class AreaAtmosphere final : public KestoEngine::ScriptComponent,
                             public KestoEngine::TriggerReceiver {
  KESTO_TYPE(AreaAtmosphere, KestoEngine::ScriptComponent)

 public:
  AreaAtmosphere() = default;
  static void Describe(KestoEngine::Fields<AreaAtmosphere>& fields);

  KestoEngine::Handle<VerticalFog> verticalFog;  // none authored: the main camera's
  KestoEngine::Color vfogColor{0.35f, 0.35f, 0.65f, 1};
  float vfogDensity = 0.5f;
  float vfogStartHeight = 0;
  float vfogEndHeight = -5;
  float transmitTime = 0.5f;  // seconds
  int32_t enterCount = 0;     // colliders inside, never below 0
  std::optional<VerticalFog::Stack::iterator> node;

  void OnFirstFrame() override;
  void OnDestroy() override;
  void OnTriggerEnter(KestoEngine::Collider* other) override;
  void OnTriggerExit(KestoEngine::Collider* other) override;

 private:
  void Leave();
};

}  // namespace Corvath

/*
 * Keeps a volume on the fog's stack while at least one collider is counted inside. OnFirstFrame
 * settles which fog is used, the first entry adds the volume and stores the iterator it gets in
 * `node`, and the last exit or the volume's destruction gives it back through Leave.
 */
#include "world/atmosphere/AreaAtmosphere.h"

#include "kesto/gfx/pipeline/Camera.h"
#include "kesto/scene/SceneObject.h"
#include "world/GameLayers.h"

#include <algorithm>

namespace Corvath {

using namespace KestoEngine;

KESTO_DEFINE_TYPE(AreaAtmosphere)

void AreaAtmosphere::Describe(Fields<AreaAtmosphere>& f) {
  f.Add("verticalFog", &AreaAtmosphere::verticalFog, "the fog blended; unset: the main camera's")
      .Add("vfogColor", &AreaAtmosphere::vfogColor, "fog colour inside the area")
      .Add("vfogDensity", &AreaAtmosphere::vfogDensity, "fog density inside the area")
      .Add("vfogStartHeight", &AreaAtmosphere::vfogStartHeight,
           "height the fog starts at inside the area")
      .Add("vfogEndHeight", &AreaAtmosphere::vfogEndHeight,
           "height the fog ends at inside the area")
      .Add("transmitTime", &AreaAtmosphere::transmitTime,
           "seconds the fog takes to blend into the area's");
}

void AreaAtmosphere::OnFirstFrame() {
  GetSceneObject()->SetLayer(GameLayers::AreaAtmosphere());
  if (verticalFog) return;
  if (Camera* main = Camera::Main())
    verticalFog = main->GetSceneObject()->GetComponent<VerticalFog>();
}

void AreaAtmosphere::OnTriggerEnter(Collider*) {
  // The count rises even without a fog. Only the step from 0 to 1 adds the volume, so a second
  // collider does not add it twice.
  if (++enterCount == 1 && verticalFog && !node) node = verticalFog->AddAreaAtmosphere(this);
}

void AreaAtmosphere::OnTriggerExit(Collider*) {
  // An exit the engine reports without its entry leaves the count at 0.
  enterCount = std::max(0, enterCount - 1);
  if (enterCount == 0) Leave();
}

void AreaAtmosphere::Leave() {
  // An empty `node` means not on the stack. Resetting it after removal keeps a used iterator from
  // being passed again.
  if (!node) return;
  if (verticalFog) verticalFog->RemoveAreaAtmosphere(*node);
  node.reset();
}

// A destroyed volume leaves the stack, whoever is still inside.
void AreaAtmosphere::OnDestroy() {
  enterCount = 0;
  Leave();
}

}  // namespace Corvath

// Deep copies of scene objects: the whole subtree with every component, authored fields copied
// and references inside the subtree remapped to the copies. The copy's hooks run after its
// fields are set, when it lands active in a loaded scene.
#pragma once

#include "kesto/base/objects/Ref.h"

namespace KestoEngine {

class SceneObject;
class Transform;

// A copy of original under parent (null: the root of the active scene), keeping the original's
// local position, rotation and scale. A null original throws ArgumentException, a destroyed one
// DestroyedObjectException.
Ref<SceneObject> Instantiate(SceneObject* original, Transform* parent = nullptr);
// A copy that is placed nowhere: a detached tree that runs no hooks until placed.
Ref<SceneObject> CloneDetached(SceneObject* original);

}  // namespace KestoEngine

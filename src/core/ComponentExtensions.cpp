/*
 * Holds the non-template helpers: the shared null failure, get-or-add by runtime type and the
 * recursive layer change.
 */
#include "core/ComponentExtensions.h"

namespace Corvath {

void ComponentExtensions::FailNull() {
  KestoEngine::Log::Error("Assertion failed: the component is null");
  throw KestoEngine::NullReferenceException();
}

}  // namespace Corvath

KestoEngine::Component* GameObjectExtensions::GetOrAddComponent(KestoEngine::SceneObject* obj,
                                                                const KestoEngine::TypeInfo& type) {
  if (!obj) Corvath::ComponentExtensions::FailNull();
  KestoEngine::Component* found = obj->GetComponent(type);
  // A destroyed component may still be found; it counts as absent, so a new one is added.
  return KestoEngine::Alive(found) ? found : obj->AddComponent(type);
}

void GameObjectExtensions::SetLayerRecursively(KestoEngine::SceneObject* obj, int layer) {
  if (!obj) Corvath::ComponentExtensions::FailNull();
  obj->SetLayer(layer);
  // Recursion goes as deep as the hierarchy; an object without children ends it.
  for (const auto& child : obj->Children()) SetLayerRecursively(child.get(), layer);
}

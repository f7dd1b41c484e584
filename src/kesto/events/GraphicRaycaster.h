// Raycasters: what finds the UI under a pointer. The graphic raycaster on a canvas hits the
// canvas's drawn graphics that take raycasts, front first, and can ignore those facing away.
#pragma once

#include <vector>

#include "kesto/canvas/UIBehaviour.h"
#include "kesto/events/EventData.h"

namespace KestoEngine {

class Canvas;
class Graphic;

class BaseRaycaster : public UIBehaviour {
  KESTO_TYPE(BaseRaycaster, UIBehaviour)

 public:
  virtual void Raycast(const PointerEventData& data, std::vector<RaycastResult>& out) = 0;
  virtual Camera* EventCamera() = 0;
  static const std::vector<BaseRaycaster*>& All();
  std::string ToString() const override;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  BaseRaycaster() = default;
};

class GraphicRaycaster : public BaseRaycaster {
  KESTO_TYPE(GraphicRaycaster, BaseRaycaster)

 public:
  GraphicRaycaster() = default;
  static void Describe(Fields<GraphicRaycaster>& fields);

  bool ignoreReversedGraphics = true;

  void Raycast(const PointerEventData& data, std::vector<RaycastResult>& out) override;
  Camera* EventCamera() override;

 private:
  void Gather(SceneObject* o, Vector2 point, Camera* camera, std::vector<Graphic*>& out);
  std::vector<Graphic*> hits_;
};

}  // namespace KestoEngine

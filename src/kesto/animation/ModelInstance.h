// Puts a glTF model into the scene: one child object a root node of the model, a node's mesh
// drawn by a MeshRenderer, or by a SkinnedMeshRenderer bound to the skin's joint objects when
// the node has a skin. Content names the model and the material the meshes draw with.
#pragma once

#include "kesto/gfx/mesh/GltfModel.h"
#include "kesto/gfx/shaders/Material.h"
#include "kesto/scene/Component.h"

namespace KestoEngine {

class ModelInstance : public Component {
  KESTO_TYPE(ModelInstance, Component)

 public:
  ModelInstance() = default;
  static void Describe(Fields<ModelInstance>& fields);

  Ref<GltfModel> model;
  Ref<Material> material;

  // Builds the model's nodes under `parent`; returns the objects of the nodes, in model order.
  static std::vector<SceneObject*> Build(const GltfModel& model, Material* material,
                                         Transform* parent);

  void OnCreate() override;

 private:
  bool built_ = false;
};

}  // namespace KestoEngine

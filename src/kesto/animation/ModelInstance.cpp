/*
 * Turns a model's node list into a tree of scene objects and gives the nodes with meshes their
 * renderers. Build makes the whole tree first and adds renderers second, since a skin may name
 * joints that come later in the list. OnCreate runs it once for the component's own model.
 */
#include "kesto/animation/ModelInstance.h"

#include "kesto/animation/SkinnedMeshRenderer.h"
#include "kesto/gfx/mesh/Renderer.h"
#include "kesto/scene/SceneObject.h"
#include "kesto/scene/Transform.h"

namespace KestoEngine {

KESTO_DEFINE_TYPE(ModelInstance)

void ModelInstance::Describe(Fields<ModelInstance>& fields) {
  fields.Add("model", &ModelInstance::model, "the model whose node tree is built under this object")
      .Add("material", &ModelInstance::material,
           "material for every mesh of the model; none: the model's own");
}

std::vector<SceneObject*> ModelInstance::Build(const GltfModel& model, Material* material,
                                               Transform* parent) {
  std::vector<SceneObject*> objects;
  std::vector<Ref<SceneObject>> made;
  for (size_t i = 0; i < model.nodes.size(); ++i) {
    const GltfNode& n = model.nodes[i];
    Ref<SceneObject> o = SceneObject::Create(n.name.empty() ? "node " + std::to_string(i) : n.name);
    Transform* t = o->GetTransform();
    // The parent is looked up among the objects made so far, so a node must come after its parent
    // in the model.
    t->SetParent(n.parent < 0 ? parent : objects[static_cast<size_t>(n.parent)]->GetTransform(),
                 false);
    t->SetLocalPosition(n.position);
    t->SetLocalRotation(n.rotation);
    t->SetLocalScale(n.scale);
    objects.push_back(o.get());
    // Keeps each object referenced until Build returns, as objects holds bare pointers.
    made.push_back(o);
  }
  for (size_t i = 0; i < model.nodes.size(); ++i) {
    const GltfNode& n = model.nodes[i];
    if (n.mesh < 0) continue;
    Ref<Mesh> mesh = model.meshes[static_cast<size_t>(n.mesh)];
    SceneObject* o = objects[i];
    Renderer* r = nullptr;
    if (n.skin >= 0 && mesh->HasSkin()) {
      auto* s = o->AddComponent<SkinnedMeshRenderer>();
      s->sharedMesh = mesh;
      // Joints {4, 2} put node 4 in bones[0] and node 2 in bones[1]; the order must stay, as the
      // mesh's bone indices count in it.
      for (int j : model.skins[static_cast<size_t>(n.skin)].joints)
        s->bones.emplace_back(objects[static_cast<size_t>(j)]->GetTransform());
      // The skin's matrices are relative to the mesh node's parent, as the bind poses are.
      s->rootBone = parent ? parent : o->GetTransform();
      r = s;
    } else {
      o->AddComponent<MeshFilter>()->mesh = mesh;
      r = o->AddComponent<MeshRenderer>();
    }
    if (material) r->SetSharedMaterial(Ref<Material>(material));
  }
  return objects;
}

void ModelInstance::OnCreate() {
  if (built_ || !Alive(model.get())) return;
  // Set only once a live model is found, so a call without one does not use up the single build.
  built_ = true;
  Build(*model, material.get(), GetTransform());
}

}  // namespace KestoEngine

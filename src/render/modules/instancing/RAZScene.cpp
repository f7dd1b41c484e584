/*
 * Registers a component's authored batches with GPUInstances and removes them again, with the
 * stored keys as the link between the two. The registry gets copies of the arrays, so editing an
 * item in place does not change what is drawn until it is registered again. CreateInstancing
 * appends keys without looking for old ones, so DelInstancing has to run before it is called a
 * second time, or the batches are drawn twice.
 */
#include "render/modules/instancing/RAZScene.h"

#include "render/modules/instancing/GPUInstances.h"

namespace KestoEngine {
// A matrix is authored as its 16 numbers, column by column.
template <>
struct FieldCodecFor<glm::mat4> : FieldCodec {
  FieldKind Kind() const override { return FieldKind::Array; }
  std::string TypeName() const override { return "Matrix4x4"; }
  void Read(void* v, FieldReader& in) const override {
    if (!in.IsArray() || in.ArraySize() != 16) in.Fail("expected a matrix of 16 numbers");
    auto* m = static_cast<glm::mat4*>(v);
    // Element 13 goes to column 13 / 4 = 3, row 13 % 4 = 1, the y of the translation.
    in.ForEachElement([&](size_t i, FieldReader& e) {
      (*m)[static_cast<int>(i / 4)][static_cast<int>(i % 4)] = static_cast<float>(e.ReadNumber());
    });
  }
  void Copy(void* d, const void* s, const CloneMap&) const override {
    *static_cast<glm::mat4*>(d) = *static_cast<const glm::mat4*>(s);
  }
  std::string Text(const void* v) const override {
    // The columns lie one after another in memory, so the first float's address reaches all 16 in
    // authored order.
    return detail::FloatsText(&(*static_cast<const glm::mat4*>(v))[0][0], 16);
  }
};
}  // namespace KestoEngine

namespace RazEngine::Modules {

using namespace KestoEngine;

KESTO_DEFINE_TYPE(RAZScene)

void RAZScene::InstancingDrawItem::Describe(Fields<InstancingDrawItem>& f) {
  using I = InstancingDrawItem;
  f.Add("mesh", &I::mesh, "the mesh drawn at every instance")
      .Add("material", &I::material, "the material it is drawn with")
      .Add("oddNegativeScaling", &I::oddNegativeScaling,
           "the matrices mirror, so faces wind the other way")
      .Add("matrices", &I::matrices, "one world matrix an instance")
      .Add("lightmapIndex", &I::lightmapIndex, "the baked lightmap the instances use; -1: none")
      .Add("lightmapScaleOffsets", &I::lightmapScaleOffsets,
           "each instance's lightmap rectangle: scale x, y, offset x, y");
}

void RAZScene::Describe(Fields<RAZScene>& f) {
  f.Add("instances", &RAZScene::instances, "instanced draws of the scene");
}

void RAZScene::CreateInstancing() {
  GPUInstances& registry = GPUInstances::Instance();
  for (const InstancingDrawItem& item : instances)
    instatncingKeys.push_back(registry.AddInstancing(
        item.mesh, item.material, item.matrices, item.oddNegativeScaling, item.lightmapIndex,
        std::vector<glm::vec4>(item.lightmapScaleOffsets.begin(),
                               item.lightmapScaleOffsets.end())));
}

void RAZScene::DelInstancing() {
  for (int32_t key : instatncingKeys) GPUInstances::Instance().RemoveInstancing(key);
  // Emptying the list makes a repeated call do nothing.
  instatncingKeys.clear();
}

void RAZScene::SetInstances(std::vector<InstancingDrawItem> items) {
  // Has to come first: DelInstancing removes every stored key, which would include the new ones.
  DelInstancing();
  instances = std::move(items);
  CreateInstancing();
}

}  // namespace RazEngine::Modules

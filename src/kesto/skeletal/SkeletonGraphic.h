// A skeleton drawn on a canvas: each slot's image region as a quad on its bone, from one atlas
// texture, posed by an animation state that the graphic runs itself (update, then apply in the
// late update) unless frozen. Skeleton units are the canvas's units, with the root at the
// rectangle's pivot.
#pragma once

#include <string>
#include <vector>

#include "kesto/assets/Asset.h"
#include "kesto/base/Callback.h"
#include "kesto/canvas/graphics/Graphic.h"
#include "kesto/gfx/textures/Texture.h"
#include "kesto/skeletal/AnimationState.h"

namespace KestoEngine {

// Where an image of the skeleton lies in the atlas, in pixels from its lower left corner.
struct SkeletonRegion {
  static constexpr const char* kRecordName = "SkeletonRegion";
  static void Describe(Fields<SkeletonRegion>& fields);
  std::string name;
  Vector4 rect{0.0f};  // x, y, width, height
};

class SkeletonGraphic;
struct UpdateBonesTag;
// What a script may hand the graphic's owner code to hear the bones after posing.
using UpdateBonesDelegate = Callback<UpdateBonesTag, void(SkeletonGraphic*)>;
// The sizes of one mesh a graphic built, for code that hears each build.
struct MeshGeneratorBuffers {
  static constexpr const char* kScriptValue = "MeshGeneratorBuffers";
  int32_t vertexCount = 0;
  int32_t indexCount = 0;
};
struct MeshGeneratorTag;
using MeshGeneratorDelegate = Callback<MeshGeneratorTag, void(MeshGeneratorBuffers)>;

class SkeletonGraphic final : public MaskableGraphic {
  KESTO_TYPE(SkeletonGraphic, MaskableGraphic)

 public:
  SkeletonGraphic() = default;
  static void Describe(Fields<SkeletonGraphic>& fields);

  Ref<TextAsset> skeletonJson;  // the skeleton file (docs/skeletal.md)
  Ref<Texture2D> atlas;
  std::vector<SkeletonRegion> regions;  // an image without a region takes the whole atlas
  std::string startingAnimation;
  bool startingLoop = true;
  float timeScale = 1;
  bool freeze = false;
  bool unscaledTime = false;

  // Reads the skeleton and starts the starting animation. Without `overwrite` a graphic that
  // is already valid is left as it is. A bad skeleton file is logged and leaves it invalid.
  void Initialize(bool overwrite);
  // Drops the skeleton and its state.
  void Clear();
  // Advances the state (the frame's time when `delta` is negative), unless frozen.
  void Update(float delta = -1);
  // Poses the skeleton from the state and asks for new vertices.
  void LateUpdate();
  bool IsValid() const noexcept { return skeleton_ != nullptr; }
  AnimationState* GetAnimationState() const noexcept { return state_.get(); }
  Skeleton* GetSkeleton() const noexcept { return skeleton_.get(); }

  Texture* MainTexture() const override;
  void OnCreate() override;
  void OnUpdate() override;
  void OnLateUpdate() override;

 protected:
  void OnPopulateMesh(VertexHelper& vh) override;

 private:
  Ref<Skeleton> skeleton_;
  Ref<AnimationState> state_;
};

}  // namespace KestoEngine

// Widgets that build their own geometry: CircleImage and CircleRawImage draw an image as a
// filled circle or pie of wedges; MeshSprite draws a sprite as a real mesh outside the canvas
// with one material shared by all; NodePrefabList holds template objects for scripts.
#pragma once

#include <vector>

#include "kesto/canvas/graphics/UIImage.h"
#include "kesto/gfx/mesh/Renderer.h"
#include "kesto/scene/Component.h"
#include "kesto/scene/SceneObject.h"
#include "tolk/Collections.h"

namespace Corvath {

// What the circle widgets add to their image: the wedges of a full circle and the part drawn.
template <class Image>
class CircleOf : public Image {
 public:
  int fillPercent = 100;
  int SegmentCount() const noexcept { return segmentCount_; }
  void SetSegmentCount(int n) {
    if (n == segmentCount_) return;
    segmentCount_ = n;
    this->SetVerticesDirty();
  }

 protected:
  template <class T>
  static void DescribeCircle(KestoEngine::Fields<T>& fields) {
    fields.Add("segmentCount", &CircleOf::segmentCount_, "segments of the full circle")
        .Add("fillPercent", &CircleOf::fillPercent, "the part of the circle drawn, 0-100");
  }

  int segmentCount_ = 36;
};

class CircleImage : public CircleOf<KestoEngine::UIImage> {
  KESTO_TYPE(CircleImage, KestoEngine::UIImage)

 public:
  CircleImage() = default;
  static void Describe(KestoEngine::Fields<CircleImage>& fields) { DescribeCircle(fields); }

 protected:
  void OnPopulateMesh(KestoEngine::VertexHelper& vh) override;
};

class CircleRawImage : public CircleOf<KestoEngine::RawImage> {
  KESTO_TYPE(CircleRawImage, KestoEngine::RawImage)

 public:
  CircleRawImage() = default;
  static void Describe(KestoEngine::Fields<CircleRawImage>& fields) { DescribeCircle(fields); }

 protected:
  void OnPopulateMesh(KestoEngine::VertexHelper& vh) override;
};

// The rim of a circle graphic: segmentCount + 1 quads from the centre, texture coordinates from
// `uv` (position to texture coordinate). A rectangle without area or no segments draws nothing.
void PopulateCircle(KestoEngine::Graphic& g, KestoEngine::VertexHelper& vh, int segmentCount,
                    int fillPercent, KestoEngine::Vector4 uvBox, bool rawImage);

class MeshSprite : public KestoEngine::ScriptComponent {
  KESTO_TYPE(MeshSprite, KestoEngine::ScriptComponent)

 public:
  MeshSprite() = default;
  static void Describe(KestoEngine::Fields<MeshSprite>& fields);

  KestoEngine::Sprite* GetSprite() const noexcept { return sprite_.get(); }
  void SetSprite(KestoEngine::Ref<KestoEngine::Sprite> s);
  // The material every mesh sprite shares, made on first use from "UI/SpriteMesh".
  static KestoEngine::Material* SharedMaterial();

  void OnCreate() override;

 private:
  void ApplyTexture();
  void BuildMesh();
  KestoEngine::Ref<KestoEngine::Sprite> sprite_;
  KestoEngine::Handle<KestoEngine::MeshFilter> meshFilter_;
  KestoEngine::Handle<KestoEngine::MeshRenderer> meshRenderer_;
};

class NodePrefabElement final : public KestoEngine::Object {
  KESTO_TYPE(NodePrefabElement, KestoEngine::Object)

 public:
  NodePrefabElement() = default;
  explicit NodePrefabElement(KestoEngine::SceneObject* node) : template_(node) {}
  KestoEngine::SceneObject* GetTemplate() const { return template_.TryGet(); }
  void SetTemplate(KestoEngine::SceneObject* o) { template_ = o; }

 private:
  KestoEngine::Handle<KestoEngine::SceneObject> template_;
};

class NodePrefabList : public KestoEngine::ScriptComponent {
  KESTO_TYPE(NodePrefabList, KestoEngine::ScriptComponent)

 public:
  NodePrefabList();
  static void Describe(KestoEngine::Fields<NodePrefabList>& fields);

  // The list scripts hold and change: NodePrefabElement objects, and whatever else they put in.
  KestoEngine::Ref<tolk::ScriptList> nodeList;
  KestoEngine::Handle<KestoEngine::SceneObject> nodeRoot;

  void OnCreate() override;

 private:
  std::vector<KestoEngine::Handle<KestoEngine::SceneObject>> authoredNodes_;
};

}  // namespace Corvath

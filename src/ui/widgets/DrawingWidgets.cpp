/*
 * Turns rectangles and sprites into vertices, and fills a script list with template objects. Both
 * circle widgets pass their OnPopulateMesh on to PopulateCircle and differ there in how texture
 * coordinates are made. MeshSprite finds its renderer and filter in OnCreate; a sprite set before
 * that is just stored, and OnCreate then applies it with the same ApplyTexture and BuildMesh that
 * SetSprite uses. Textures travel in property blocks, which lets one material serve different
 * sprites.
 */
#include "ui/widgets/DrawingWidgets.h"

#include <cmath>
#include <numbers>

#include "kesto/base/Log.h"
#include "kesto/base/Shutdown.h"
#include "kesto/base/maths/Mathf.h"
#include "kesto/canvas/UIRect.h"
#include "kesto/gfx/mesh/Mesh.h"
#include "kesto/gfx/shaders/Material.h"
#include "kesto/gfx/shaders/Shader.h"
#include "kesto/gfx/shaders/ShaderProperties.h"

namespace Corvath {

using namespace KestoEngine;

KESTO_DEFINE_TYPE(CircleImage)
KESTO_DEFINE_TYPE(CircleRawImage)
KESTO_DEFINE_TYPE(MeshSprite)
KESTO_DEFINE_TYPE(NodePrefabElement)
KESTO_DEFINE_TYPE(NodePrefabList)

namespace {
uint8_t Channel(float c) {
  return static_cast<uint8_t>(Mathf::RoundToInt(std::clamp(c, 0.0f, 1.0f) * 255.0f));
}
}  // namespace

void PopulateCircle(Graphic& g, VertexHelper& vh, int segmentCount, int fillPercent, Vector4 uvBox,
                    bool rawImage) {
  // Cleared before the checks, so an early return leaves the helper empty instead of holding
  // earlier vertices.
  vh.Clear();
  UIRect* rt = g.GetUIRect();
  if (!rt) return;
  const Rect box = rt->GetRect();
  const float w = box.width, h = box.height;
  // No wedges, or no area to spread them over: nothing to draw rather than NaN corners.
  if (segmentCount <= 0 || w == 0 || h == 0) return;
  // The radius comes from the width and the pivot and is negative: width 100 with pivot 0.5 gives
  // -50, so angle 0 lies on the left edge and growing angles run counter-clockwise through the
  // bottom.
  const float r = -rt->Pivot().x * w;
  // The segments divide the drawn part, not the full turn: 36 segments are 10 degrees apart at 100
  // percent and 2.5 degrees apart at 25 percent.
  const float step = static_cast<float>(fillPercent) / 100.0f * 2 * std::numbers::pi_v<float> /
                     static_cast<float>(segmentCount);
  const Color& c = g.GetColor();
  const Color32 colour{Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)};
  auto uv = [&](Vector2 p) {
    if (rawImage) return Vector2(p.x / w + 0.5f, p.y / h + 0.5f);
    // The offset from the centre is scaled from rectangle to box size and added to the middle of
    // the box. With u from 0.25 to 0.375 and width 100, p.x = -50 gives 0.3125 - 0.0625 = 0.25.
    return Vector2((uvBox.x + uvBox.z) / 2 + p.x * (uvBox.z - uvBox.x) / w,
                   (uvBox.y + uvBox.w) / 2 + p.y * (uvBox.w - uvBox.y) / h);
  };
  Vector2 prev(0);
  // The pass for k = 0 joins the centre to the first rim point and has no area, so n visible
  // wedges take n + 1 passes.
  for (int k = 0; k <= segmentCount; ++k) {
    const float a = static_cast<float>(k) * step;
    const Vector2 p(r * std::cos(a), r * std::sin(a));
    const int first = vh.CurrentVertCount();
    // The centre goes in twice, so the second triangle collapses to a line and the first one is
    // the visible wedge. 36 segments cost 37 * 4 = 148 vertices.
    for (Vector2 q : {prev, p, Vector2(0), Vector2(0)}) vh.AddVert(Vector3(q, 0), colour, uv(q));
    vh.AddTriangle(first, first + 1, first + 2);
    vh.AddTriangle(first + 2, first + 3, first);
    prev = p;
  }
}

void CircleImage::OnPopulateMesh(VertexHelper& vh) {
  // Without a textured sprite the box stays zero and the whole circle samples (0, 0).
  Vector4 box(0);
  if (const Sprite* s = GetSprite(); s && s->texture) {
    const float tw = static_cast<float>(s->texture->Width());
    const float th = static_cast<float>(s->texture->Height());
    box = {s->rect.x / tw, s->rect.y / th, (s->rect.x + s->rect.width) / tw,
           (s->rect.y + s->rect.height) / th};
  }
  PopulateCircle(*this, vh, segmentCount_, fillPercent, box, false);
}

void CircleRawImage::OnPopulateMesh(VertexHelper& vh) {
  PopulateCircle(*this, vh, segmentCount_, fillPercent, Vector4(0), true);
}

// ---- sprites as meshes -----------------------------------------------------------------------

void MeshSprite::Describe(Fields<MeshSprite>& fields) {
  fields.Add("m_sprite", &MeshSprite::sprite_, "the sprite whose mesh is drawn");
}

// The shutdown callback drops the static Ref before static destruction would. A missing shader is
// not remembered, so the next call looks it up and logs again.
Material* MeshSprite::SharedMaterial() {
  static Ref<Material> material;
  static bool registered = false;
  if (!registered) {
    registered = true;
    Shutdown::Register([] { material = nullptr; });
  }
  if (!material) {
    Shader* shader = Shader::Find("UI/SpriteMesh");
    if (!shader) {
      Log::Error("[MeshSprite] the shader UI/SpriteMesh is missing");
      return nullptr;
    }
    material = MakeRef<Material>(Ref<Shader>(shader));
    material->SetName("SpriteMesh");
  }
  return material.get();
}

void MeshSprite::OnCreate() {
  meshFilter_ = GetComponent<MeshFilter>();
  meshRenderer_ = GetComponent<MeshRenderer>();
  if (MeshRenderer* r = meshRenderer_.TryGet())
    if (Material* m = SharedMaterial()) r->SetSharedMaterial(Ref<Material>(m));
  if (sprite_) {
    ApplyTexture();
    BuildMesh();
  }
}

void MeshSprite::SetSprite(Ref<Sprite> s) {
  sprite_ = std::move(s);
  ApplyTexture();
  BuildMesh();
}

// The texture goes on this renderer alone; written to the shared material it would change the
// other mesh sprites too.
void MeshSprite::ApplyTexture() {
  MeshRenderer* r = meshRenderer_.TryGet();
  if (!r) return;
  if (!sprite_) {
    r->ClearPropertyBlock();
    return;
  }
  MaterialPropertyBlock block;
  block.SetTexture(PropertyIds::Get("_MainTex"), sprite_->texture);
  r->SetPropertyBlock(block);
}

void MeshSprite::BuildMesh() {
  MeshFilter* f = meshFilter_.TryGet();
  if (!f || !sprite_) return;
  // The sprite's rectangle in units, about its pivot, with its part of the texture.
  const Sprite& s = *sprite_;
  // A 200 by 100 pixel sprite at 100 pixels per unit with pivot (0.5, 0) gets w = 2, h = 1 and its
  // lower left corner at (-1, 0).
  const float ppu = s.pixelsPerUnit > 0 ? s.pixelsPerUnit : 100.0f;
  const float w = s.rect.width / ppu, h = s.rect.height / ppu;
  const float x0 = -s.pivot.x * w, y0 = -s.pivot.y * h;
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
  if (s.texture && s.texture->Width() > 0 && s.texture->Height() > 0) {
    const float tw = static_cast<float>(s.texture->Width());
    const float th = static_cast<float>(s.texture->Height());
    u0 = s.rect.x / tw, v0 = s.rect.y / th;
    u1 = (s.rect.x + s.rect.width) / tw, v1 = (s.rect.y + s.rect.height) / th;
  }
  Ref<Mesh> mesh = MakeRef<Mesh>();
  mesh->SetName("MeshSprite");
  // Corners run bottom left, top left, top right, bottom right; the uv list must keep the same
  // order. The triangles share the diagonal from 0 to 2.
  mesh->vertices = {{x0, y0, 0}, {x0, y0 + h, 0}, {x0 + w, y0 + h, 0}, {x0 + w, y0, 0}};
  mesh->uv = {{u0, v0}, {u0, v1}, {u1, v1}, {u1, v0}};
  mesh->SetTriangles({0, 1, 2, 2, 3, 0});
  f->mesh = mesh;
}

// ---- template lists --------------------------------------------------------------------------

void NodePrefabList::Describe(Fields<NodePrefabList>& fields) {
  fields.Add("nodeList", &NodePrefabList::authoredNodes_, "the nodes scripts reach by index")
      .Add("nodeRoot", &NodePrefabList::nodeRoot, kInertField);
}

NodePrefabList::NodePrefabList() : nodeList(MakeRef<tolk::ScriptList>()) {}

void NodePrefabList::OnCreate() {
  if (!nodeList) nodeList = MakeRef<tolk::ScriptList>();
  // An empty handle still gets an element, with no template, so the nodes after it keep their
  // index.
  for (auto& n : authoredNodes_)
    nodeList->Add(tolk::Variant(MakeRef<NodePrefabElement>(n.TryGet()).get()));
}

}  // namespace Corvath

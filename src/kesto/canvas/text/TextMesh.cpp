/*
 * Builds a world-space mesh from a string. A new text or an enable marks the component dirty, and
 * the late update then rebuilds once for however many changes came before it; it also rebuilds
 * when the font's atlas version differs from the one last built. Rebuild lays the text out, scales
 * the quads into one reused mesh, splits them by material index and hands the mesh to the object's
 * filter.
 */
#include "kesto/canvas/text/TextMesh.h"

#include <algorithm>

#include "kesto/canvas/graphics/UIMaterials.h"
#include "kesto/gfx/mesh/Mesh.h"
#include "kesto/scene/SceneObject.h"

namespace KestoEngine {

KESTO_DEFINE_TYPE(TextMesh)

void TextMesh::Describe(Fields<TextMesh>& fields) {
  fields.Add("text", &TextMesh::text_, "the text shown")
      .Add("font", &TextMesh::font, "the font; none: the built-in font")
      .Add("fontSize", &TextMesh::fontSize, "the font size, in pixels of the layout")
      .Add("characterSize", &TextMesh::characterSize, "world units for a tenth of the font size")
      .Add("lineSpacing", &TextMesh::lineSpacing, "line height as a multiple of the font's")
      .Add("anchor", &TextMesh::anchor, "the point of the text placed at the object")
      .Add("color", &TextMesh::color, "the text colour")
      .Add("richText", &TextMesh::richText, "reads markup tags in the text");
}

void TextMesh::SetText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  dirty_ = true;
}

void TextMesh::OnEnable() { dirty_ = true; }

void TextMesh::OnLateUpdate() {
  Font* f = font ? font.get() : Font::Default();
  if (dirty_ || f->AtlasVersion() != builtAtlas_) Rebuild();
}

void TextMesh::Rebuild() {
  dirty_ = false;
  Font* f = font ? font.get() : Font::Default();
  TextGenerationSettings s;
  s.font = f;
  s.color = color;
  s.fontSize = fontSize;
  s.lineSpacing = lineSpacing;
  s.richText = richText;
  s.textAnchor = anchor;
  // The extents stay at their zero default, so both modes must overflow: there is no box to wrap
  // or cut to.
  s.horizontalOverflow = HorizontalWrapMode::Overflow;
  s.verticalOverflow = VerticalWrapMode::Overflow;
  // Three anchors a row: LowerRight is 8, so column 2 and row 2, which gives pivot (1, 0);
  // MiddleCenter is 4 and gives (0.5, 0.5).
  const int a = static_cast<int>(anchor);
  // NOLINTNEXTLINE(bugprone-integer-division): the anchor's row, a whole number
  s.pivot = Vector2(static_cast<float>(a % 3) / 2, 1 - static_cast<float>(a / 3) / 2);
  generator_.Populate(text_, s);
  // Read after Populate, so a version change during the layout counts as built and does not set
  // off another rebuild.
  builtAtlas_ = f->AtlasVersion();

  if (!mesh_) {
    mesh_ = MakeRef<Mesh>();
    mesh_->SetName("Text");
  }
  Mesh& m = *mesh_;
  const auto& v = generator_.Verts();
  const auto& materials = generator_.QuadMaterials();
  // With characterSize 1, 14 layout pixels become 1.4 world units.
  const float unit = characterSize * 0.1f;
  m.vertices.clear();
  m.uv.clear();
  m.colors.clear();
  for (const UIVertex& x : v) {
    m.vertices.push_back(x.position * unit);
    m.uv.push_back(Vector2(x.uv0));
    m.colors.push_back(x.color);
  }
  // One sub-mesh a material index, each with its quads' two triangles.
  int subMeshes = 1;
  // Indices 0 and 2 give three sub-meshes, the middle one without triangles; empty text still
  // gives one.
  for (int k : materials) subMeshes = std::max(subMeshes, k + 1);
  m.SetSubMeshCount(subMeshes);
  for (int sub = 0; sub < subMeshes; ++sub) {
    std::vector<uint32_t> idx;
    for (size_t q = 0; q < materials.size() && 4 * q + 3 < v.size(); ++q) {
      if (materials[q] != sub) continue;
      const uint32_t b = static_cast<uint32_t>(4 * q);
      idx.insert(idx.end(), {b, b + 1, b + 2, b + 2, b + 3, b});
    }
    m.SetTriangles(idx, sub);
  }
  m.UploadMeshData();
  m.RecalculateBounds();
  if (auto* filter = GetComponent<MeshFilter>()) filter->mesh = mesh_;
  if (auto* r = GetComponent<MeshRenderer>(); r && !r->GetSharedMaterial()) {
    Ref<Material> mat = MakeRef<Material>(Ref<Shader>(UIMaterials::DefaultShader()));
    mat->SetName("Text " + f->GetName());
    mat->SetTexture("_MainTex", Ref<Texture>(f->Atlas()));
    r->SetSharedMaterial(mat);
  }
}

}  // namespace KestoEngine

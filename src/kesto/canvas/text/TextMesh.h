// Text in the 3D world: the UI's text generator lays the string out, and the glyph quads become
// the mesh of the MeshFilter on the same object, drawn by its MeshRenderer. Text inside a
// <material=N> tag goes to sub-mesh N, drawn with the renderer's material N; without materials
// the renderer gets one that draws the font's atlas. The mesh is remade when the text, its
// settings or the font's atlas change.
#pragma once

#include <string>

#include "kesto/canvas/text/Font.h"
#include "kesto/canvas/text/TextGenerator.h"
#include "kesto/gfx/mesh/Renderer.h"
#include "kesto/scene/Component.h"

namespace KestoEngine {

class TextMesh : public Behaviour {
  KESTO_TYPE(TextMesh, Behaviour)

 public:
  TextMesh() = default;
  static void Describe(Fields<TextMesh>& fields);

  const std::string& GetText() const noexcept { return text_; }
  void SetText(std::string text);
  Ref<Font> font;
  int fontSize = 14;           // pixels of the layout
  float characterSize = 1.0f;  // world units a tenth of the font size
  float lineSpacing = 1.0f;
  TextAnchor anchor = TextAnchor::UpperLeft;
  Color color = Color::White();
  bool richText = true;

  // Remakes the mesh now.
  void Rebuild();
  const TextGenerator& Generator() const noexcept { return generator_; }

  void OnEnable() override;
  void OnLateUpdate() override;

 private:
  std::string text_;
  TextGenerator generator_;
  Ref<Mesh> mesh_;
  uint32_t builtAtlas_ = 0;
  bool dirty_ = true;
};

}  // namespace KestoEngine

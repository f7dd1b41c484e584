// Text graphics: a string laid out by the text generator in the UI rectangle, drawn from its
// font's glyph atlas. It rebuilds when its text, settings or rectangle change, and when the
// font's atlas starts again.
#pragma once

#include <string>

#include "kesto/canvas/LayoutElementInterface.h"
#include "kesto/canvas/graphics/Graphic.h"
#include "kesto/canvas/text/TextGenerator.h"

namespace KestoEngine {

class UIText : public MaskableGraphic, public ILayoutElement {
  KESTO_TYPE(UIText, MaskableGraphic)

 public:
  UIText() = default;
  static void Describe(Fields<UIText>& fields);

  const std::string& GetText() const noexcept { return text_; }
  // Derived texts may keep markup as their text and lay out something else.
  virtual void SetText(std::string text);
  // Null draws with the built-in font.
  Font* GetFont() const noexcept { return font_.get(); }
  void SetFont(Ref<Font> font);
  int GetFontSize() const noexcept { return fontSize_; }
  void SetFontSize(int size);
  float GetLineSpacing() const noexcept { return lineSpacing_; }
  void SetLineSpacing(float spacing);
  TextAnchor GetAlignment() const noexcept { return alignment_; }
  void SetAlignment(TextAnchor a);
  FontStyle fontStyle = FontStyle::Normal;
  bool supportRichText = true;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
  // A quad for every UTF-16 unit (tags and line feeds included); see TextGenerationSettings.
  bool quadPerCharacter = false;

  Texture* MainTexture() const override;
  // The settings for a box of `extents`.
  TextGenerationSettings GenerationSettings(Vector2 extents);
  // The layout of the last rebuild (characters, lines).
  const TextGenerator& CachedTextGenerator() const noexcept { return generator_; }
  float PreferredWidth() override;
  float PreferredHeight() override;
  float MinWidth() override { return 0; }
  float MinHeight() override { return 0; }

  void OnEnable() override;
  void OnDisable() override;

 protected:
  void OnPopulateMesh(VertexHelper& vh) override;
  std::string& RawText() noexcept { return text_; }

 private:
  void Listen(bool on);
  void AtlasChanged(Font* font);
  std::string text_;
  Ref<Font> font_;
  Ref<Font> listened_;
  int fontSize_ = 14;
  float lineSpacing_ = 1.0f;
  TextAnchor alignment_ = TextAnchor::UpperLeft;
  TextGenerator generator_;
  TextGenerator measure_;
};

}  // namespace KestoEngine

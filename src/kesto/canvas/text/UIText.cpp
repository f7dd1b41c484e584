/*
 * Lays a string out in the UI rectangle and hands the quads to the canvas mesh. The setters return
 * early on an equal value, otherwise store it and mark what has to be redone; the quads are made
 * later, in OnPopulateMesh. While enabled, the component listens to its font's atlas and marks its
 * vertices dirty when that is rebuilt. Drawing and measuring use separate generators, so a size
 * query leaves the cached layout alone.
 */
#include "kesto/canvas/text/UIText.h"

#include "kesto/canvas/Canvas.h"
#include "kesto/canvas/UIRect.h"

namespace KestoEngine {

KESTO_DEFINE_TYPE(UIText)

void UIText::Describe(Fields<UIText>& fields) {
  fields.Add("text", &UIText::text_, "the text shown")
      .Add("font", &UIText::font_, "the font; none: the built-in font")
      .Add("fontSize", &UIText::fontSize_, "the font size, in pixels")
      .Add("lineSpacing", &UIText::lineSpacing_, "line height as a multiple of the font's")
      .Add("alignment", &UIText::alignment_, "where the text sits in its rectangle")
      .Add("fontStyle", &UIText::fontStyle, "Normal, Bold, Italic or BoldAndItalic")
      .Add("supportRichText", &UIText::supportRichText, "reads markup tags in the text")
      .Add("horizontalOverflow", &UIText::horizontalOverflow,
           "Wrap lines at the width, or Overflow past it")
      .Add("verticalOverflow", &UIText::verticalOverflow,
           "Truncate lines past the height, or Overflow")
      .Add("quadPerCharacter", &UIText::quadPerCharacter,
           "a quad for every UTF-16 unit, tags and line feeds included");
}

void UIText::SetText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  SetVerticesDirty();
  SetLayoutDirty();
}

void UIText::SetFont(Ref<Font> font) {
  if (font == font_) return;
  Listen(false);
  font_ = std::move(font);
  // A disabled text takes no subscription here; OnEnable makes it, with the font set by then.
  if (IsActiveAndEnabled()) Listen(true);
  SetAllDirty();
}

void UIText::SetFontSize(int size) {
  if (size == fontSize_) return;
  fontSize_ = size;
  SetVerticesDirty();
  SetLayoutDirty();
}

void UIText::SetLineSpacing(float spacing) {
  if (spacing == lineSpacing_) return;
  lineSpacing_ = spacing;
  SetVerticesDirty();
  SetLayoutDirty();
}

void UIText::SetAlignment(TextAnchor a) {
  if (a == alignment_) return;
  // Alignment moves the lines within the rectangle without changing the preferred size, so the
  // layout is not marked dirty.
  alignment_ = a;
  SetVerticesDirty();
}

Texture* UIText::MainTexture() const {
  Font* f = font_ ? font_.get() : Font::Default();
  return f->Atlas();
}

void UIText::Listen(bool on) {
  if (on) {
    // Keeps hold of the font subscribed to, the built-in one included, so that the removal reaches
    // that same font even if font_ has changed since.
    listened_ = font_ ? font_ : Ref<Font>(Font::Default());
    listened_->AtlasRebuilt() +=
        Callback<FontAtlasTag, void(Font*)>::Bind<&UIText::AtlasChanged>(this);
  } else if (listened_) {
    listened_->AtlasRebuilt() -=
        Callback<FontAtlasTag, void(Font*)>::Bind<&UIText::AtlasChanged>(this);
    listened_ = nullptr;
  }
}

void UIText::AtlasChanged(Font*) { SetVerticesDirty(); }

void UIText::OnEnable() {
  MaskableGraphic::OnEnable();
  Listen(true);
}

void UIText::OnDisable() {
  Listen(false);
  MaskableGraphic::OnDisable();
}

TextGenerationSettings UIText::GenerationSettings(Vector2 extents) {
  TextGenerationSettings s;
  s.font = font_ ? font_.get() : Font::Default();
  s.color = color_;
  s.fontSize = fontSize_;
  s.lineSpacing = lineSpacing_;
  s.richText = supportRichText;
  s.fontStyle = fontStyle;
  s.textAnchor = alignment_;
  s.horizontalOverflow = horizontalOverflow;
  s.verticalOverflow = verticalOverflow;
  s.generationExtents = extents;
  s.quadPerCharacter = quadPerCharacter;
  // Without a rectangle or a canvas the defaults stand: pivot 0.5 and scale 1.
  if (UIRect* rt = GetUIRect()) s.pivot = rt->Pivot();
  if (Canvas* c = GetCanvas()) s.scaleFactor = c->RootCanvas()->ScaleFactor();
  return s;
}

float UIText::PreferredWidth() {
  return measure_.GetPreferredWidth(text_, GenerationSettings(Vector2(0)));
}

float UIText::PreferredHeight() {
  UIRect* rt = GetUIRect();
  Vector2 size = rt ? rt->Size() : Vector2(0);
  // The current width decides the wrapping; the height is the answer sought, so 0 goes in.
  return measure_.GetPreferredHeight(text_, GenerationSettings(Vector2(size.x, 0)));
}

void UIText::OnPopulateMesh(VertexHelper& vh) {
  vh.Clear();
  UIRect* rt = GetUIRect();
  Vector2 size = rt ? rt->Size() : Vector2(0);
  generator_.Populate(text_, GenerationSettings(size));
  const std::vector<UIVertex>& v = generator_.Verts();
  // Four vertices a quad: 8 vertices give quads at 0 and 4, and an incomplete last group would be
  // left out.
  for (size_t i = 0; i + 3 < v.size(); i += 4) {
    const UIVertex quad[4] = {v[i], v[i + 1], v[i + 2], v[i + 3]};
    vh.AddUIVertexQuad(quad);
  }
}

}  // namespace KestoEngine

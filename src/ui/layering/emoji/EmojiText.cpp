/*
 * Turns emoji markup into a laid-out string, a fitted rectangle and a mesh. Setting text parses it
 * under this text's handle, then measures the parsed string to size the rectangle and marks the
 * vertices dirty. The later mesh build asks that handle, glyph by glyph, what each generated quad
 * stands for, so the parse and the generated quads must agree on glyph ordinals. The same build
 * records the button areas that raycasts and clicks are tested against, which means hits reflect
 * the last mesh built.
 */
#include "ui/layering/emoji/EmojiText.h"

#include "kesto/base/Log.h"
#include "kesto/base/maths/Mathf.h"
#include "kesto/canvas/Canvas.h"
#include "kesto/canvas/UIRect.h"
#include "kesto/canvas/UIRectUtility.h"
#include "ui/layering/emoji/EmojiTextUnderLineBuilder.h"

namespace EmojiTextSpace {

using namespace KestoEngine;

KESTO_DEFINE_TYPE(EmojiText)

namespace {
// Scratch quad shared by all emoji texts. Each quad is filled and handed to the vertex helper
// before the next one starts, so mesh builds must not overlap or run on several threads.
UIVertex s_TempVerts[4];
constexpr Vector2 flashUV{-1, -1};

// The parsed text without the emoji size tags.
std::string WithoutSizeTags(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    if (text.compare(i, 7, "</size>") == 0) {
      i += 7;
      continue;
    }
    if (text.compare(i, 6, "<size=") == 0) {
      size_t j = i + 6;
      while (j < text.size() && text[j] >= '0' && text[j] <= '9') ++j;
      // At least one digit and a closing bracket are required: "<size=24>x</size>" becomes "x",
      // while an opening "<size=>" is copied through unchanged.
      if (j > i + 6 && j < text.size() && text[j] == '>') {
        i = j + 1;
        continue;
      }
    }
    out.push_back(text[i++]);
  }
  return out;
}
}  // namespace

void EmojiText::Describe(Fields<EmojiText>& fields) {
  fields
      .Add("_workingRowWidth", &EmojiText::workingRowWidth_,
           "widest a row grows before wrapping, in pixels")
      .Add("_minRowWidth", &EmojiText::minRowWidth_, "narrowest the rectangle shrinks, in pixels")
      .Add("_lineMode", &EmojiText::lineMode_, "where underlines go: Top, Middle or Under")
      .Add("_lineScale", &EmojiText::lineScale_,
           "underline thickness as a factor of the underscore glyph")
      .Add("_lineOffset", &EmojiText::lineOffset_, "vertical shift of underlines, in pixels")
      .Add("_iconScale", &EmojiText::iconScale_, "size of emoji against the font size")
      .Add("_bigIconScale", &EmojiText::bigIconScale_, "size of big emoji against the font size")
      .Add("_buttonScale", &EmojiText::buttonScale_, "grows the clickable area of inline buttons")
      .Add("_padding", &EmojiText::padding_, "pixels added to the fitted width and height")
      .Add("_autoPadding", &EmojiText::autoPadding_, kInertField)
      .Add("_longIconScale", &EmojiText::longIconScale_, "size of long emoji against the font size")
      .Add("_notChangeHeight", &EmojiText::notChangeHeight_,
           "the fitted rectangle keeps its height")
      .Add("_textOffect", &EmojiText::textOffect_, "pixels text is raised by on lines with emoji")
      .Add("_textOffect_line", &EmojiText::textOffect_line_,
           "pixels underlines are raised by on lines with emoji");
}

void EmojiText::BuildEmojiLookUp(const std::string& emojiContent) {
  EmojiTextUtil::BuildEmojiLookUp(emojiContent);
}

void EmojiText::OnCreate() {
  UIText::OnCreate();
  // The handle must exist before ParseText, which files its results under it, and the parse must
  // precede CalculateRect, which measures the parsed string.
  emojiHandleID_ = EmojiTextUtil::AllocEmojiTextHandle();
  buttonBuilder_.SetEmojiHandleID(emojiHandleID_, this);
  ParseText();
  CalculateRect();
}

void EmojiText::OnDestroy() {
  UIText::OnDestroy();
  EmojiTextUtil::ReleaseEmojiTextHandle(emojiHandleID_);
  // Text written from now on must not parse into a handle another text may take.
  emojiHandleID_ = -1;
  buttonBuilder_.SetEmojiHandleID(-1, nullptr);
  Clear();
}

void EmojiText::SetText(std::string v) {
  // Empty text bypasses the equality test below, so emptying an already empty text still parses
  // and fits again.
  if (v.empty()) {
    RawText().clear();
    ParseText();
    CalculateRect();
    SetVerticesDirty();
    return;
  }
  if (v == RawText()) return;
  RawText() = std::move(v);
  ParseText();
  CalculateRect();
  SetVerticesDirty();
  SetLayoutDirty();
}

void EmojiText::ParseText() {
  EmojiTextSetting s;
  s.fontSize = GetFontSize();
  s.emojiScale = iconScale_;
  s.bigEmojiScale = bigIconScale_;
  s.longEmojiScale = longIconScale_;
  s.workingRowWidth = workingRowWidth_;
  s.text = this;
  emojiText_ = EmojiTextUtil::ParseText(GetText(), s, emojiHandleID_);
}

TextGenerationSettings EmojiText::Settings(Vector2 extents) {
  TextGenerationSettings s = GenerationSettings(extents);
  // The parse counts one quad a drawn character, and keeps the rich-text tags it settled.
  s.quadPerCharacter = false;
  s.richText = true;
  return s;
}

float EmojiText::PreferredWidth() {
  UIRect* rt = GetUIRect();
  return layoutGenerator_.GetPreferredWidth(emojiText_, Settings(rt ? rt->Size() : Vector2(0))) /
         PixelsPerUnit();
}

float EmojiText::PreferredHeight() {
  UIRect* rt = GetUIRect();
  return layoutGenerator_.GetPreferredHeight(emojiText_, Settings(rt ? rt->Size() : Vector2(0))) /
         PixelsPerUnit();
}

void EmojiText::CalculateRect() {
  UIRect* rt = GetUIRect();
  if (!rt) return;
  const Vector2 s = rt->Size();
  const float ppu = PixelsPerUnit();
  // Measuring uses its own generator, so the vertices held by the mesh generator are left alone.
  const float w = layoutGenerator_.GetPreferredWidth(emojiText_, Settings(s)) / ppu;
  // With the default limits of 20 and 200 and no padding, a measured width of 12 gives 20, 90
  // stays 90 and 350 gives 200. The height is then measured at this width, because the width
  // decides where rows wrap.
  const float W = (w < minRowWidth_ ? minRowWidth_ : std::min(w, workingRowWidth_)) + padding_.x;
  float h = 0;
  // Stripping the size tags keeps enlarged emoji placeholders from adding height. The result can
  // still change with the number of rows.
  if (notChangeHeight_)
    h = layoutGenerator_.GetPreferredHeight(WithoutSizeTags(emojiText_), Settings({W, s.y})) / ppu;
  else
    h = layoutGenerator_.GetPreferredHeight(emojiText_, Settings({W, s.y})) / ppu + 1;
  const float H = h + padding_.y;
  if (W != s.x || H != s.y) rt->SetSizeDelta(Vector2(W, H));
}

void EmojiText::OnCanvasScaleChanged() {
  UIText::OnCanvasScaleChanged();
  CalculateRect();
}

// The expression runs before the comparison, so a clamped setter given -1 while the field is 0
// sees no change and triggers no rebuild.
#define EMOJI_SETTER(Name, field, expr, dirty) \
  void EmojiText::Name(decltype(field) v) {    \
    v = expr;                                  \
    if (v == field) return;                    \
    field = v;                                 \
    dirty;                                     \
  }
EMOJI_SETTER(SetLineMode, lineMode_, v, SetVerticesDirty())
EMOJI_SETTER(SetLineScale, lineScale_, v, SetVerticesDirty())
EMOJI_SETTER(SetLineOffset, lineOffset_, v, SetVerticesDirty())
EMOJI_SETTER(SetIconScale, iconScale_, std::max(v, 0.0f), SetVerticesDirty())
EMOJI_SETTER(SetBigIconScale, bigIconScale_, std::max(v, 0.0f), SetVerticesDirty())
EMOJI_SETTER(SetLongIconScale, longIconScale_, std::max(v, 0.0f), SetVerticesDirty())
EMOJI_SETTER(SetTextOffect, textOffect_, std::max(v, 0.0f), SetVerticesDirty())
EMOJI_SETTER(SetAutoPadding, autoPadding_, v, CalculateRect())
EMOJI_SETTER(SetNotChangeHeight, notChangeHeight_, v, CalculateRect())
#undef EMOJI_SETTER

void EmojiText::SetPadding(Vector2 v) {
  const Vector2 d = v - padding_;
  // Compares squared lengths: a change shorter than 0.00001 is ignored and costs no new fit.
  if (d.x * d.x + d.y * d.y < 1e-10f) return;
  padding_ = v;
  CalculateRect();
}

void EmojiText::Clear() {
  RawText().clear();
  emojiText_.clear();
  buttonBuilder_.Clear();
  callBackDir_.clear();
}

// One handler is kept per button index; adding another for the same index replaces it.
void EmojiText::AddClickListener(ClickHandler action, int32_t index) {
  callBackDir_[index] = std::move(action);
}

void EmojiText::RemoveClickListener(int32_t index) { callBackDir_.erase(index); }

std::vector<int32_t> EmojiText::GetEmojiIndex() const {
  return EmojiTextUtil::GetEmojiIndex(emojiHandleID_);
}

Vector2 EmojiText::GetRectSize() {
  UIRect* rt = GetUIRect();
  return rt ? rt->Size() : Vector2(0);
}

bool EmojiText::IsClickButton(Vector2 pressPosition, int32_t& index) {
  index = -1;
  Canvas* canvas = GetCanvas();
  if (!canvas) return false;
  Camera* camera = canvas->EventCamera();
  UIRect* rt = GetUIRect();
  // Without an event camera there is no conversion to local space, so nothing is hit and index
  // stays -1.
  if (!camera || !rt) return false;
  Vector2 local;
  if (!UIRectUtility::ScreenPointToLocalPointInRectangle(*rt, pressPosition, camera, local))
    return false;
  return buttonBuilder_.IsClickButton(local, buttonScale_, index);
}

void EmojiText::ButtonClick(int32_t index, Vector2 pressPosition) {
  auto it = callBackDir_.find(index);
  if (it == callBackDir_.end()) return;
  // The handler may replace or clear itself, or destroy this text.
  ClickHandler handler = it->second;
  if (!handler) return;
  try {
    // A standard exception from the handler is logged and goes no further. No member may be
    // touched after this call, since the text may be gone by then.
    handler(pressPosition.x, pressPosition.y);
  } catch (const std::exception& e) {
    Log::Error("{}", e.what());
  }
}

bool EmojiText::Raycast(Vector2 screenPoint, const Camera* eventCamera) {
  if (!UIText::Raycast(screenPoint, eventCamera)) return false;
  int32_t index = -1;
  // The text counts as hit just where a button area lies, so plain glyphs and empty space do not
  // catch the pointer.
  return IsClickButton(screenPoint, index);
}

void EmojiText::OnPointerClick(PointerEventData& data) {
  if (data.button != PointerEventData::InputButton::Left) return;
  int32_t index = -1;
  if (IsClickButton(data.pressPosition, index)) ButtonClick(index, data.pressPosition);
}

void EmojiText::BuildEmoji(const std::vector<UIVertex>& verts, size_t i, const EmojiInfo& e,
                           float u, VertexHelper& vh) {
  for (size_t k = 0; k < 4; ++k) {
    // The generator's corners run from top left through bottom right at index 2. Reading them
    // backwards puts the bottom left first, which matches the uv1 corners below, where y grows
    // upwards.
    s_TempVerts[k] = verts[i + 3 - k];
    s_TempVerts[k].position *= u;
    if (is_textOffect_) s_TempVerts[k].position.y += textOffect_;
  }
  // Pulls the sampled area in by a 64th of the cell so that filtering does not pick up
  // neighbouring emoji. A cell at x 0.25 of size 0.125 is sampled from about 0.252 to 0.373.
  const float r = e.size_x / 64;
  s_TempVerts[0].uv1 = Vector4(e.x + r, e.y + r, 0, 0);
  s_TempVerts[1].uv1 = Vector4(e.x + e.size_x - r, e.y + r, 0, 0);
  s_TempVerts[2].uv1 = Vector4(e.x + e.size_x - r, e.y + e.size_y - r, 0, 0);
  s_TempVerts[3].uv1 = Vector4(e.x + r, e.y + e.size_y - r, 0, 0);
  vh.AddUIVertexQuad(s_TempVerts);
}

void EmojiText::BuildLongEmoji(const UIVertex& first, Vector3 bottomRight, int32_t cells,
                               const EmojiInfo& e, VertexHelper& vh) {
  const Vector3 topLeft = first.position;
  if (bottomRight.x - topLeft.x <= 0 || e.emojiCount < 1 || cells < 1) return;
  const float u = 1.0f / PixelsPerUnit();
  float left = topLeft.x * u;
  const float top = topLeft.y * u, z = topLeft.z * u, bottom = bottomRight.y * u;
  // The width of the first placeholder stands for all cells; later ones are placed by multiplying
  // it, not by reading their own vertices.
  const float cell = bottomRight.x * u - left;
  const float a = e.size_x, r = a / 64;
  const int32_t perRow = Mathf::ToInt(1 / a);
  int32_t col = Mathf::ToInt(e.x / a);
  float ux = e.x, uy = e.y;
  int32_t remaining = cells;
  while (remaining >= 1) {
    // One quad covers the cells that sit side by side in an atlas row. With a cell size of 0.125
    // there are 8 per row; starting at x 0.75, column 6, four cells become a quad of 2, then
    // another of 2 from column 0 of the next row. On screen they stay side by side.
    const int32_t n = std::min(perRow - col, remaining);
    if (n < 1) return;  // the table's load keeps such rows out
    const float right = left + cell * static_cast<float>(n);
    const Vector3 corners[4] = {
        {left, top, z}, {right, top, z}, {right, bottom, z}, {left, bottom, z}};
    const float an = a * static_cast<float>(n);
    const Vector4 uv1[4] = {{ux + r, uy + a - r, 0, 0},
                            {ux + an - r, uy + a - r, 0, 0},
                            {ux + an - r, uy + r, 0, 0},
                            {ux + r, uy + r, 0, 0}};
    for (int k = 0; k < 4; ++k) {
      // Colour, normal and tangent are the placeholder's, not what the last quad left.
      s_TempVerts[k] = first;
      s_TempVerts[k].position = corners[k];
      s_TempVerts[k].uv0 = Vector4(1, 1, 0, 0);
      s_TempVerts[k].uv1 = uv1[k];
    }
    vh.AddUIVertexQuad(s_TempVerts);
    remaining -= n;
    col = 0;
    ux = 0;
    uy += a;
    left = right;
  }
}

void EmojiText::OnPopulateMesh(VertexHelper& vh) {
  // All outputs are emptied before the early returns, so a text without glyphs leaves no old
  // button areas or emoji ordinals behind.
  vh.Clear();
  buttonBuilder_.Clear();
  emojiQuads_.clear();
  UIRect* rt = GetUIRect();
  meshGenerator_.Populate(emojiText_, Settings(rt ? rt->Size() : Vector2(0)));
  const std::vector<UIVertex>& verts = meshGenerator_.Verts();
  const float u = 1.0f / PixelsPerUnit();
  if (verts.empty()) return;
  // The generator is bound to the handle for the length of the build and unbound at the end. If
  // binding fails, the mesh stays empty.
  if (!EmojiTextUtil::SetTextGenerator(emojiHandleID_, &meshGenerator_)) return;
  EmojiTextUnderLineBuilder::Clear();
  // Drops a trailing partial quad, 10 vertices becoming 8, so reads up to i + 3 stay within the
  // list.
  const size_t count = verts.size() - verts.size() % 4;
  EmojiInfo e;
  is_textOffect_ = false;
  // Needs its own pass, because glyphs ahead of the first emoji must be raised too. One emoji
  // anywhere sets the flag for the whole text, and the search stops there.
  for (size_t g = 0; g < count / 4 && !is_textOffect_; ++g)
    is_textOffect_ = EmojiTextUtil::TryGetEmojiInfo(emojiHandleID_, static_cast<int32_t>(g), e);
  for (size_t i = 0; i < count;) {
    const int32_t g = static_cast<int32_t>(i / 4);
    const int32_t vi = static_cast<int32_t>(i);
    if (i % 4 == 0 && EmojiTextUtil::TryGetEmojiInfo(emojiHandleID_, g, e)) {
      if (e.IsLongEmoji()) {
        // Only the cells the layout kept are drawn; a box may cut the emoji off.
        const int32_t present =
            std::min(std::max(e.emojiCount, 1), static_cast<int32_t>((count - i) / 4));
        // Bottom-right vertex of the last cell drawn. If 5 cells are wanted but 3 quads remain,
        // present is 3 and last is i + 10, so the button area covers those three.
        const size_t last = i + 4 * static_cast<size_t>(present) - 2;
        // A long emoji may add no quad, one or several, so its ordinals are taken from the count
        // before and after.
        const int32_t before = vh.CurrentVertCount() / 4;
        BuildLongEmoji(verts[i], verts[i + 2].position, present, e, vh);
        for (int32_t q = before; q < vh.CurrentVertCount() / 4; ++q) emojiQuads_.push_back(q);
        buttonBuilder_.AddButtonRect(vi + 3, verts[i].position, verts[last].position);
        i += 4 * static_cast<size_t>(present);
      } else {
        emojiQuads_.push_back(vh.CurrentVertCount() / 4);
        BuildEmoji(verts, i, e, u, vh);
        buttonBuilder_.AddButtonRect(vi + 3, verts[i].position, verts[i + 2].position);
        i += 4;
      }
      continue;
    }
    // Emoji advance i by whole quads and text by single vertices, so i % 4 is the corner here and
    // a glyph's four corners are complete before anything else uses the scratch quad.
    UIVertex& t = s_TempVerts[i % 4];
    t = verts[i];
    t.position *= u;
    if (is_textOffect_) t.position.y += textOffect_;
    if (EmojiTextUtil::IsFlash(emojiHandleID_, g)) t.uv1 = Vector4(flashUV.x, flashUV.y, 0, 0);
    if (i % 4 == 3) {
      vh.AddUIVertexQuad(s_TempVerts);
      buttonBuilder_.AddButtonRect(vi, verts[i - 3].position, verts[i - 1].position);
      // Called once per finished glyph, after its quad has been added, with the index of the
      // glyph's last vertex.
      EmojiTextUnderLineBuilder::AddUnderLine(emojiHandleID_, this, vi, verts, vh);
    }
    ++i;
  }
  EmojiTextUtil::SetTextGenerator(emojiHandleID_, nullptr);
  // The underline builder's state is static and shared between texts, so it is cleared on both
  // sides of a build.
  EmojiTextUnderLineBuilder::Clear();
}

}  // namespace EmojiTextSpace

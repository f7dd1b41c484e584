// The text component for UI text with emoji markup. It keeps the raw markup as its text, lays
// out the parsed text, and rebuilds the generator's glyph quads into its own mesh: placeholder
// glyphs become emoji quads that sample the emoji atlas through uv1, flash spans are tagged for
// the shader with uv1 (-1, -1), button spans become clickable rectangles whose clicks go to
// handlers, and line spans get underline quads. It sizes its rectangle to its text.
//
// The vertex contract its shader reads: glyphs keep the font atlas in uv0 and a zero uv1;
// normal emoji carry their atlas rectangle in uv1; long emoji have uv0 (1, 1) and their cells
// in uv1; underlines have uv0 and uv1 zero.
#pragma once

#include <algorithm>
#include <map>
#include <string>

#include "kesto/base/Callback.h"
#include "kesto/canvas/text/UIText.h"
#include "kesto/events/EventHandlers.h"
#include "ui/layering/emoji/EmojiTextButtonBuilder.h"

namespace EmojiTextSpace {

enum class LineMode : int32_t { Top = 0, Middle = 1, Under = 2 };

class EmojiText : public KestoEngine::UIText,
                  public KestoEngine::IPointerClickHandler,
                  public KestoEngine::IPointerDownHandler,
                  public KestoEngine::IPointerUpHandler {
  KESTO_TYPE(EmojiText, KestoEngine::UIText)

 public:
  using ClickHandler = KestoEngine::ActionOf<float, float>;

  EmojiText() = default;
  static void Describe(KestoEngine::Fields<EmojiText>& fields);
  static void BuildEmojiLookUp(const std::string& emojiContent);

  // The raw markup.
  void SetText(std::string text) override;
  // What was laid out: the markup parsed.
  const std::string& ParsedText() const noexcept { return emojiText_; }

  float PreferredWidth() override;
  float PreferredHeight() override;

  LineMode lineMode() const noexcept { return lineMode_; }
  void SetLineMode(LineMode m);
  float lineScale() const noexcept { return lineScale_; }
  void SetLineScale(float v);
  float lineOffset() const noexcept { return lineOffset_; }
  void SetLineOffset(float v);
  float IconScale() const noexcept { return iconScale_; }
  void SetIconScale(float v);
  float BigIconScale() const noexcept { return bigIconScale_; }
  void SetBigIconScale(float v);
  float LongIconScale() const noexcept { return longIconScale_; }
  void SetLongIconScale(float v);
  float TextOffect() const noexcept { return textOffect_; }
  void SetTextOffect(float v);
  float TextOffect_line() const noexcept { return textOffect_line_; }
  void SetTextOffect_line(float v) { textOffect_line_ = std::max(v, 0.0f); }
  bool Is_textOffect() const noexcept { return is_textOffect_; }
  void SetIs_textOffect(bool on) { is_textOffect_ = on; }
  KestoEngine::Vector2 ButtonScale() const noexcept { return buttonScale_; }
  void SetButtonScale(KestoEngine::Vector2 v) { buttonScale_ = v; }
  KestoEngine::Vector2 Padding() const noexcept { return padding_; }
  void SetPadding(KestoEngine::Vector2 v);
  bool AutoPadding() const noexcept { return autoPadding_; }
  void SetAutoPadding(bool on);
  bool NotChangeHeight() const noexcept { return notChangeHeight_; }
  void SetNotChangeHeight(bool on);
  float workingRowWidth() const noexcept { return workingRowWidth_; }
  float minRowWidth() const noexcept { return minRowWidth_; }
  // Generator units per canvas unit; the generator already lays out at canvas size.
  float PixelsPerUnit() const noexcept { return 1.0f; }
  int32_t HandleID() const noexcept { return emojiHandleID_; }

  // Empties the text and drops every click handler and button area; the old mesh stays until
  // the next rebuild.
  void Clear();
  void AddClickListener(ClickHandler action, int32_t index);
  void RemoveClickListener(int32_t index);
  std::vector<int32_t> GetEmojiIndex() const;
  KestoEngine::Vector2 GetRectSize();
  float GetFirstLineHeight() const { return 0; }
  void CalculateRect();
  // Whether a screen point hits a button area, and which.
  bool IsClickButton(KestoEngine::Vector2 pressPosition, int32_t& index);
  void ButtonClick(int32_t index, KestoEngine::Vector2 pressPosition);
  const EmojiTextButtonBuilder& Buttons() const noexcept { return buttonBuilder_; }
  // The quads of the last mesh build that are emoji, by their ordinal in the mesh.
  const std::vector<int32_t>& EmojiQuadOrdinals() const noexcept { return emojiQuads_; }

  bool Raycast(KestoEngine::Vector2 screenPoint, const KestoEngine::Camera* eventCamera) override;
  void OnPointerClick(KestoEngine::PointerEventData& data) override;
  void OnPointerDown(KestoEngine::PointerEventData&) override {}
  void OnPointerUp(KestoEngine::PointerEventData&) override {}

  void OnCreate() override;
  void OnDestroy() override;
  // The rectangle was sized to the text at the old scale's pixel font.
  void OnCanvasScaleChanged() override;

 protected:
  void OnPopulateMesh(KestoEngine::VertexHelper& vh) override;

 private:
  void ParseText();
  KestoEngine::TextGenerationSettings Settings(KestoEngine::Vector2 extents);
  void BuildEmoji(const std::vector<KestoEngine::UIVertex>& verts, size_t vertIndex,
                  const EmojiInfo& info, float unitsPerPixel, KestoEngine::VertexHelper& vh);
  void BuildLongEmoji(const KestoEngine::UIVertex& first, KestoEngine::Vector3 bottomRight,
                      int32_t cells, const EmojiInfo& info, KestoEngine::VertexHelper& vh);

  int32_t emojiHandleID_ = -1;
  float workingRowWidth_ = 200;
  float minRowWidth_ = 20;
  LineMode lineMode_ = LineMode::Under;
  float lineScale_ = 0.5f;
  float lineOffset_ = 0;
  float iconScale_ = 1;
  float bigIconScale_ = 1;
  KestoEngine::Vector2 buttonScale_{1, 1};
  KestoEngine::Vector2 padding_{0, 0};
  bool autoPadding_ = false;
  float longIconScale_ = 1;
  bool notChangeHeight_ = false;
  float textOffect_ = 0;
  float textOffect_line_ = 0;
  bool is_textOffect_ = false;
  std::string emojiText_;
  std::vector<int32_t> emojiQuads_;
  std::map<int32_t, ClickHandler> callBackDir_;
  EmojiTextButtonBuilder buttonBuilder_;
  KestoEngine::TextGenerator meshGenerator_;
  KestoEngine::TextGenerator layoutGenerator_;
};

}  // namespace EmojiTextSpace

KESTO_ENUM_NAMES(EmojiTextSpace::LineMode, {"Top", 0}, {"Middle", 1}, {"Under", 2})

// Emoji markup: the process-wide emoji table, the parser that turns markup into the text the
// text generator lays out (emoji become placeholder characters, the system's own tags vanish,
// the engine's rich-text tags stay), the line break inserted before a multi-cell emoji that
// would be split over two lines, and the store of parse results, one handle a text component.
//
// Positions and lengths count UTF-16 units. An output position indexes the parsed text before
// the padding's line breaks; a glyph index counts the characters the generator draws a quad for
// (everything but line feeds, tabs and the characters of settled rich-text tags).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace KestoEngine {
class TextGenerator;
class UIText;
}  // namespace KestoEngine

namespace EmojiTextSpace {

// One emoji of the table: its rectangle in the atlas (texture units, y up) and its kind.
struct EmojiInfo {
  float x = 0, y = 0;
  float size_x = 0, size_y = 0;  // a long emoji's cells are size_x square
  int32_t emojiCount = 0;        // cells of a long emoji
  int32_t advanced = 0;          // 1 normal, 2 big, 4 long, 8 ignore scale

  bool IsNormalEmoji() const noexcept { return (advanced & 1) != 0; }
  bool IsBigEmoji() const noexcept { return (advanced & 2) != 0; }
  bool IsLongEmoji() const noexcept { return (advanced & 4) != 0; }
  bool IsIgnoreScale() const noexcept { return (advanced & 8) != 0; }
  static const EmojiInfo empty;
};

struct EmojiTextSetting {
  int32_t fontSize = 14;
  float emojiScale = 1, bigEmojiScale = 1, longEmojiScale = 1;
  float workingRowWidth = 200;
  // Whose generation settings the long-emoji padding lays the text out with; none skips it.
  KestoEngine::UIText* text = nullptr;
};

class EmojiTextUtil {
 public:
  static constexpr int32_t emojiLayer = 1;
  static constexpr int32_t buttonLayer = 2;
  static constexpr int32_t underLineLayer = 4;
  static constexpr int32_t flashLayer = 8;
  static constexpr char16_t emojiChar = u'\u54C1';
  static constexpr char16_t breakingSpace = u' ';
  static constexpr char16_t noBreakingSpace = u'\u00A0';

  struct CharInfo {
    int32_t customLayer = 0;  // 0: the character belongs to no layer
    int32_t buttonIndex = -1;
    int32_t lineIndex = -1;
  };
  struct LableInfo {
    std::u16string lable;
    bool isKestoLable = false;
    bool hasChecked = false;
  };

  // One parse result. Kept in flat arrays that keep their capacity between parses.
  class EmojiTextHandle {
   public:
    void Clear();

    std::vector<CharInfo> charInfos;  // by output position
    std::vector<int32_t> indexMap;    // glyph index -> output position
    struct EmojiCell {
      int32_t position;
      int32_t glyph;
      EmojiInfo info;
    };
    std::vector<EmojiCell> emojiCells;  // ascending by position
    std::vector<int32_t> offsetList;    // positions a line break was inserted before, ascending
    const KestoEngine::TextGenerator* textGenerator = nullptr;

    const EmojiCell* CellAt(int32_t position) const;
  };

  // Replaces the table by the rows of a tab-separated text (line 0 a header). A row with too few
  // columns, a bad number or a repeated name throws ArgumentException; the rows before it stay.
  // A long-emoji row that breaks the cell limits is logged and skipped.
  static void BuildEmojiLookUp(std::string_view emojiContent);
  static bool HasTable() noexcept;

  // Parses markup into the handle and returns the text to lay out. An unknown handle, no table
  // or an empty text returns the content unchanged.
  static std::string ParseText(const std::string& content, const EmojiTextSetting& setting,
                               int32_t handleID);

  static int32_t AllocEmojiTextHandle();
  static void ReleaseEmojiTextHandle(int32_t id);

  // Queries by glyph index; an unknown handle answers false (or empty).
  static bool TryGetNewIndex(int32_t handleID, int32_t index, int32_t& newIndex);
  static bool TryGetEmojiInfo(int32_t handleID, int32_t index, EmojiInfo& emojiInfo);
  static bool TryGetButtonIndex(int32_t handleID, int32_t index, int32_t& buttonIndex);
  static bool TryGetUnderLineIndex(int32_t handleID, int32_t index, int32_t& lineIndex);
  static bool IsFlash(int32_t handleID, int32_t index);
  static std::vector<int32_t> GetEmojiIndex(int32_t handleID);
  static bool SetTextGenerator(int32_t handleID, const KestoEngine::TextGenerator* generator);
  static bool IsSameLine(int32_t handleID, int32_t indexA, int32_t indexB);
  static bool IsSameLine(int32_t handleID, const KestoEngine::TextGenerator& generator,
                         int32_t indexA, int32_t indexB);
  // Line breaks the padding inserted at or before an output position (the character at a break
  // moves to the next line with it).
  static int32_t GetLineOffset(int32_t handleID, int32_t index);

  static EmojiTextHandle* Handle(int32_t handleID);

 private:
  static const CharInfo* Char(int32_t handleID, int32_t index);
};

}  // namespace EmojiTextSpace

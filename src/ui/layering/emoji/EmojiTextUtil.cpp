/*
 * Turns marked-up UTF-8 text into the string that is laid out, and records for each handle what
 * its characters mean. ParseText scans the input as UTF-16 with a small state machine; characters
 * pass through AppendPlain or AppendTag to Write, which fills the handle's tables, and AutoPadding
 * may then add line breaks. The query methods take a glyph index, turn it into a string position
 * through indexMap and read the tables there. Parser state and handles are shared statics with no
 * locking. BuildEmojiLookUp has to run before ParseText changes anything, and the line queries
 * need SetTextGenerator after each parse.
 */
#include "ui/layering/emoji/EmojiTextUtil.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <set>
#include <unordered_map>

#include "core/text/Utf8.h"
#include "kesto/base/Exceptions.h"
#include "kesto/base/Log.h"
#include "kesto/base/maths/Mathf.h"
#include "kesto/canvas/text/TextGenerator.h"
#include "kesto/canvas/text/UIText.h"

namespace EmojiTextSpace {

using KestoEngine::Log;
using KestoEngine::TextGenerator;

const EmojiInfo EmojiInfo::empty{};

namespace {

std::u16string ToU16(std::string_view s) {
  std::u16string out;
  out.reserve(s.size());
  size_t pos = 0;
  while (pos < s.size()) {
    // DecodeUtf8 moves pos on, which is what ends this loop.
    char32_t c = Corvath::DecodeUtf8(s, pos);
    if (c > 0xFFFF) {
      c -= 0x10000;
      // U+1F600 becomes 0xF600 after the subtraction, which splits into 0xD83D and 0xDE00.
      out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(c));
    }
  }
  return out;
}

void ToU8(std::u16string_view s, std::string& out) {
  out.clear();
  out.reserve(s.size() + s.size() / 2);
  for (size_t i = 0; i < s.size(); ++i) {
    char32_t c = s[i];
    // Only a complete pair is joined; a lone surrogate goes to AppendUtf8 as it is.
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] < 0xE000) {
      c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
      ++i;
    }
    Corvath::AppendUtf8(out, c);
  }
}

bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c < 0xE000; }
bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c < 0xDC00; }

struct Custom {
  const char16_t* name;
  int32_t layer;
};
constexpr Custom kCustomLabel[] = {{u"button", EmojiTextUtil::buttonLayer},
                                   {u"line", EmojiTextUtil::underLineLayer},
                                   {u"flash", EmojiTextUtil::flashLayer}};

// The match is exact, and 0 means that the name is not one of the custom labels.
int32_t CustomLayer(std::u16string_view name) {
  for (const Custom& c : kCustomLabel)
    if (name == c.name) return c.layer;
  return 0;
}

// A decimal integer with white space around it and an optional sign, in 32 bits.
bool ParseInt(std::u16string_view s, int32_t& out) {
  size_t i = 0, n = s.size();
  auto space = [](char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; };
  while (i < n && space(s[i])) ++i;
  while (n > i && space(s[n - 1])) --n;
  bool neg = false;
  if (i < n && (s[i] == u'+' || s[i] == u'-')) neg = s[i++] == u'-';
  if (i == n) return false;
  int64_t v = 0;
  for (; i < n; ++i) {
    if (s[i] < u'0' || s[i] > u'9') return false;
    v = v * 10 + (s[i] - u'0');
    // Lets 2147483648 through so that -2147483648 can parse, and stops v long before 64 bits
    // overflow. The range check after the sign rejects the positive value.
    if (v > int64_t{INT32_MAX} + 1) return false;
  }
  if (neg) v = -v;
  if (v > INT32_MAX || v < INT32_MIN) return false;
  out = static_cast<int32_t>(v);
  return true;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

bool ParseNumber(std::string_view s, float& out) {
  std::string t(Trim(s));
  // On an empty string strtof consumes nothing and the end test below would pass, giving a false
  // 0.
  if (t.empty()) return false;
  char* end = nullptr;
  out = std::strtof(t.c_str(), &end);
  // The whole text has to be consumed, so "1.5x" fails.
  return end == t.c_str() + t.size();
}

bool ParseInt8(std::string_view s, int32_t& out) {
  std::string_view t = Trim(s);
  // Widens byte by byte, which is enough here: a byte outside ASCII is not a digit, so ParseInt
  // rejects it.
  std::u16string u(t.begin(), t.end());
  return ParseInt(u, out);
}

// What a parse works with; shared by every parse, which therefore never nests.
struct Parser {
  // Null until the first BuildEmojiLookUp; HasTable and ParseText test for that.
  std::unordered_map<std::string, EmojiInfo>* emojiLookup = nullptr;
  std::u16string builder;
  std::u16string newContentBuilder;
  int32_t layerMask = 0;
  // Open count for each custom layer; layerMask has the bit set while the count is at least 1.
  std::unordered_map<int32_t, int32_t> layerMaskCache;
  // Rich-text labels opened but not yet settled. While this is not empty, characters wait in held,
  // because it is still open whether a label's "<...>" is markup or text.
  std::vector<EmojiTextUtil::LableInfo> labelList;
  struct Held {
    char16_t c;
    EmojiTextUtil::CharInfo snapshot;
    // Index into labelList for a character of a tag, -1 for plain text.
    int32_t label;
  };
  std::vector<Held> held;
  // Emoji waiting for their placeholder characters to be written. Both queues are first in, first
  // out, so they stay matched even when the placeholders are held back.
  std::deque<EmojiInfo> emojiCache;
  int32_t curButtonIndex = -1;
  int32_t curUnderLineIndex = -1;
  // Index of the next glyph, equal to the size of the handle's indexMap.
  int32_t validCharCount = 0;
  EmojiTextUtil::EmojiTextHandle* curOperationHandle = nullptr;
  int32_t curOperationHandleID = -1;
  bool hasLongEmoji = false;
  std::vector<size_t> labelCheckedList;
  std::vector<int32_t> longEmojiIndexList;
  std::string utf8;
  std::string emojiName;
  TextGenerator padding;
};

Parser& P() {
  static Parser* p = new Parser();
  return *p;
}

// The vector can move its elements when it grows, so a pointer to a handle must not be kept across
// AllocEmojiTextHandle.
std::vector<EmojiTextUtil::EmojiTextHandle>& Handles() {
  static auto* h = new std::vector<EmojiTextUtil::EmojiTextHandle>();
  return *h;
}
std::set<int32_t>& Used() {
  static auto* u = new std::set<int32_t>();
  return *u;
}

void ClearAllCaches() {
  Parser& p = P();
  p.layerMask = 0;
  p.layerMaskCache.clear();
  p.builder.clear();
  p.newContentBuilder.clear();
  p.labelList.clear();
  p.held.clear();
  p.emojiCache.clear();
  p.curButtonIndex = -1;
  p.curUnderLineIndex = -1;
  p.validCharCount = 0;
}

// Taken when a character is read, since a held one may be written after its layer has closed.
EmojiTextUtil::CharInfo Snapshot() {
  Parser& p = P();
  return {p.layerMask, p.curButtonIndex, p.curUnderLineIndex};
}

// Counting lets spans nest: in "<line><line>a</line>b</line>" the b is still underlined.
void SetLayerMask(int32_t layer, bool insert) {
  Parser& p = P();
  int32_t& n = p.layerMaskCache[layer];
  n += insert ? 1 : -1;
  if (n >= 1)
    p.layerMask |= layer;
  else
    p.layerMask &= ~layer;
}

// Writes one character with the layers it was emitted under.
void Write(char16_t c, const EmojiTextUtil::CharInfo& s, bool isTag) {
  Parser& p = P();
  EmojiTextUtil::EmojiTextHandle& h = *p.curOperationHandle;
  const int32_t pos = static_cast<int32_t>(p.newContentBuilder.size());
  // Has to be worked out before the push, while back() is still the previous character.
  const bool pairTail = IsLowSurrogate(c) && !p.newContentBuilder.empty() &&
                        IsHighSurrogate(p.newContentBuilder.back());
  p.newContentBuilder.push_back(c);
  EmojiTextUtil::CharInfo info;
  const int32_t m = s.customLayer;
  if (m != 0) {
    if ((m & EmojiTextUtil::emojiLayer) && !p.emojiCache.empty()) {
      // The position grows with each write, so emojiCells stays sorted, which CellAt relies on.
      // validCharCount is still this character's own glyph index here.
      h.emojiCells.push_back({pos, p.validCharCount, p.emojiCache.front()});
      p.emojiCache.pop_front();
    }
    info = {m, (m & EmojiTextUtil::buttonLayer) ? s.buttonIndex : -1,
            (m & EmojiTextUtil::underLineLayer) ? s.lineIndex : -1};
  }
  // One entry for each UTF-16 unit written, tags included, so a string position indexes charInfos
  // directly.
  h.charInfos.push_back(info);
  // The generator draws one quad for a surrogate pair, so its second unit is not a glyph.
  if (c != u'\n' && c != u'\t' && !isTag && !pairTail) {
    // In "<b>a</b>" the tags are skipped, so glyph 0 maps to position 3.
    h.indexMap.push_back(pos);
    ++p.validCharCount;
  }
}

// Writes the held characters in order. A label that found its closing tag goes out as markup
// without glyphs; one that did not is shown as text, and its characters count as glyphs.
void AppendCharChche() {
  Parser& p = P();
  for (const Parser::Held& x : p.held) {
    const bool tag = x.label >= 0 && static_cast<size_t>(x.label) < p.labelList.size() &&
                     p.labelList[static_cast<size_t>(x.label)].isKestoLable;
    Write(x.c, x.snapshot, tag);
  }
  p.labelList.clear();
  p.held.clear();
}

void AppendPlain(char16_t c) {
  Parser& p = P();
  if (c == EmojiTextUtil::breakingSpace) c = EmojiTextUtil::noBreakingSpace;
  if (!p.labelList.empty())
    p.held.push_back({c, Snapshot(), -1});
  else
    Write(c, Snapshot(), false);
}

void AppendPlain(std::u16string_view s) {
  for (char16_t c : s) AppendPlain(c);
}

void AppendTag(char16_t c) {
  Parser& p = P();
  if (c == EmojiTextUtil::breakingSpace) c = EmojiTextUtil::noBreakingSpace;
  if (!p.labelList.empty())
    p.held.push_back({c, Snapshot(), static_cast<int32_t>(p.labelList.size()) - 1});
  else
    Write(c, Snapshot(), true);
}

void AppendTag(std::u16string_view s) {
  for (char16_t c : s) AppendTag(c);
}

// Compares over the shorter length, so the opening "size=24" matches the closing "size".
bool CompareLabel(std::u16string_view a, std::u16string_view b) {
  if (a.empty() || b.empty()) return false;
  const size_t n = std::min(a.size(), b.size());
  return a.substr(0, n) == b.substr(0, n);
}

void KestoLabelBegin(std::u16string_view label) {
  Parser& p = P();
  // Pushed before its characters are appended, so that AppendTag holds them and ties them to this
  // label.
  p.labelList.push_back({std::u16string(label), false, false});
  AppendTag(u'<');
  AppendTag(label);
  AppendTag(u'>');
}

// Searches from the innermost label outwards. In "<b><i>x</b>" the "i" is passed over and "b"
// matches at index 0, so all is flushed: "<b>" as markup, then "<i>x" as four glyphs, then the
// closing tag.
void KestoLabelEnd(std::u16string_view name) {
  Parser& p = P();
  p.labelCheckedList.clear();
  for (size_t k = p.labelList.size(); k-- > 0;) {
    EmojiTextUtil::LableInfo& e = p.labelList[k];
    if (e.hasChecked) continue;
    if (!CompareLabel(e.lable, name)) {
      p.labelCheckedList.push_back(k);
      continue;
    }
    e.isKestoLable = true;
    e.hasChecked = true;
    if (k != 0) {
      // Labels passed over lie inside the one just closed, so a later closing tag may no longer
      // match them.
      for (size_t passed : p.labelCheckedList) p.labelList[passed].hasChecked = true;
      AppendTag(u'<');
      AppendTag(u'/');
      AppendTag(name);
      AppendTag(u'>');
    } else {
      // The outermost label is closed, so nothing held can change any more. This also empties
      // labelList, and e must not be used after it.
      AppendCharChche();
      const EmojiTextUtil::CharInfo s = Snapshot();
      Write(u'<', s, true);
      Write(u'/', s, true);
      for (char16_t c : name) Write(c, s, true);
      Write(u'>', s, true);
    }
    return;
  }
  // No open label matches, so the closing tag is shown as text.
  AppendPlain(u'<');
  AppendPlain(u'/');
  AppendPlain(name);
  AppendPlain(u'>');
}

// Gives the font size for an emoji's size tag, or -1 when no tag is wanted. The product is rounded
// down: font size 25 at scale 1.5 gives 37.
int32_t GetEmojiSize(const EmojiTextSetting& s, const EmojiInfo& info) {
  if (info.IsIgnoreScale()) return -1;
  auto size = [&](float scale) {
    return KestoEngine::Mathf::FloorToInt(scale * static_cast<float>(s.fontSize));
  };
  if (info.IsNormalEmoji() && s.emojiScale != 1) return size(s.emojiScale);
  if (info.IsBigEmoji() && s.bigEmojiScale != 1) return size(s.bigEmojiScale);
  if (info.IsLongEmoji() && s.longEmojiScale != 1) return size(s.longEmojiScale);
  return -1;
}

void AppendEmoji(const EmojiInfo& info, const EmojiTextSetting& setting) {
  Parser& p = P();
  const bool line = (p.layerMask & EmojiTextUtil::underLineLayer) != 0;
  // Emoji are not underlined, so the layer is lifted here and put back at the end. The nesting
  // count is left alone, as the span itself stays open.
  p.layerMask &= ~EmojiTextUtil::underLineLayer;
  const int32_t size = GetEmojiSize(setting, info);
  if (size >= 0) {
    std::string tag = "size=" + std::to_string(size);
    KestoLabelBegin(std::u16string(tag.begin(), tag.end()));
  }
  // Set after the size tag opens and cleared before it closes. Otherwise Write would give the
  // emoji to a character of the tag instead of to the placeholder.
  p.layerMask |= EmojiTextUtil::emojiLayer;
  const int32_t cells = info.IsLongEmoji() ? std::max(info.emojiCount, 1) : 1;
  // A long emoji takes one placeholder for each cell, each with its own copy of the info: an
  // emojiCount of 3 makes three glyphs in a row.
  for (int32_t k = 0; k < cells; ++k) {
    p.emojiCache.push_back(info);
    AppendPlain(EmojiTextUtil::emojiChar);
  }
  if (info.IsLongEmoji()) p.hasLongEmoji = true;
  p.layerMask &= ~EmojiTextUtil::emojiLayer;
  if (size >= 0) KestoLabelEnd(u"size");
  if (line) p.layerMask |= EmojiTextUtil::underLineLayer;
}

// After "<button>": a following "<N>" gives the button index and is skipped.
size_t GetButtonIndex(const std::u16string& content, size_t pos) {
  Parser& p = P();
  p.curButtonIndex = -1;
  if (pos >= content.size() || content[pos] != u'<') return pos;
  const size_t close = content.find(u'>', pos + 1);
  if (close == std::u16string::npos) return pos;
  int32_t v = 0;
  // "<button><3>" gives index 3. In "<button><b>" the parse fails, the index stays -1 and "<b>" is
  // scanned as an ordinary tag.
  if (!ParseInt(std::u16string_view(content).substr(pos + 1, close - pos - 1), v)) return pos;
  p.curButtonIndex = v;
  return close + 1;
}

// Returns where the scan goes on.
size_t FinishTag(const std::u16string& content, size_t next) {
  Parser& p = P();
  // The builder still starts with the '<' that opened the tag.
  std::u16string_view l = std::u16string_view(p.builder).substr(1);
  if (!l.empty() && l[0] == u'/') {
    std::u16string_view n = l.substr(1);
    if (int32_t layer = CustomLayer(n)) {
      SetLayerMask(layer, false);
      if (layer == EmojiTextUtil::buttonLayer) p.curButtonIndex = -1;
    } else {
      KestoLabelEnd(std::u16string(n));
    }
    return next;
  }
  if (int32_t layer = CustomLayer(l)) {
    SetLayerMask(layer, true);
    if (layer == EmojiTextUtil::buttonLayer) return GetButtonIndex(content, next);
    // Each opening takes a new number, so two spans that touch still get separate underlines.
    if (layer == EmojiTextUtil::underLineLayer) ++p.curUnderLineIndex;
    return next;
  }
  // Any other name is held as a possible rich-text label until its closing tag is found.
  KestoLabelBegin(std::u16string(l));
  return next;
}

void FinishBracket(const EmojiTextSetting& setting) {
  Parser& p = P();
  std::u16string_view t = std::u16string_view(p.builder).substr(1);
  // "[!x]" is an escape: it shows "[x]" without looking x up.
  if (!t.empty() && t[0] == u'!') {
    AppendPlain(u'[');
    AppendPlain(t.substr(1));
    AppendPlain(u']');
    return;
  }
  ToU8(t, p.emojiName);
  auto it = p.emojiLookup->find(p.emojiName);
  if (it != p.emojiLookup->end()) {
    AppendEmoji(it->second, setting);
    return;
  }
  // An unknown name is shown as it was typed, brackets included.
  AppendPlain(u'[');
  AppendPlain(t);
  AppendPlain(u']');
}

// True when two neighbouring cells of the emoji fall on different lines; with one cell there is
// nothing to compare.
bool NeedNewLine(const TextGenerator& g, int32_t s, int32_t n) {
  for (int32_t j = 0; j + 1 < n; ++j)
    if (!EmojiTextUtil::IsSameLine(P().curOperationHandleID, g, s + j, s + j + 1)) return true;
  return false;
}

// Puts a line break before each long emoji that the layout would split over two lines. The
// handle's tables keep the positions from before the breaks, and offsetList records where breaks
// went in, so that GetLineOffset can convert.
void AutoPadding(std::u16string& text, const EmojiTextSetting& setting) {
  Parser& p = P();
  EmojiTextUtil::EmojiTextHandle& h = *p.curOperationHandle;
  p.longEmojiIndexList.clear();
  for (const auto& cell : h.emojiCells)
    if (cell.info.IsLongEmoji()) p.longEmojiIndexList.push_back(cell.position);
  if (p.longEmojiIndexList.empty() || setting.text == nullptr) return;
  KestoEngine::TextGenerationSettings gs =
      setting.text->GenerationSettings(KestoEngine::Vector2(setting.workingRowWidth, 99999));
  gs.quadPerCharacter = false;
  int32_t k = 0;
  bool relayout = true;
  for (size_t i = 0; i < p.longEmojiIndexList.size();) {
    // A break moves the text after it, so the layout is made again before the next emoji is
    // tested.
    if (relayout) {
      ToU8(text, p.utf8);
      p.padding.Populate(p.utf8, gs);
    }
    const int32_t pos = p.longEmojiIndexList[i];
    const EmojiTextUtil::EmojiTextHandle::EmojiCell* cell = h.CellAt(pos);
    const int32_t n = std::max(cell->info.emojiCount, 1);
    relayout = false;
    if (NeedNewLine(p.padding, cell->glyph, n)) {
      // pos does not count the breaks already added, and k does. With breaks at 5 and 12 the
      // second goes in at 13, while offsetList holds 5 and 12.
      text.insert(static_cast<size_t>(pos + k), 1, u'\n');
      h.offsetList.push_back(pos);
      relayout = true;
      ++k;
    }
    // The list has an entry for each cell, so this steps to the first cell of the next long emoji.
    i += static_cast<size_t>(n);
  }
}

}  // namespace

void EmojiTextUtil::EmojiTextHandle::Clear() {
  charInfos.clear();
  indexMap.clear();
  emojiCells.clear();
  offsetList.clear();
  // ParseText comes through here, so the generator has to be set again after a parse; until then
  // IsSameLine treats the text as one line.
  textGenerator = nullptr;
}

const EmojiTextUtil::EmojiTextHandle::EmojiCell* EmojiTextUtil::EmojiTextHandle::CellAt(
    int32_t position) const {
  // A binary search, which needs the cells in ascending position.
  auto it = std::lower_bound(emojiCells.begin(), emojiCells.end(), position,
                             [](const EmojiCell& c, int32_t p) { return c.position < p; });
  return it != emojiCells.end() && it->position == position ? &*it : nullptr;
}

// Reads tab-separated rows into a table that replaces the old one. A malformed row or a duplicate
// name throws, and the rows before it stay in the table.
void EmojiTextUtil::BuildEmojiLookUp(std::string_view content) {
  Parser& p = P();
  if (!p.emojiLookup) p.emojiLookup = new std::unordered_map<std::string, EmojiInfo>();
  auto& table = *p.emojiLookup;
  table.clear();
  size_t start = 0;
  int line = 0;
  while (start <= content.size()) {
    size_t end = content.find('\n', start);
    if (end == std::string_view::npos) end = content.size();
    std::string_view row = content.substr(start, end - start);
    const int number = line++;
    start = end + 1;
    if (number == 0 || row.empty()) {
      if (end == content.size()) break;
      continue;
    }
    std::vector<std::string_view> cols;
    for (size_t c = 0;;) {
      size_t tab = row.find('\t', c);
      cols.push_back(
          row.substr(c, tab == std::string_view::npos ? std::string_view::npos : tab - c));
      if (tab == std::string_view::npos) break;
      c = tab + 1;
    }
    auto fail = [&](const std::string& what) {
      throw KestoEngine::ArgumentException(
          fmt::format("emoji table line {}: {}", number + 1, what));
    };
    if (cols.size() < 8) fail("needs 8 tab-separated columns");
    std::string name(cols[1]);
    EmojiInfo info;
    // Numbers are trimmed first, so a '\r' before the line end does no harm in the last column.
    if (!ParseInt8(cols[2], info.emojiCount) || !ParseNumber(cols[3], info.x) ||
        !ParseNumber(cols[4], info.y) || !ParseNumber(cols[5], info.size_x) ||
        !ParseNumber(cols[6], info.size_y) || !ParseInt8(cols[7], info.advanced))
      fail("a number does not parse");
    if (table.count(name)) fail("the name '" + name + "' is already in the table");
    if (info.IsLongEmoji()) {
      // The cell walk needs at least one cell and room for it in the atlas row it starts on.
      const bool ok = info.emojiCount >= 1 && info.size_x > 0 && info.size_x <= 1 &&
                      KestoEngine::Mathf::FloorToInt(info.x / info.size_x) <
                          KestoEngine::Mathf::FloorToInt(1 / info.size_x);
      // With size_x 0.125 a row has 8 cells: x 0.875 is cell 7 and passes, while x 1 would be cell
      // 8 and is skipped.
      if (!ok) {
        Log::Error(
            "emoji table line {}: the long emoji '{}' needs at least one cell of at most 1 "
            "wide that starts inside its atlas row; skipped",
            number + 1, name);
        if (end == content.size()) break;
        continue;
      }
    }
    table.emplace(std::move(name), info);
    if (end == content.size()) break;
  }
}

bool EmojiTextUtil::HasTable() noexcept { return P().emojiLookup != nullptr; }

std::string EmojiTextUtil::ParseText(const std::string& content, const EmojiTextSetting& setting,
                                     int32_t handleID) {
  if (handleID < 0 || static_cast<size_t>(handleID) >= Handles().size()) return content;
  Parser& p = P();
  ClearAllCaches();
  p.curOperationHandle = &Handles()[static_cast<size_t>(handleID)];
  p.curOperationHandleID = handleID;
  p.curOperationHandle->Clear();
  p.hasLongEmoji = false;
  // Without a table the text goes back unchanged. The handle is already cleared, so its queries
  // find nothing.
  if (!p.emojiLookup || content.empty()) return content;

  const std::u16string text = ToU16(content);
  enum class State { Text, Tag, Bracket } state = State::Text;
  for (size_t i = 0; i < text.size();) {
    // i is now past c, which is the position FinishTag takes and may move on over a button index.
    const char16_t c = text[i++];
    switch (state) {
      case State::Text:
        if (c == u'<') {
          p.builder.assign(1, u'<');
          state = State::Tag;
        } else if (c == u'[') {
          p.builder.assign(1, u'[');
          state = State::Bracket;
        } else {
          AppendPlain(c);
        }
        break;
      case State::Tag:
        if (c == u'<') {
          // A new opening mark shows that the earlier one did not start a tag, so what was
          // collected becomes text.
          AppendPlain(p.builder);
          p.builder.assign(1, u'<');
        } else if (c == u'>') {
          i = FinishTag(text, i);
          p.builder.clear();
          state = State::Text;
        } else if (c == u'[') {
          AppendPlain(p.builder);
          p.builder.assign(1, u'[');
          state = State::Bracket;
        } else {
          p.builder.push_back(c);
        }
        break;
      case State::Bracket:
        if (c == u'<') {
          AppendPlain(p.builder);
          p.builder.assign(1, u'<');
          state = State::Tag;
        } else if (c == u'[') {
          AppendPlain(p.builder);
          p.builder.assign(1, u'[');
        } else if (c == u']') {
          FinishBracket(setting);
          p.builder.clear();
          state = State::Text;
        } else {
          p.builder.push_back(c);
        }
        break;
    }
  }
  // At the end of the input, labels without a closing tag go out as text, followed by an
  // unfinished "<..." or "[...".
  AppendCharChche();
  AppendPlain(p.builder);
  p.builder.clear();

  std::u16string& out = p.newContentBuilder;
  // Has to wait until everything is written, since it works from the finished string and its cell
  // positions.
  if (p.hasLongEmoji) AutoPadding(out, setting);
  std::string result;
  ToU8(out, result);
  return result;
}

// Reuses the highest free id before it adds a handle. Released handles stay in the vector, so the
// other ids keep their meaning.
int32_t EmojiTextUtil::AllocEmojiTextHandle() {
  auto& handles = Handles();
  auto& used = Used();
  if (used.size() < handles.size()) {
    for (int32_t id = static_cast<int32_t>(handles.size()) - 1; id >= 0; --id)
      if (!used.count(id)) {
        used.insert(id);
        return id;
      }
  }
  handles.emplace_back();
  const int32_t id = static_cast<int32_t>(handles.size()) - 1;
  used.insert(id);
  return id;
}

void EmojiTextUtil::ReleaseEmojiTextHandle(int32_t id) {
  auto& handles = Handles();
  if (id >= 0 && static_cast<size_t>(id) < handles.size()) {
    handles[static_cast<size_t>(id)].Clear();
    Used().erase(id);
    return;
  }
  Log::Error("ReleaseEmojiTextHandle out of list Index:{0} ListCount:{1}", id, handles.size());
}

EmojiTextUtil::EmojiTextHandle* EmojiTextUtil::Handle(int32_t handleID) {
  auto& handles = Handles();
  if (handleID < 0 || static_cast<size_t>(handleID) >= handles.size()) return nullptr;
  return &handles[static_cast<size_t>(handleID)];
}

// Turns a glyph index into a position in the parsed string, not counting breaks added by
// AutoPadding.
bool EmojiTextUtil::TryGetNewIndex(int32_t handleID, int32_t index, int32_t& newIndex) {
  newIndex = -1;
  EmojiTextHandle* h = Handle(handleID);
  if (!h || index < 0 || static_cast<size_t>(index) >= h->indexMap.size()) return false;
  newIndex = h->indexMap[static_cast<size_t>(index)];
  return true;
}

const EmojiTextUtil::CharInfo* EmojiTextUtil::Char(int32_t handleID, int32_t index) {
  int32_t pos = 0;
  if (!TryGetNewIndex(handleID, index, pos)) return nullptr;
  EmojiTextHandle* h = Handle(handleID);
  if (static_cast<size_t>(pos) >= h->charInfos.size()) return nullptr;
  const CharInfo& c = h->charInfos[static_cast<size_t>(pos)];
  // Null for a character without a custom layer as well as for a bad index, so callers handle both
  // alike.
  return c.customLayer != 0 ? &c : nullptr;
}

bool EmojiTextUtil::TryGetEmojiInfo(int32_t handleID, int32_t index, EmojiInfo& emojiInfo) {
  emojiInfo = EmojiInfo::empty;
  int32_t pos = 0;
  if (!TryGetNewIndex(handleID, index, pos)) return false;
  const EmojiTextHandle::EmojiCell* cell = Handle(handleID)->CellAt(pos);
  if (!cell) return false;
  emojiInfo = cell->info;
  return true;
}

bool EmojiTextUtil::TryGetButtonIndex(int32_t handleID, int32_t index, int32_t& buttonIndex) {
  buttonIndex = -1;
  const CharInfo* c = Char(handleID, index);
  if (!c || !(c->customLayer & buttonLayer)) return false;
  // Can be -1 although the method returns true, when the button was given no number.
  buttonIndex = c->buttonIndex;
  return true;
}

bool EmojiTextUtil::TryGetUnderLineIndex(int32_t handleID, int32_t index, int32_t& lineIndex) {
  lineIndex = -1;
  const CharInfo* c = Char(handleID, index);
  if (!c || !(c->customLayer & underLineLayer)) return false;
  lineIndex = c->lineIndex;
  return true;
}

bool EmojiTextUtil::IsFlash(int32_t handleID, int32_t index) {
  const CharInfo* c = Char(handleID, index);
  return c && (c->customLayer & flashLayer);
}

std::vector<int32_t> EmojiTextUtil::GetEmojiIndex(int32_t handleID) {
  std::vector<int32_t> out;
  if (EmojiTextHandle* h = Handle(handleID)) {
    out.reserve(h->emojiCells.size());
    for (const auto& c : h->emojiCells) out.push_back(c.glyph);
  }
  return out;
}

bool EmojiTextUtil::SetTextGenerator(int32_t handleID, const TextGenerator* generator) {
  EmojiTextHandle* h = Handle(handleID);
  if (!h) return false;
  // The handle keeps just the pointer, so the generator has to outlive its use here.
  h->textGenerator = generator;
  return true;
}

bool EmojiTextUtil::IsSameLine(int32_t handleID, int32_t indexA, int32_t indexB) {
  EmojiTextHandle* h = Handle(handleID);
  if (!h || !h->textGenerator) return true;
  return IsSameLine(handleID, *h->textGenerator, indexA, indexB);
}

bool EmojiTextUtil::IsSameLine(int32_t handleID, const TextGenerator& g, int32_t indexA,
                               int32_t indexB) {
  const auto& lines = g.Lines();
  // With a single line the answer is true before the indices are checked; with more, an index
  // without a glyph gives false.
  if (lines.size() < 2) return true;
  int32_t a = 0, b = 0;
  if (!TryGetNewIndex(handleID, indexA, a) || !TryGetNewIndex(handleID, indexB, b)) return false;
  // The generator laid out the string with the added breaks, so the positions are shifted to match
  // its line starts.
  a += GetLineOffset(handleID, a);
  b += GetLineOffset(handleID, b);
  for (size_t l = 1; l < lines.size(); ++l) {
    const int32_t s = lines[l].startCharIdx;
    // With lines starting at 0, 10 and 20, positions 8 and 12 part at 10, while 12 and 15 are both
    // below 20 and share a line.
    if ((a < s) != (b < s)) return false;
    if (a < s) return true;
  }
  return true;
}

int32_t EmojiTextUtil::GetLineOffset(int32_t handleID, int32_t index) {
  EmojiTextHandle* h = Handle(handleID);
  if (!h) return 0;
  // Counts the breaks at or before the position: with offsets 5 and 12, position 5 moves by 1 and
  // position 12 by 2.
  return static_cast<int32_t>(std::upper_bound(h->offsetList.begin(), h->offsetList.end(), index) -
                              h->offsetList.begin());
}

}  // namespace EmojiTextSpace

/*
 * Parses JSON text into elements by recursive descent in one forward pass. Document reads the
 * outer array or object, ReadElement picks a reader by an element's first character, and arrays
 * and objects call ReadElement again for their contents. The readers share one cursor, which Take
 * advances in bytes and UTF-16 units together. Syntax errors throw JsonAnalysisException with a
 * position, while reading past the end of the text throws IndexOutOfRangeException.
 */
#include "core/json/JsonConvert.h"

#include <fmt/format.h>

#include <charconv>

#include "core/text/UnicodeClasses.h"
#include "core/text/Utf8.h"

namespace Json::Analysis {
namespace {

// One pass over the text. Positions in errors count UTF-16 units, as the messages' readers
// expect; the cursor itself moves over UTF-8 bytes.
class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  ElementRef Document() {
    SkipBlanks();
    const Mark open = Here();
    if (Take() == '[') return ReadArray(open);
    return ReadObject(open);
  }

 private:
  // byte cuts pieces out of text_ and unit is what errors report. After a leading "é" the next
  // character is at byte 2 but unit 1.
  struct Mark {
    size_t byte;
    int64_t unit;
  };

  // Counts one level of nesting for the life of a reader call.
  class Depth {
   public:
    Depth(Reader& r, Mark open) : r_(r) {
      // Bounds the recursion through ReadElement. When this throws, the destructor does not run
      // and depth_ stays raised, which does not matter because the exception also ends the Reader.
      if (++r_.depth_ > JsonConvert::kMaxDepth)
        throw JsonAnalysisException(fmt::format("JSON嵌套层数超过{}层！", JsonConvert::kMaxDepth),
                                    Index(open));
    }
    ~Depth() { --r_.depth_; }

   private:
    Reader& r_;
  };

  static int32_t Index(Mark m) { return static_cast<int32_t>(m.unit); }
  Mark Here() const { return {pos_, unit_}; }
  bool AtEnd() const { return pos_ >= text_.size(); }

  [[noreturn]] static void ThrowEnded() {
    throw KestoEngine::IndexOutOfRangeException("Index was outside the bounds of the array.");
  }

  char32_t Peek() const {
    if (AtEnd()) ThrowEnded();
    // Decodes from a copy of the position, so the cursor stays where it is.
    size_t p = pos_;
    return Corvath::DecodeUtf8(text_, p);
  }

  char32_t Take() {
    if (AtEnd()) ThrowEnded();
    const char32_t c = Corvath::DecodeUtf8(text_, pos_);
    // Must follow each decoded character, or error positions drift: one beyond U+FFFF takes four
    // bytes but counts two units.
    unit_ += Corvath::Utf16Units(c);
    return c;
  }

  void SkipBlanks() {
    while (!AtEnd() && Corvath::IsUnicodeWhiteSpace(Peek())) Take();
  }

  static std::string Text(char32_t c) {
    std::string s;
    Corvath::AppendUtf8(s, c);
    return s;
  }

  [[noreturn]] static void ThrowUnknownCharacter(char32_t c, Mark at) {
    throw JsonAnalysisException(fmt::format("不能识别的字符“{}”！", Text(c)), Index(at));
  }

  ElementRef ReadArray(Mark open) {
    Depth depth(*this, open);
    KestoEngine::Ref<JsonArray> array(new JsonArray());
    for (;;) {
      SkipBlanks();
      if (Peek() == ']') {
        Take();
        return array;
      }
      array->Add(ReadElement());
      SkipBlanks();
      // Marked before Take, so that an error points at the unexpected character and not after it.
      const Mark at = Here();
      const char32_t c = Take();
      if (c == ',') continue;
      if (c == ']') return array;
      ThrowUnknownCharacter(c, at);
    }
  }

  ElementRef ReadObject(Mark open) {
    Depth depth(*this, open);
    KestoEngine::Ref<JsonObject> object(new JsonObject());
    SkipBlanks();
    if (Peek() == '}') {
      Take();
      return object;
    }
    for (;;) {
      SkipBlanks();
      const Mark quote = Here();
      const char32_t q = Peek();
      if (q != '"')
        throw JsonAnalysisException(fmt::format("不能识别的字符“{}”！应为“\"”", Text(q)),
                                    Index(quote));
      Take();
      std::string key = ReadString();
      // A repeated key is an error, not an overwrite. The position reported is just after the
      // key's closing quote: for {"a":1,"a":2} it is 10.
      if (object->ContainsKey(key))
        throw JsonAnalysisException("已经添加键值：“" + key + "”", Index(Here()));
      SkipBlanks();
      const Mark colon = Here();
      const char32_t c = Peek();
      if (c != ':') ThrowUnknownCharacter(c, colon);
      Take();
      SkipBlanks();
      object->Set(std::move(key), ReadElement());
      SkipBlanks();
      const Mark at = Here();
      const char32_t sep = Take();
      if (sep == ',') continue;
      if (sep == '}') return object;
      ThrowUnknownCharacter(sep, at);
    }
  }

  // Callers skip blanks first, since a blank here would count as an unknown element. The first
  // character is taken before the choice, so each reader starts just after it.
  ElementRef ReadElement() {
    const Mark at = Here();
    const char32_t c = Take();
    switch (c) {
      case '"':
        return ElementRef(new JsonString(ReadString()));
      case '[':
        return ReadArray(at);
      case '{':
        return ReadObject(at);
      case 't':
        ReadWord("rue", "读取布尔值出错！");
        return ElementRef(new JsonBoolean(true));
      case 'f':
        ReadWord("alse", "读取布尔值出错！");
        return ElementRef(new JsonBoolean(false));
      case 'n':
        ReadWord("ull", "读取null出错！");
        return ElementRef(new JsonNull());
      default:
        if (c >= '0' && c <= '9') return ReadNumber(at);
        throw JsonAnalysisException(
            fmt::format("未知Element“{}”应该为【[、{{、\"、true、false、null】", Text(c)),
            Index(at));
    }
  }

  // Just after the opening quote. Returns what was collected when the text ends, so that the
  // document fails at its next read.
  std::string ReadString() {
    std::string value;
    while (!AtEnd()) {
      const Mark at = Here();
      const char32_t c = Take();
      if (c == '"') return value;
      if (c == '\r' || c == '\n')
        throw JsonAnalysisException("传入的JSON字符串内容中不允许有换行！", Index(at));
      // Copies the source bytes as they stand, backslash included. Escapes are checked but not
      // decoded, so a backslash followed by n stays two characters in the value.
      value.append(text_.substr(at.byte, pos_ - at.byte));
      if (c != '\\') continue;
      if (AtEnd()) throw JsonAnalysisException("未知的结尾！", Index(at));
      const Mark escaped = Here();
      const char32_t e = Take();
      // Taking the escaped character here keeps an escaped quote from ending the string and an
      // escaped backslash from starting another escape.
      value.append(text_.substr(escaped.byte, pos_ - escaped.byte));
      if (e == 'u') ReadHexDigits(value);
    }
    return value;
  }

  void ReadHexDigits(std::string& value) {
    for (int i = 0; i < 4; ++i) {
      const Mark at = Here();
      const char32_t h = Take();
      const bool hex = (h >= '0' && h <= '9') || (h >= 'a' && h <= 'f') || (h >= 'A' && h <= 'F');
      if (!hex) throw JsonAnalysisException("不是有效的Unicode字符！", Index(at));
      value += static_cast<char>(h);
    }
  }

  // `first` is the position of the first digit, already taken.
  ElementRef ReadNumber(Mark first) {
    // Gathers more than is valid, including number characters of other scripts, and leaves the
    // verdict to ParseDecimal. "1.2.3" is thus refused as one bad number and not as a stray
    // character after "1.2".
    while (!AtEnd()) {
      const char32_t c = Peek();
      if (c != '.' && !Corvath::IsUnicodeNumber(c)) break;
      Take();
    }
    const std::string_view digits = text_.substr(first.byte, pos_ - first.byte);
    double value = 0;
    if (!ParseDecimal(digits, value))
      throw JsonAnalysisException("不能识别的数字类型！", Index(Here()));
    return ElementRef(new JsonNumber(value));
  }

  // ASCII digits with at most one '.', which may end the text ("1." is 1).
  static bool ParseDecimal(std::string_view s, double& value) {
    int points = 0;
    for (char ch : s) {
      if (ch == '.') {
        if (++points > 1) return false;
      } else if (ch < '0' || ch > '9') {
        return false;
      }
    }
    // s holds at least the first digit, so back() has a character to read.
    const std::string_view body = s.back() == '.' ? s.substr(0, s.size() - 1) : s;
    auto [end, ec] = std::from_chars(body.data(), body.data() + body.size(), value);
    // A value too large for a double sets ec, so a run of four hundred nines is refused and not
    // read as infinity.
    return ec == std::errc() && end == body.data() + body.size();
  }

  void ReadWord(std::string_view rest, const char* message) {
    for (char expected : rest) {
      // Marked for each letter, so the error names the first one that differs: in [trxe] that is
      // the x, at 3.
      const Mark at = Here();
      if (Take() != static_cast<char32_t>(expected))
        throw JsonAnalysisException(message, Index(at));
    }
  }

  std::string_view text_;
  size_t pos_ = 0;
  int64_t unit_ = 0;
  int depth_ = 0;
};

}  // namespace

// Each call gets a new Reader, so position and depth start at zero. It only views the text, which
// has to stay alive until the call returns.
ElementRef JsonConvert::AnalysisJson(std::string_view text) { return Reader(text).Document(); }

}  // namespace Json::Analysis

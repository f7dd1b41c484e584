#include "core/json/JsonConvert.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

using namespace Json::Analysis;

namespace {

// The text form of what the text reads as, or the error's type, message and index.
std::string Read(const std::string& text) {
  try {
    return JsonConvert::AnalysisJson(text)->ToString();
  } catch (const JsonAnalysisException& e) {
    return "error " + std::string(e.what()) + " @" + std::to_string(e.Index());
  } catch (const KestoEngine::IndexOutOfRangeException&) {
    return "ended";
  }
}

}  // namespace

TEST(JsonConvert, ReadsTheDialect) {
  struct {
    const char* text;
    const char* read;
  } cases[] = {
      {"[]", "[]"},
      {"[ 1 , ]", "[1]"},
      {"{}", "{}"},
      {" { } ", "{}"},
      {R"({"k":"v","n":[1,true,null]})", R"({"k":v,"n":[1,true,null]})"},
      {R"({"a" : { "b" : [ 1.5 , 2. , 481907 ] } })", R"({"a":{"b":[1.5,2,481907]}})"},
      {"[1] trailing text", "[1]"},
      // Escapes are validated only after \u and kept exactly as written.
      {R"(["a\/b","\u0041","\n","\q"])", R"([a\/b,\u0041,\n,\q])"},
      {"[\"tab\there\"]", "[tab\there]"},
      // Blanks include Unicode spaces.
      {"\u3000[\u00a01]", "[1]"},
      // The first character opens an object whatever it is.
      {R"(x"a":1})", R"({"a":1})"},
      {"[\"中文\"]", "[中文]"},
  };
  for (auto& c : cases) EXPECT_EQ(Read(c.text), c.read) << c.text;
}

TEST(JsonConvert, FaultsGiveTheFixedMessagesAndPositions) {
  struct {
    const char* text;
    const char* error;
  } cases[] = {
      {R"({"a":1,})", "error 不能识别的字符“}”！应为“\"” @7"},
      {R"({"a":1,"a":2})", "error 已经添加键值：“a” @10"},
      {R"({"a" 1})", "error 不能识别的字符“1”！ @5"},
      {R"({"a":1;})", "error 不能识别的字符“;”！ @6"},
      {"[1;]", "error 不能识别的字符“;”！ @2"},
      {"[-1]", "error 未知Element“-”应该为【[、{、\"、true、false、null】 @1"},
      {"[1.2.3]", "error 不能识别的数字类型！ @6"},
      {"[1e5]", "error 不能识别的字符“e”！ @2"},
      {"[1²]", "error 不能识别的数字类型！ @3"},
      {"[\"a\nb\"]", "error 传入的JSON字符串内容中不允许有换行！ @3"},
      {"[\"a\rb\"]", "error 传入的JSON字符串内容中不允许有换行！ @3"},
      {R"(["\u00zz"])", "error 不是有效的Unicode字符！ @6"},
      {R"(["ab\)", "error 未知的结尾！ @4"},
      {"[tru]", "error 读取布尔值出错！ @4"},
      {"[fals ]", "error 读取布尔值出错！ @5"},
      {"[nul]", "error 读取null出错！ @4"},
      {"[truex]", "error 不能识别的字符“x”！ @5"},
      // Positions count UTF-16 units: the emoji before the fault takes two.
      {"[\"\U0001F600\",-]", "error 未知Element“-”应该为【[、{、\"、true、false、null】 @6"},
  };
  for (auto& c : cases) EXPECT_EQ(Read(c.text), c.error) << c.text;
}

TEST(JsonConvert, TextThatEndsEarlyFailsWithTheOutOfRangeError) {
  for (const char* text :
       {"", "   ", "[", "[1,", "{\"a\"", "{\"a\":", "[\"abc", "[12", "[\"\\u00", "[tr", "{\"a\":1"})
    EXPECT_EQ(Read(text), "ended") << text;
}

TEST(JsonConvert, NestingHasALimit) {
  const int limit = JsonConvert::kMaxDepth;
  EXPECT_EQ(Read(std::string(limit, '[') + std::string(limit, ']')).size(), 2u * limit);
  const std::string tooDeep = std::string(limit + 1, '[') + std::string(limit + 1, ']');
  EXPECT_EQ(Read(tooDeep), "error JSON嵌套层数超过256层！ @256");
  // Far deeper input fails the same way instead of running out of stack.
  std::string objects;
  for (int i = 0; i < 100000; ++i) objects += "{\"a\":";
  EXPECT_EQ(Read(objects).rfind("error JSON嵌套层数超过", 0), 0u);
}

TEST(JsonConvert, MalformedUtf8NeverCrashes) {
  EXPECT_EQ(Read("[\"\xff\xfe\"]"), "[\xff\xfe]");
  EXPECT_EQ(Read("[\xff]"), "error 未知Element“\uFFFD”应该为【[、{、\"、true、false、null】 @1");
  EXPECT_EQ(Read("[\"\xe4\xb8"), "ended");
}

// Mutations of a valid document either read or fail with one of the reader's two error kinds.
TEST(JsonConvert, MutatedDocumentsNeverCrash) {
  const std::string base =
      R"({"url":"http:\/\/h\/p","list":[1,2.5,true,false,null,{"k":"\u00e9"}],"n":{"m":[]}})";
  std::mt19937 random(12345);
  const std::string alphabet = "{}[]\",:\\u0123456789.-+etrfalsnu \n\x01\xff\xe4";
  for (int round = 0; round < 5000; ++round) {
    std::string text = base;
    const int edits = 1 + static_cast<int>(random() % 4);
    for (int e = 0; e < edits; ++e) {
      const size_t at = random() % (text.size() + 1);
      const char c = alphabet[random() % alphabet.size()];
      switch (random() % 3) {
        case 0:
          text.insert(at, 1, c);
          break;
        case 1:
          if (at < text.size()) text[at] = c;
          break;
        default:
          text = text.substr(0, at);
      }
    }
    try {
      JsonConvert::AnalysisJson(text);
    } catch (const JsonAnalysisException&) {
    } catch (const KestoEngine::IndexOutOfRangeException&) {
    }
  }
}

/*
 * Turns shader text into sub-shaders, passes and GLSL stage bodies, and compiles a program for a
 * pass and its options when Variant is first asked for it. Parse runs the parser over the lines,
 * notes which passes read per-object light, creates the program cache and enters the shader by
 * name in a registry of raw pointers; the destructor takes it out again. Pass lookups go through
 * Active, so a pass index has meaning only under the current LOD limits. Variant needs the cache
 * that Parse creates, and recompiles programs left from an earlier device generation.
 */
#include "kesto/gfx/shaders/Shader.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <sstream>
#include <unordered_map>

#include "kesto/base/Exceptions.h"
#include "kesto/base/Shutdown.h"
#include "kesto/gfx/device/GraphicsDevice.h"
#include "kesto/gfx/shaders/ShaderProgram.h"

namespace KestoEngine {

KESTO_DEFINE_TYPE(Shader)

int Shader::globalMaximumLOD = INT32_MAX;

namespace {

// Counts compiles over all shaders, including those that fail and those repeated for a new device
// generation.
int64_t g_compiles = 0;

// Shaders by @shader name. The registry does not keep them alive.
std::unordered_map<std::string, Shader*>& Registry() {
  static std::unordered_map<std::string, Shader*> registry;
  return registry;
}

// Goes through the same parser as shader files and paints opaque magenta. It declares no keywords,
// so its variants differ only by instancing, skinning and shadow reception.
const char* kErrorSource = R"(@shader Hidden/InternalErrorShader
@pass Error
@vertex
void main() { gl_Position = kesto_ObjectToClip(kesto_Position); }
@fragment
out vec4 fragColor;
void main() { fragColor = vec4(1.0, 0.0, 1.0, 1.0); }
)";

// Treats a carriage return as a blank, so "pass  Main\r" gives "pass" and "Main" in files with
// CRLF line ends. The views point into the source text, so a word that must outlive the parse has
// to be copied.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
    if (i > start) out.push_back(line.substr(start, i - start));
  }
  return out;
}

}  // namespace

// Reads the header and splits the stages. Errors name the file and line.
class ShaderParser {
 public:
  ShaderParser(Shader& shader, std::string_view file) : s_(shader), file_(file) {}

  void Run(std::string_view source) {
    size_t pos = 0;
    // The test is <= so that text after the last newline, even if empty, still counts as a line.
    // After it pos is source.size() + 1 and the loop ends.
    while (pos <= source.size()) {
      size_t end = source.find('\n', pos);
      if (end == std::string_view::npos) end = source.size();
      ++line_;
      Line(source.substr(pos, end - pos));
      pos = end + 1;
    }
    // A stage is stored when the next directive closes it; the last stage has none after it and is
    // closed here.
    EndStage();
    if (s_.subShaders_.empty() || s_.subShaders_[0].passes.empty()) Fail("the shader has no @pass");
    if (s_.GetName().empty()) Fail("the shader has no @shader name");
    // Resolved only at the end, because an @lightmode line comes after its @pass and replaces the
    // default name.
    for (SubShader& sub : s_.subShaders_)
      for (ShaderPass& p : sub.passes) p.lightModeId = ShaderTags::Get(p.lightMode);
  }

 private:
  enum class Section { Header, Common, Vertex, Fragment };

  [[noreturn]] void Fail(const std::string& what) const {
    throw ContentException(std::string(file_) + ":" + std::to_string(line_) + ": " + what);
  }

  // A line whose first character after blanks is @ is a directive in every section, even in the
  // middle of GLSL. The header accepts only blank lines and // comments besides. Inside a stage
  // each line, blank ones too, is kept with its newline so that GLSL line numbers still match the
  // file.
  void Line(std::string_view text) {
    size_t first = text.find_first_not_of(" \t");
    if (first != std::string_view::npos && text[first] == '@') {
      Directive(Words(text.substr(first + 1)));
      return;
    }
    if (section_ == Section::Header) {
      if (first != std::string_view::npos &&
          text.substr(first).find_first_not_of("\r") != std::string_view::npos &&
          !text.substr(first).starts_with("//"))
        Fail("GLSL outside a stage: start it with @vertex or @fragment");
      return;
    }
    code_.append(text);
    code_.push_back('\n');
  }

  void EndStage() {
    if (section_ == Section::Common) {
      common_ = code_;
      commonLine_ = codeLine_;
    } else if (section_ == Section::Vertex || section_ == Section::Fragment) {
      ShaderPass& p = CurrentPass();
      std::string body =
          common_.empty() ? code_ : common_ + "#line " + std::to_string(codeLine_) + "\n" + code_;
      int first = common_.empty() ? codeLine_ : commonLine_;
      if (section_ == Section::Vertex) {
        p.vertex = std::move(body);
        p.vertexLine = first;
      } else {
        p.fragment = std::move(body);
        p.fragmentLine = first;
      }
    }
    code_.clear();
    section_ = Section::Header;
  }

  // The reference points into a vector, so it must not be kept across an @pass or @lod line, which
  // may move the passes.
  ShaderPass& CurrentPass() {
    if (s_.subShaders_.empty() || s_.subShaders_.back().passes.empty())
      Fail("a pass setting before the first @pass");
    return s_.subShaders_.back().passes.back();
  }

  void Directive(const std::vector<std::string_view>& w) {
    if (w.empty()) Fail("an empty @ line");
    std::string_view d = w[0];
    if (d == "vertex" || d == "fragment" || d == "common") {
      // Must come before section_ and codeLine_ change, since EndStage reads both to file the code
      // gathered so far.
      EndStage();
      // Called only for its check: a stage before the first @pass fails at its own line and not
      // later, when the stage ends.
      if (d != "common") CurrentPass();
      section_ = d == "vertex"     ? Section::Vertex
                 : d == "fragment" ? Section::Fragment
                                   : Section::Common;
      codeLine_ = line_ + 1;
      return;
    }
    EndStage();
    if (d == "shader") return Name(w);
    if (d == "queue") return Queue(w);
    if (d == "property") return Property(w);
    if (d == "keywords") {
      for (size_t i = 1; i < w.size(); ++i) s_.keywords_.emplace_back(w[i]);
      // Variant gives each keyword one bit, 0 to 62, and keeps bit 63 for instancing; a 64th
      // keyword would collide with it. Several @keywords lines add up to one list.
      if (s_.keywords_.size() > 63) Fail("more than 63 keywords");
      return;
    }
    if (d == "lod") {
      SubShader sub;
      sub.lod = Int(w, 1);
      s_.subShaders_.push_back(std::move(sub));
      return;
    }
    if (d == "pass") {
      if (w.size() != 2) Fail("@pass takes one name");
      // Passes written without a preceding @lod go into one sub-shader made here with the default
      // LOD.
      if (s_.subShaders_.empty()) s_.subShaders_.emplace_back();
      ShaderPass pass;
      pass.name = std::string(w[1]);
      pass.lightMode = Shader::kDefaultLightMode;
      s_.subShaders_.back().passes.push_back(std::move(pass));
      return;
    }
    PassSetting(w);
  }

  void Name(const std::vector<std::string_view>& w) {
    if (w.size() != 2) Fail("@shader takes one name, without spaces");
    s_.SetName(std::string(w[1]));
  }

  // Takes a number, or a named queue with an optional offset: "Geometry+10" gives 2000 + 10 = 2010
  // and "Transparent-100" gives 2900. The sign stays with the offset, and Number reads both forms.
  void Queue(const std::vector<std::string_view>& w) {
    if (w.size() != 2) Fail("@queue takes one value");
    std::string_view q = w[1];
    size_t sign = q.find_first_of("+-");
    std::string_view base = q.substr(0, sign);
    static const std::pair<const char*, int> names[] = {{"Background", 1000},
                                                        {"Geometry", 2000},
                                                        {"AlphaTest", 2450},
                                                        {"Transparent", 3000},
                                                        {"Overlay", 4000}};
    for (auto [name, value] : names)
      if (base == name) {
        int offset = sign == std::string_view::npos ? 0 : Number(q.substr(sign));
        s_.queue_ = value + offset;
        return;
      }
    s_.queue_ = Number(q);
  }

  void Property(const std::vector<std::string_view>& w) {
    if (w.size() < 3) Fail("@property takes a name, a type and a default");
    int32_t id = PropertyIds::Get(w[1]);
    std::string_view type = w[2];
    // Expects exactly n words after the three leading ones, so a color line has seven words.
    // Components that are not given stay 0.
    auto floats = [&](size_t n) {
      if (w.size() != 3 + n)
        Fail("@property " + std::string(type) + " takes " + std::to_string(n) + " numbers");
      glm::vec4 v(0);
      for (size_t i = 0; i < n; ++i) v[static_cast<int>(i)] = Float(w[3 + i]);
      return v;
    };
    if (type == "float") {
      s_.defaults_.SetFloat(id, floats(1).x);
    } else if (type == "int") {
      if (w.size() != 4) Fail("@property int takes one integer");
      s_.defaults_.SetInt(id, Number(w[3]));
    } else if (type == "vector" || type == "color") {
      s_.defaults_.SetVector(id, floats(4));
    } else if (type == "texture") {
      std::string_view which = w.size() > 3 ? w[3] : "white";
      if (which != "white" && which != "black" && which != "gray" && which != "bump")
        Fail("a texture default is white, black, gray or bump");
      // Kept by name only, apart from defaults_; DefaultTexture and DeclaresTexture search this
      // list.
      s_.textureDefaults_.emplace_back(id, std::string(which));
    } else {
      Fail("unknown property type " + std::string(type) +
           " (float, int, vector, color or texture)");
    }
  }

  // "[_SrcBlend]" becomes a reference to that property, to be read at draw time; a listed word
  // becomes a fixed number with propertyId -1. With an empty list only the bracketed form is
  // accepted, which is how Stencil uses it for plain numbers.
  StateValue Value(std::string_view word, const std::vector<std::pair<const char*, int>>& names) {
    if (word.size() > 2 && word.front() == '[' && word.back() == ']')
      return StateValue{0, PropertyIds::Get(word.substr(1, word.size() - 2))};
    for (auto [name, value] : names)
      if (word == name) return StateValue{value, -1};
    std::string known;
    for (auto [name, value] : names) known += std::string(known.empty() ? "" : ", ") + name;
    Fail("unknown value " + std::string(word) + " (one of " + known + ", or [_Property])");
  }

  // The numbers in these tables must equal the enum values in RenderState.h, because a fixed word
  // and a material property end up in the same StateValue. A setting with the wrong number of
  // words fails its branch test and falls through to the last error.
  void PassSetting(const std::vector<std::string_view>& w) {
    ShaderPass& p = CurrentPass();
    PassState& st = p.state;
    std::string_view d = w[0];
    static const std::vector<std::pair<const char*, int>> blends = {{"Zero", 0},
                                                                    {"One", 1},
                                                                    {"DstColor", 2},
                                                                    {"SrcColor", 3},
                                                                    {"OneMinusDstColor", 4},
                                                                    {"SrcAlpha", 5},
                                                                    {"OneMinusSrcColor", 6},
                                                                    {"DstAlpha", 7},
                                                                    {"OneMinusDstAlpha", 8},
                                                                    {"SrcAlphaSaturate", 9},
                                                                    {"OneMinusSrcAlpha", 10}};
    static const std::vector<std::pair<const char*, int>> compares = {
        {"Never", 1},   {"Less", 2},     {"Equal", 3},  {"LEqual", 4},
        {"Greater", 5}, {"NotEqual", 6}, {"GEqual", 7}, {"Always", 8}};
    static const std::vector<std::pair<const char*, int>> culls = {
        {"Off", 0}, {"Front", 1}, {"Back", 2}};
    static const std::vector<std::pair<const char*, int>> onOff = {{"Off", 0}, {"On", 1}};
    static const std::vector<std::pair<const char*, int>> ops = {
        {"Keep", 0},    {"Zero", 1},   {"Replace", 2},  {"IncrSat", 3},
        {"DecrSat", 4}, {"Invert", 5}, {"IncrWrap", 6}, {"DecrWrap", 7}};
    if (d == "lightmode") {
      if (w.size() != 2) Fail("@lightmode takes one name");
      p.lightMode = std::string(w[1]);
    } else if (d == "blend") {
      if (w.size() == 2 && w[1] == "Off") {
        // Only the flag is cleared; factors from an earlier @blend line stay but are not in use.
        st.blend = false;
      } else if (w.size() == 3) {
        st.blend = true;
        st.srcBlend = Value(w[1], blends);
        st.dstBlend = Value(w[2], blends);
      } else {
        Fail("@blend takes Off or two factors");
      }
    } else if (d == "cull" && w.size() == 2) {
      st.cull = Value(w[1], culls);
    } else if (d == "ztest" && w.size() == 2) {
      st.zTest = Value(w[1], compares);
    } else if (d == "zwrite" && w.size() == 2) {
      st.zWrite = Value(w[1], onOff);
    } else if (d == "colormask" && w.size() == 2) {
      st.colorMask = 0;
      if (w[1] != "0")
        for (char c : w[1]) {
          size_t at = std::string_view("RGBA").find(c);
          if (at == std::string_view::npos) Fail("@colormask takes 0 or letters of RGBA");
          // R is 8, G 4, B 2 and A 1, so "RGB" gives 8 + 4 + 2 = 14. A repeated letter changes
          // nothing.
          st.colorMask |= static_cast<uint8_t>(8 >> at);
        }
    } else if (d == "stencil") {
      Stencil(w, compares, ops);
    } else {
      Fail("unknown or malformed @" + std::string(d));
    }
  }

  // Reads settings in pairs, so with the directive itself the word count is odd: "stencil ref 1
  // comp Equal" has five. A bare @stencil is valid and turns the test on with the default
  // settings.
  void Stencil(const std::vector<std::string_view>& w,
               const std::vector<std::pair<const char*, int>>& compares,
               const std::vector<std::pair<const char*, int>>& ops) {
    PassState& st = CurrentPass().state;
    st.stencil = true;
    st.stencilState.enabled = true;
    if (w.size() % 2 != 1) Fail("@stencil takes pairs of a setting and its value");
    for (size_t i = 1; i + 1 < w.size(); i += 2) {
      std::string_view key = w[i], v = w[i + 1];
      if (key == "ref") {
        st.stencilRef = v.front() == '[' ? Value(v, {}) : StateValue{Number(v), -1};
      } else if (key == "readmask") {
        st.stencilReadMask = v.front() == '[' ? Value(v, {}) : StateValue{Number(v), -1};
        st.stencilState.readMask = static_cast<uint8_t>(st.stencilReadMask.value);
      } else if (key == "writemask") {
        st.stencilWriteMask = v.front() == '[' ? Value(v, {}) : StateValue{Number(v), -1};
        st.stencilState.writeMask = static_cast<uint8_t>(st.stencilWriteMask.value);
      } else if (key == "comp") {
        st.stencilComp = Value(v, compares);
        // Only a fixed word is copied into stencilState; a property reference has no value until
        // the draw, so the default stays there.
        if (st.stencilComp.propertyId < 0)
          st.stencilState.compare = static_cast<CompareFunction>(st.stencilComp.value);
      } else if (key == "pass" || key == "fail" || key == "zfail") {
        StateValue op = Value(v, ops);
        (key == "pass" ? st.stencilPass : key == "fail" ? st.stencilFail : st.stencilZFail) = op;
        if (op.propertyId < 0)
          (key == "pass"   ? st.stencilState.pass
           : key == "fail" ? st.stencilState.fail
                           : st.stencilState.zFail) = static_cast<StencilOp>(op.value);
      } else {
        Fail("unknown @stencil setting " + std::string(key));
      }
    }
  }

  int Number(std::string_view text) const {
    // std::from_chars does not accept a leading plus, which queue offsets such as "+10" have.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The whole word must be used up, so "12px" fails, as do an empty word and a number too large
    // for int.
    if (ec != std::errc() || end != text.data() + text.size())
      Fail("expected an integer, not " + std::string(text));
    return v;
  }
  int Int(const std::vector<std::string_view>& w, size_t at) const {
    if (w.size() != at + 1) Fail("@" + std::string(w[0]) + " takes one integer");
    return Number(w[at]);
  }
  // std::from_chars ignores the locale, so the decimal separator is a point on every system.
  // Unlike Number, this accepts no leading plus.
  float Float(std::string_view text) const {
    float v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size())
      Fail("expected a number, not " + std::string(text));
    return v;
  }

  Shader& s_;
  std::string_view file_;
  int line_ = 0;
  Section section_ = Section::Header;
  std::string code_, common_;
  int codeLine_ = 1, commonLine_ = 1;
};

struct Shader::Cache {
  // By pass index and keyword bits.
  std::map<std::pair<int, uint64_t>, ShaderProgram> variants;
  // The variant found last: draws of one material come in runs, and a map entry stays put.
  std::pair<int, uint64_t> lastKey{-1, 0};
  ShaderProgram* last = nullptr;
};

Shader::~Shader() {
  auto it = Registry().find(GetName());
  // A newer shader may have taken over the name, and its entry must stay; only an entry that
  // points at this shader is removed.
  if (it != Registry().end() && it->second == this) Registry().erase(it);
  // There is no cache when parsing threw before Parse could create it.
  if (cache_)
    for (auto& [key, program] : cache_->variants) FreeProgram(program);
}

Ref<Shader> Shader::Parse(std::string_view source, std::string_view file) {
  Ref<Shader> s = MakeRef<Shader>();
  s->file_ = std::string(file);
  ShaderParser(*s, file).Run(source);
  for (SubShader& sub : s->subShaders_)
    for (ShaderPass& pass : sub.passes) {
      // A plain text search, so a mention in a comment or in shared @common code counts too. The
      // result can be true without need, but a stage that uses one of these names is not missed.
      auto names = [](const std::string& code) {
        return code.find("kesto_SH") != std::string::npos ||
               code.find("kesto_ShadeSH") != std::string::npos ||
               code.find("kesto_Light") != std::string::npos;
      };
      pass.readsPerObjectLight = names(pass.vertex) || names(pass.fragment);
    }
  s->cache_ = std::make_unique<Cache>();
  // Registered last, so a source that fails to parse leaves an earlier shader of the same name in
  // place. A successful parse takes the name over.
  Registry()[s->GetName()] = s.get();
  return s;
}

Shader* Shader::Find(std::string_view name) {
  auto it = Registry().find(std::string(name));
  return it == Registry().end() || !Alive(it->second) ? nullptr : it->second;
}

// Parsed on first use; the static Ref then keeps the shader alive, since the registry alone would
// not.
Shader* Shader::ErrorShader() {
  static Shader* error = [] {
    static Ref<Shader> keep = Parse(kErrorSource, "<error shader>");
    return keep.get();
  }();
  return error;
}

// Takes the first sub-shader in file order whose LOD is within the smaller of the two limits, so
// higher LODs must be written first. With sub-shaders of 300 and 100 and a limit of 200 it picks
// the second; with a limit of 50 it returns null.
const SubShader* Shader::Active() const {
  int limit = std::min(maximumLOD, globalMaximumLOD);
  for (const SubShader& sub : subShaders_)
    if (sub.lod <= limit) return &sub;
  return nullptr;
}

int Shader::PassCount() const {
  const SubShader* sub = Active();
  return sub ? static_cast<int>(sub->passes.size()) : 0;
}

const ShaderPass& Shader::Pass(int index) const {
  const SubShader* sub = Active();
  if (!sub || index < 0 || index >= static_cast<int>(sub->passes.size()))
    throw ArgumentOutOfRangeException("shader " + GetName() + " has no pass " +
                                      std::to_string(index));
  return sub->passes[static_cast<size_t>(index)];
}

// When several passes share a name the first one wins. The index counts within the active
// sub-shader only.
int Shader::FindPass(std::string_view name) const {
  const SubShader* sub = Active();
  if (!sub) return -1;
  for (size_t i = 0; i < sub->passes.size(); ++i)
    if (sub->passes[i].name == name) return static_cast<int>(i);
  return -1;
}

int Shader::FindPassByLightMode(std::string_view lightMode) const {
  const SubShader* sub = Active();
  if (!sub) return -1;
  for (size_t i = 0; i < sub->passes.size(); ++i)
    if (sub->passes[i].lightMode == lightMode) return static_cast<int>(i);
  return -1;
}

// Compares the ids resolved at the end of the parse, which spares callers that already hold an id
// the string comparisons.
int Shader::FindPassByLightMode(int32_t lightModeId) const {
  const SubShader* sub = Active();
  if (!sub) return -1;
  for (size_t i = 0; i < sub->passes.size(); ++i)
    if (sub->passes[i].lightModeId == lightModeId) return static_cast<int>(i);
  return -1;
}

// An undeclared property also gives "white", so only DeclaresTexture can tell the two cases apart.
std::string_view Shader::DefaultTexture(int32_t propertyId) const {
  for (const auto& [id, which] : textureDefaults_)
    if (id == propertyId) return which;
  return "white";
}

bool Shader::DeclaresTexture(int32_t propertyId) const {
  for (const auto& [id, which] : textureDefaults_)
    if (id == propertyId) return true;
  return false;
}

// Finds or compiles the program for one pass and set of options. A keyword counts when either the
// material or the global set enables it, and keywords the shader does not declare are ignored, so
// they create no extra variants.
ShaderProgram& Shader::Variant(int pass, const KeywordSet& material, const KeywordSet& global,
                               bool instanced, bool skinned, bool receiveShadows) {
  // Throws for a bad index or when no sub-shader is active, so Active() cannot be null further
  // down.
  const ShaderPass& p = Pass(pass);
  uint64_t bits = 0;
  const bool materialKeys = !material.All().empty(), globalKeys = !global.All().empty();
  if (materialKeys || globalKeys)
    for (size_t i = 0; i < keywords_.size(); ++i)
      if ((materialKeys && material.IsEnabled(keywords_[i])) ||
          (globalKeys && global.IsEnabled(keywords_[i])))
        bits |= 1ull << i;
  if (instanced) bits |= 1ull << 63;
  // The sub-shader is part of the key: a LOD change picks other passes.
  auto sub = static_cast<int>(Active() - subShaders_.data());
  // Pass index, sub-shader and two flags share one int: pass 2 of sub-shader 1, skinned and
  // receiving shadows, is 16777216 + 1024 + 2 = 16778242. Passes must stay below 1024 per
  // sub-shader for the keys to be distinct.
  auto key = std::make_pair(
      (skinned ? 1 << 24 : 0) + (receiveShadows ? 0 : 1 << 25) + sub * 1024 + pass, bits);
  ShaderProgram* last = cache_->last;
  // A failed program is returned whatever its generation, so a broken variant is not compiled
  // again on every draw. A working one is used only in the generation that made it.
  if (last && cache_->lastKey == key &&
      (last->failed || last->generation == Graphics::Generation()))
    return *last;
  auto it = cache_->variants.find(key);
  if (it != cache_->variants.end() &&
      (it->second.failed || it->second.generation == Graphics::Generation())) {
    cache_->lastKey = key;
    cache_->last = &it->second;
    return it->second;
  }
  std::vector<std::string> defines;
  for (size_t i = 0; i < keywords_.size(); ++i)
    if (bits & (1ull << i)) defines.push_back(keywords_[i]);
  if (instanced) defines.push_back("INSTANCING_ON");
  if (skinned) defines.push_back("KESTO_SKINNED");
  if (!receiveShadows) defines.push_back("KESTO_RECEIVE_SHADOWS_OFF");
  ++g_compiles;
  ShaderProgram compiled =
      CompileProgram(file_, p.vertex, p.vertexLine, p.fragment, p.fragmentLine, defines);
  if (it != cache_->variants.end()) {
    FreeProgram(it->second);
    // Replaced inside its map entry, so cache_->last stays valid if it points here.
    it->second = std::move(compiled);
    return it->second;
  }
  return cache_->variants.emplace(key, std::move(compiled)).first->second;
}

// Counts cache entries, failed ones included; a variant rebuilt for a new generation is still one
// entry.
int Shader::CompiledVariantCount() const noexcept {
  return cache_ ? static_cast<int>(cache_->variants.size()) : 0;
}

int64_t Shader::TotalCompiles() noexcept { return g_compiles; }

void Shader::RegisterLoader() {
  AssetLoaders::Register(".shader", [](const AssetSource& src) -> Ref<Asset> {
    std::string_view text(reinterpret_cast<const char*>(src.bytes.data()), src.bytes.size());
    Ref<Shader> s = Parse(text, src.path);
    // The returned Ref is made before the local s goes away, so the shader is held by at least one
    // reference throughout.
    return s.get();
  });
}

}  // namespace KestoEngine

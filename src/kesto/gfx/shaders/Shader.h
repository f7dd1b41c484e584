// Shaders: GLSL ES source with a short header that names the shader, its passes, their light
// modes and fixed-function state, its keywords and its property defaults (the header format is
// described below and in docs/shaders.md). A variant is compiled the first time a keyword
// combination is drawn, and only then. A variant that does not compile logs each error with the
// file and line, and draws in the plain error colour (magenta) from then on.
//
//   @shader Kesto/Unlit           the name Shader::Find and materials use
//   @queue Geometry               render queue: a number, or Background, Geometry, AlphaTest,
//                                 Transparent or Overlay, with an optional +N or -N
//   @property _Color color 1 0 0 1    a default: float V, int N, vector X Y Z W, color R G B A,
//   @property _MainTex texture white  or texture white|black|gray|bump
//   @keywords _RED _BLUE          keywords the source tests with #ifdef; each is on or off
//                                 (at most 63; INSTANCING_ON is set for instanced draws)
//   @lod 200                      starts a sub-shader of that level of detail: the first whose
//                                 level is within the maximum is drawn (passes before the first
//                                 @lod belong to level 0)
//   @common                       GLSL that every stage of every later pass starts with
//   @pass Forward                 starts a pass; its name
//   @lightmode Forward            the light mode that drawing filters by (default RAZDefaultUnlit)
//   @blend SrcAlpha OneMinusSrcAlpha | @blend Off | @blend [_SrcBlend] [_DstBlend]
//   @cull Back|Front|Off|[_Cull]
//   @ztest Less|LEqual|Equal|GEqual|Greater|NotEqual|Always|Never|[_ZTest]
//   @zwrite On|Off|[_ZWrite]
//   @colormask RGBA | 0 | any of R G B A
//   @stencil ref N|[_Ref] comp F pass OP fail OP zfail OP readmask N writemask N
//   @vertex                       the pass's vertex stage follows
//   @fragment                     the pass's fragment stage follows
//
// Every stage starts with "#version 300 es", high precision, a #define for each enabled keyword
// and these built-ins: the matrices kesto_ObjectToWorld, kesto_WorldToObject, kesto_MatrixV,
// kesto_MatrixP and kesto_MatrixVP, kesto_ObjectToClip(vec3), the per-object probe light
// kesto_ShadeSH(normal) and lightmap placement kesto_LightmapST (texture kesto_Lightmap, to
// declare where used); the vertex stage has inputs
// kesto_Position (vec3), kesto_Normal, kesto_Tangent (vec4), kesto_UV0, kesto_UV1 and
// kesto_Color (vec4), and an invariant gl_Position so that depth is equal in every pass. Any
// other uniform is a shader property, read from the draw's property block, then the material,
// then the globals, then the header's default.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kesto/assets/Asset.h"
#include "kesto/gfx/shaders/RenderState.h"
#include "kesto/gfx/shaders/ShaderProperties.h"

namespace KestoEngine {

class KeywordSet;
struct ShaderProgram;

// Pass names and light modes as ids, compared cheaply while drawing.
class ShaderTags {
 public:
  static int32_t Get(std::string_view name) { return PropertyIds::Get(name); }
  static const std::string& Name(int32_t id) { return PropertyIds::Name(id); }
};

struct ShaderPass {
  std::string name;
  std::string lightMode;
  int32_t lightModeId = -1;  // ShaderTags id of lightMode
  PassState state;
  std::string vertex, fragment;          // stage sources, common code included
  int vertexLine = 1, fragmentLine = 1;  // file lines the stages start on
  int commonLine = 1;
  // Whether the stages name a per-object light value (the probe's kesto_SH, the lightmap, the
  // light data or indices): a pass that names none is drawn without them being worked out.
  bool readsPerObjectLight = true;
};

struct SubShader {
  int lod = 0;
  std::vector<ShaderPass> passes;
};

class Shader : public Asset {
  KESTO_TYPE(Shader, Asset)

 public:
  static constexpr const char* kDefaultLightMode = "RAZDefaultUnlit";
  static constexpr const char* kErrorShaderName = "Hidden/InternalErrorShader";

  Shader() = default;
  ~Shader() override;
  // Parses a shader file; `file` names it in errors. A malformed header throws ContentException
  // with the file and line; GLSL errors are found when a variant is first drawn.
  static Ref<Shader> Parse(std::string_view source, std::string_view file);
  // A shader already loaded or parsed, by its @shader name; null when there is none.
  static Shader* Find(std::string_view name);
  // The shader that draws the error colour.
  static Shader* ErrorShader();

  const std::string& File() const noexcept { return file_; }
  int RenderQueue() const noexcept { return queue_; }
  // The level of detail limit of this shader; the global one applies as well.
  int maximumLOD = INT32_MAX;
  static int globalMaximumLOD;

  // The sub-shader drawn under the LOD limits; null when none fits.
  const SubShader* Active() const;
  int PassCount() const;
  const ShaderPass& Pass(int index) const;
  // -1 when the active sub-shader has no pass of that name or light mode.
  int FindPass(std::string_view name) const;
  int FindPassByLightMode(std::string_view lightMode) const;
  int FindPassByLightMode(int32_t lightModeId) const;
  const std::vector<std::string>& Keywords() const noexcept { return keywords_; }
  const PropertySheet& Defaults() const noexcept { return defaults_; }
  // The default texture names of texture properties ("white" when none was given).
  std::string_view DefaultTexture(int32_t propertyId) const;
  // Whether the header declares a texture property of that id.
  bool DeclaresTexture(int32_t propertyId) const;

  // The program for a pass under the enabled material and global keywords; compiled on the
  // first request and kept. Never null: a failed compile gives the error program.
  // `instanced` adds INSTANCING_ON, for instanced draws; `skinned` KESTO_SKINNED, for meshes
  // deformed by bones; `receiveShadows` false adds KESTO_RECEIVE_SHADOWS_OFF, for renderers
  // drawn without the shadow lookup.
  ShaderProgram& Variant(int pass, const KeywordSet& material, const KeywordSet& global,
                         bool instanced = false, bool skinned = false, bool receiveShadows = true);
  // Variants compiled so far (failed ones included).
  int CompiledVariantCount() const noexcept;
  // Shaders compiled since the process began, for checks that a warm frame compiles nothing.
  static int64_t TotalCompiles() noexcept;

  // Registers the ".shader" asset loader.
  static void RegisterLoader();

 private:
  friend class ShaderParser;
  struct Cache;
  std::string file_;
  int queue_ = 2000;
  std::vector<SubShader> subShaders_;
  std::vector<std::string> keywords_;
  PropertySheet defaults_;
  std::vector<std::pair<int32_t, std::string>> textureDefaults_;
  std::unique_ptr<Cache> cache_;
};

}  // namespace KestoEngine

/*
 * Joins fixed shader text around the caller's name, pass and fragment main(). The strings go in
 * unchanged, so they must already be valid at their places in the source.
 */
#include "kesto/gfx/shaders/TintedQuadShader.h"

namespace KestoEngine {

std::string TintedQuadShaderSource(std::string_view name, std::string_view pass,
                                   std::string_view fragmentMain) {
  std::string s = "@shader ";
  s.append(name);
  s += R"(
@queue Transparent
@property _MainTex texture white
@property _Color color 1 1 1 1
@pass )";
  s.append(pass);
  s += R"(
@blend SrcAlpha OneMinusSrcAlpha
@cull Off
@zwrite Off
@vertex
out vec2 uv;
out vec4 tint;
void main() {
  uv = kesto_UV0;
  tint = kesto_Color;
  gl_Position = kesto_ObjectToClip(kesto_Position);
}
@fragment
in vec2 uv;
in vec4 tint;
uniform sampler2D _MainTex;
uniform vec4 _Color;
out vec4 fragColor;
)";
  // Comes after the declarations because GLSL needs names declared before use.
  s.append(fragmentMain);
  s += '\n';
  return s;
}

}  // namespace KestoEngine

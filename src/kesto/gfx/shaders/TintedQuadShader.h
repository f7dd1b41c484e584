// The built-in shaders of sprites and particles share one shape: textured quads tinted by their
// vertex colour and _Color, blended over what is behind, drawn from both sides without depth.
#pragma once

#include <string>
#include <string_view>

namespace KestoEngine {

// The source of such a shader named `name` with one pass `pass`; `fragmentMain` is the fragment
// stage's main(), which reads `uv`, `tint`, `_MainTex` and `_Color` and writes `fragColor`.
std::string TintedQuadShaderSource(std::string_view name, std::string_view pass,
                                   std::string_view fragmentMain);

}  // namespace KestoEngine

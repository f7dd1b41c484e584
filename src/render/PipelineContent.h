// The pipeline's built-in content: the shaders and compute shaders of content/shaders, and the
// default pipeline assets, quality levels and feature materials of content/render. Loaded once at
// start-up and kept until the engine shuts down.
#pragma once

#include <string>
#include <string_view>

#include "kesto/gfx/shaders/ComputeShader.h"
#include "kesto/gfx/shaders/Shader.h"

namespace Corvath {
class QualityConfig;
}

namespace RazEngine {

class QelRenderPipelineAsset;
using Corvath::QualityConfig;

class PipelineContent {
 public:
  // Loads every ".shader" and ".compute" file of `dir`/shaders and the JSON assets of
  // `dir`/render. Throws ContentException naming the file on a malformed one. Loading again
  // replaces what an earlier load kept.
  static void Load(const std::string& dir);
  // The content folder of this build's source tree.
  static std::string DefaultDir();
  static bool IsLoaded() noexcept;

  static KestoEngine::ComputeShader* FindComputeShader(std::string_view name);
  // A pipeline asset of content/render by file name without ".json"; null when none.
  static QelRenderPipelineAsset* FindPipelineAsset(std::string_view name);
  // "render/pipeline.json": null before Load.
  static QelRenderPipelineAsset* DefaultPipelineAsset();
  // "render/quality.json": null before Load.
  static QualityConfig* DefaultQualityConfig();
};

}  // namespace RazEngine

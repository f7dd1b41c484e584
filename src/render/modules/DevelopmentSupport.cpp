/*
 * Registers the two component types and exposes, by name, the animation fields of
 * WebGLAssetPreloadRef; the profiler marker has no fields to expose.
 */
#include "render/modules/DevelopmentSupport.h"

namespace RazEngine::Analyze {
KESTO_DEFINE_TYPE(RAZBatcherProfiler)
}  // namespace RazEngine::Analyze

KESTO_DEFINE_TYPE(WebGLAssetPreloadRef)

void WebGLAssetPreloadRef::Describe(KestoEngine::Fields<WebGLAssetPreloadRef>& f) {
  f.Add("animationClips", &WebGLAssetPreloadRef::animationClips,
        "clips kept loaded with the object")
      .Add("runtimeAnimatorController", &WebGLAssetPreloadRef::runtimeAnimatorController,
           "a controller kept loaded with the object");
}

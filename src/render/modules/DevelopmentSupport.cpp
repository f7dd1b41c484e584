#include "render/modules/DevelopmentSupport.h"

namespace RazEngine::Analyze {
KESTO_DEFINE_TYPE(RAZBatcherProfiler)
}  // namespace RazEngine::Analyze

KESTO_DEFINE_TYPE(WebGLAssetPreloadRef)

void WebGLAssetPreloadRef::Describe(KestoEngine::Fields<WebGLAssetPreloadRef>& f) {
  f.Add("animationClips", &WebGLAssetPreloadRef::animationClips)
      .Add("runtimeAnimatorController", &WebGLAssetPreloadRef::runtimeAnimatorController);
}

// Small types that development builds and content use beside the performance modules: the
// batcher profiler marker, the editor's script-reload hooks (nothing happens at run time), a
// raw view of a byte array, and a component that keeps animation assets loaded with its object.
#pragma once

#include <cstdint>
#include <vector>

#include "kesto/animation/AnimationClip.h"
#include "kesto/animation/AnimatorController.h"
#include "kesto/base/Callback.h"
#include "kesto/scene/Component.h"

namespace RazEngine::Analyze {

// A marker component: it has no behaviour.
class RAZBatcherProfiler : public KestoEngine::ScriptComponent {
  KESTO_TYPE(RAZBatcherProfiler, KestoEngine::ScriptComponent)

 public:
  RAZBatcherProfiler() = default;
};

// The editor calls its listeners when scripts reload; at run time nothing ever reloads.
class EditorEventUtility {
 public:
  static void ListenScriptReload(const KestoEngine::Action&) {}
  static void UnListenScriptReload(const KestoEngine::Action&) {}
};

class QelUnsafeUtility {
 public:
  // The first byte of `bytes`; null when it is empty. Valid while the array is unchanged.
  static const uint8_t* Ptr(const std::vector<uint8_t>& bytes) noexcept {
    return bytes.empty() ? nullptr : bytes.data();
  }
};

}  // namespace RazEngine::Analyze

// Holds animation assets so that they stay loaded with the object that carries it.
class WebGLAssetPreloadRef : public KestoEngine::ScriptComponent {
  KESTO_TYPE(WebGLAssetPreloadRef, KestoEngine::ScriptComponent)

 public:
  WebGLAssetPreloadRef() = default;
  static void Describe(KestoEngine::Fields<WebGLAssetPreloadRef>& fields);
  std::vector<KestoEngine::Ref<KestoEngine::AnimationClip>> animationClips;
  KestoEngine::Ref<KestoEngine::RuntimeAnimatorController> runtimeAnimatorController;
  void AddAnimationClip(KestoEngine::Ref<KestoEngine::AnimationClip> clip) {
    animationClips.push_back(std::move(clip));
  }
  void ClearAnimationClips() { animationClips.clear(); }
};

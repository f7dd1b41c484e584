// Audio sources kept for reuse by sound plays: a source in use hangs under the using root, a free
// one, inactive, under the cache root. Sources are made on demand and never thrown away, so a
// warm pool plays without creating objects.
#pragma once

#include <string>
#include <vector>

#include "kesto/audio/AudioSource.h"
#include "kesto/base/objects/Handle.h"
#include "kesto/base/objects/Ref.h"
#include "kesto/scene/Transform.h"

namespace Corvath {

class AudioSourcePool : public KestoEngine::Object {
  KESTO_TYPE(AudioSourcePool, KestoEngine::Object)

 public:
  // Either root may be null or later destroyed: sources then hang at the top of the scene.
  AudioSourcePool(KestoEngine::Transform* usingRoot, KestoEngine::Transform* cacheRoot)
      : usingRoot_(usingRoot), cacheRoot_(cacheRoot) {}

  // A free source renamed `name`, or a new object of that name with a source; active, under the
  // using root. Free sources destroyed meanwhile are skipped and forgotten.
  KestoEngine::AudioSource* Allocate(const std::string& name);
  // Takes a source back: renamed "Free Audio Source", clip and mixer group cleared, inactive,
  // under the cache root. A null or destroyed source is ignored.
  void Free(KestoEngine::AudioSource* source);

  // Free sources waiting, dead ones included until the next Allocate meets them.
  size_t FreeCount() const noexcept { return cache_.size(); }

 private:
  KestoEngine::Handle<KestoEngine::Transform> usingRoot_;
  KestoEngine::Handle<KestoEngine::Transform> cacheRoot_;
  std::vector<KestoEngine::Handle<KestoEngine::AudioSource>> cache_;  // a stack, top at the back
};

}  // namespace Corvath

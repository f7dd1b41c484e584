/*
 * Holds the pool's error logging outside the template, so its header needs no log include.
 */
#include "core/containers/ObjectPool.h"

#include "kesto/base/Log.h"

namespace pool_detail {

void ReportDoubleRelease() {
  KestoEngine::Log::Error(
      "Internal error. Trying to destroy object that is already released to pool.");
}

}  // namespace pool_detail

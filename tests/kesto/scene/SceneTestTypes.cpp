/*
 * Expands KESTO_DEFINE_TYPE once for two component types the scene tests share.
 */
#include "SceneTestSupport.h"

namespace scene_test {
KESTO_DEFINE_TYPE(Recorder)
KESTO_DEFINE_TYPE(Plain)
}  // namespace scene_test

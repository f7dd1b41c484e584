/*
 * Defines the engine type entries for two web platform components.
 */
#include "platform/web/WXKeyboardInput.h"
#include "platform/web/WebGLAnalyzeAdapter.h"

namespace Corvath {

KESTO_DEFINE_TYPE(WXKeyboardInput)
KESTO_DEFINE_TYPE(WebGLAnalyzeAdapter)

}  // namespace Corvath

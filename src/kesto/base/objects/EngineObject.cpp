/*
 * Forms an engine object's text, as in "Door (Transform)".
 */
#include "kesto/base/objects/EngineObject.h"

namespace KestoEngine {
KESTO_DEFINE_TYPE(EngineObject)

std::string EngineObject::ToString() const { return GetName() + " (" + Type().name + ")"; }
}  // namespace KestoEngine

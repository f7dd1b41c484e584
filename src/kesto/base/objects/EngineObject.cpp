#include "kesto/base/objects/EngineObject.h"

namespace KestoEngine {
KESTO_DEFINE_TYPE(EngineObject)
}

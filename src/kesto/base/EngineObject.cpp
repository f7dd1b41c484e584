/*
 * Supplies the out-of-line definition behind EngineObject's KESTO_TYPE declaration.
 */
#include "kesto/base/EngineObject.h"

namespace KestoEngine {
KESTO_DEFINE_TYPE(EngineObject)
}

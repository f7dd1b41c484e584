/*
 * Gives WaitObject its out-of-class type definition; subclasses decide when waiting ends.
 */
#include "kesto/scene/routines/WaitObject.h"

namespace KestoEngine {

KESTO_DEFINE_TYPE(WaitObject)

}  // namespace KestoEngine

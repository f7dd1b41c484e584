/*
 * Copies a gesture field by field, the inherited Finger fields included, into a new object; a
 * field added to either class must be added here too, or clones carry its default.
 */
#include "kesto/gestures/Gesture.h"

namespace KestoEngine {

KESTO_DEFINE_TYPE(Finger)
KESTO_DEFINE_TYPE(Gesture)

Ref<Gesture> Gesture::Clone() const {
  Ref<Gesture> g(new Gesture());
  g->fingerIndex = fingerIndex;
  g->touchCount = touchCount;
  g->position = position;
  g->deltaPosition = deltaPosition;
  g->deltaTime = deltaTime;
  g->radius = radius;
  g->startPosition = startPosition;
  g->startTime = startTime;
  g->actionTime = actionTime;
  g->type = type;
  g->swipeVector = swipeVector;
  g->deltaPinch = deltaPinch;
  g->twistAngle = twistAngle;
  g->swipeLength = swipeLength;
  g->swipe = swipe;
  return g;
}

}  // namespace KestoEngine

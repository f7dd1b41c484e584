// A component that hears trigger notices: a collider marked as trigger and another collider
// began or stopped overlapping, by their true shapes, after a physics step. Both colliders'
// objects hear it; one of the two must move by a rigid body.
#pragma once

namespace KestoEngine {

class Collider;

class TriggerReceiver {
 public:
  virtual void OnTriggerEnter(Collider* other) = 0;
  virtual void OnTriggerExit(Collider* other) = 0;

 protected:
  ~TriggerReceiver() = default;
};

}  // namespace KestoEngine

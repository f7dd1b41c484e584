// Timed input from a file (`--input`): touches, clicks, drags, keys, scrolling and text, fed to
// Input as a device would, when the unscaled game clock reaches each item's time. A wait item
// holds the rest of the script until an object shows in the scene; a pause item sends the app to
// the background and back, as minimising its window does. The file is a JSON array; see
// docs/input.md.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kesto/input/Input.h"

namespace KestoEngine {

class InputScript {
 public:
  // Reads the script; a bad file throws ArgumentException naming the file and the item.
  static InputScript Parse(std::string_view json, const std::string& name);
  static InputScript Load(const std::string& path);

  // Feeds the script from now on; the times count from this call. Replaces a running one.
  static void Play(InputScript script);
  // Items not yet fed.
  static size_t Pending();
  static void Stop();
  // While the app is paused no frame feeds the script: the play loop calls Idle instead with the
  // seconds that went by, which count on the script's clock, so an item that brings the app back
  // comes due. EndIdle when frames run again: on real time the next frame's clocks take in the
  // time away (as a stall) and the script's own count of it goes; stepped clocks never saw it,
  // and the script keeps it.
  static void Idle(double seconds);
  static void EndIdle(bool realTime);

  struct Timed {
    double at = 0;
    InputEvent event;
    // Not empty for a wait: the name or path of the active object that the items after it wait
    // for; their times then count from the moment it is there, as if that were `at`.
    std::string waitFor;
    // Set for a pause item: the app goes to the background (true) or comes back (false).
    std::optional<bool> pause;
  };
  const std::vector<Timed>& Items() const noexcept { return items_; }

 private:
  std::vector<Timed> items_;
};

}  // namespace KestoEngine

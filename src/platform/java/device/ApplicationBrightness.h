// The application window's own screen brightness, set through the player activity's window
// attributes. 0 to 1 is a fraction of full brightness; a negative value follows the system
// setting.
#pragma once

namespace Corvath {

class ApplicationBrightness {
 public:
  // Returns once the change is queued on the activity's UI thread, which applies it later. An
  // activity that cannot be reached throws JavaException here; a failure on the UI thread is
  // logged there.
  static void SetApplicationBrightnessTo(float brightness);
};

}  // namespace Corvath

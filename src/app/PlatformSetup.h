// The platform the game sees on this desktop, from the command line: the branch of the platform
// layer (--platform), the device's safe area (--safe-area: the Java bridge's notch and the
// mini-game host's) and the mini-game SDK's desktop stand-in, with a local publisher page when
// that branch is taken. Runs once the screen is open; bad options throw ContentException.
#pragma once

#include "app/Play.h"

namespace Corvath::App {

void SetUpPlatform(const PlayOptions& options);

}  // namespace Corvath::App

// Wires the render layer into the engine: loads the pipeline's built-in content, installs the
// default pipeline asset and the quality levels, hooks the frame loop's render phase, and fills
// the engine facade's render hooks. `corvath play` calls it once, after the graphics device is
// open and before the first scene loads.
#pragma once

#include <string>

namespace Corvath {

// `contentDir` empty: the content folder of this build's source tree. Throws ContentException
// (naming the file) when the built-in content is malformed.
void SetUpRendering(const std::string& contentDir = {});

}  // namespace Corvath

// The game's render pipeline (the default asset of content/) on an offscreen device of
// size x size pixels, as script tests that read pixels need it.
#pragma once

namespace script_test {

void StartTestPipeline(int size);

}  // namespace script_test

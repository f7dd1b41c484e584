// Tests that start a program of this build as a child: under an emulator (the Arm build run by
// qemu-user on another machine), CORVATH_TEST_EMULATOR names the command that runs it, words
// split at spaces, and the child is started through it.
#pragma once

#include <string>
#include <vector>

namespace corvath_test {

// The command line that starts `args` (args[0] a program of this build) here.
std::vector<std::string> UnderEmulator(std::vector<std::string> args);

}  // namespace corvath_test

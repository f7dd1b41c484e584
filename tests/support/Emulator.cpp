/*
 * Puts the emulator's words, when the environment names one, in front of a child's command line.
 */
#include "support/Emulator.h"

#include <cstdlib>
#include <sstream>

namespace corvath_test {

std::vector<std::string> UnderEmulator(std::vector<std::string> args) {
  const char* emulator = std::getenv("CORVATH_TEST_EMULATOR");
  // Unset and empty both mean a direct start.
  if (!emulator || !*emulator) return args;
  std::vector<std::string> line;
  std::istringstream words(emulator);
  for (std::string w; words >> w;) line.push_back(w);
  // With "qemu-arm -L /root" and {"prog", "x"} the result is {"qemu-arm", "-L", "/root", "prog",
  // "x"}.
  line.insert(line.end(), args.begin(), args.end());
  return line;
}

}  // namespace corvath_test

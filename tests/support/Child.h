// Tests that run a program of this build as a child process, with its standard output and error
// going to files, through the emulator when there is one.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace corvath_test {

// Starts `args` (args[0] a program of this build); 0 when it cannot start.
pid_t SpawnToFiles(std::vector<std::string> args, const std::filesystem::path& out,
                   const std::filesystem::path& err);

// Waits for the child: its exit status, -1 when it did not start or end by itself.
int WaitForExit(pid_t pid);

}  // namespace corvath_test

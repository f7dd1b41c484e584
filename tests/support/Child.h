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

// The last fatal signal a program of this build wrote to its crash report (crash_report.txt in
// its data folder), with each frame in the program told as function, file and line; "" when the
// report has none.
std::string CrashStack(const std::filesystem::path& report, const std::filesystem::path& program);

}  // namespace corvath_test

/*
 * Starts child programs with their output sent to files, waits for them, and turns the crash
 * report of one into a readable stack. The pid from SpawnToFiles goes to WaitForExit, which
 * accepts the 0 of a failed start. CrashStack works from the report file alone and runs addr2line
 * over the program's frames.
 */
#include "Child.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <sstream>

#include "Emulator.h"
#include "Files.h"

extern char** environ;

namespace corvath_test {

pid_t SpawnToFiles(std::vector<std::string> args, const std::filesystem::path& out,
                   const std::filesystem::path& err) {
  args = UnderEmulator(std::move(args));
  // argv points into the strings of args, so args must stay unchanged until the spawn; exec-style
  // calls need the closing null.
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  // These opens happen in the child, on descriptors 1 and 2, so the test's own output stays where
  // it was.
  posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, args[0].c_str(), &files, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&files);
  return spawned == 0 ? pid : 0;
}

int WaitForExit(pid_t pid) {
  if (pid == 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  // A child ended by a signal has no exit status and gives -1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string CrashStack(const std::filesystem::path& report, const std::filesystem::path& program) {
  const std::string text = ReadFile(report);
  // The search runs from the end because a report may hold several crashes; the last one counts.
  const size_t at = text.rfind("crash: signal");
  if (at == std::string::npos) return "";
  std::string stack = text.substr(at);
  std::string command = "addr2line -C -f -i -p -a -e '" + program.string() + "'";
  // A frame in the program reads like "game+0x1a2b", which gives offset 0x1a2b and is looked up as
  // 0x1a2a. Lines without the mark, such as frames in other libraries, are not looked up.
  const std::string mark = program.filename().string() + "+0x";
  std::istringstream lines(stack);
  bool any = false;
  for (std::string line; std::getline(lines, line);) {
    const size_t off = line.find(mark);
    if (off == std::string::npos) continue;
    unsigned long long offset = std::stoull(line.substr(off + mark.size()), nullptr, 16);
    // A return address lies after its call: one byte back is inside the call's own line (the
    // faulting frame's own address is exact, and one byte back seldom leaves its line).
    if (offset > 0) --offset;
    char hex[32];
    std::snprintf(hex, sizeof hex, " 0x%llx", offset);
    command += hex;
    any = true;
  }
  // Without addresses on its command line addr2line would read them from standard input, so it is
  // not started.
  if (!any) return stack;
  stack += "in the program:\n";
  if (std::FILE* p = ::popen((command + " 2>&1").c_str(), "r")) {
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, p)) > 0;) stack.append(buffer, n);
    ::pclose(p);
  }
  return stack;
}

}  // namespace corvath_test

// The tree's tools take their package sources from the machine they run on: the sources that
// tools/apt-sources.sh reads from an apt configuration, in both of its forms, and no script of
// the tree naming an archive host of its own.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string Output(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buf[512];
    for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    if (pclose(p) != 0) out += "(failed)";
  }
  return out;
}

TEST(Tools, AptSourcesAreTheMachinesOwnInBothForms) {
  const fs::path etc = fs::temp_directory_path() / ("corvath-apt-" + std::to_string(getpid()));
  fs::create_directories(etc / "sources.list.d");
  std::ofstream(etc / "sources.list")
      << "deb [arch=amd64 signed-by=/k.gpg] http://mirror.test/debian bookworm main contrib\n"
         "# deb http://commented.test/debian bookworm main\n"
         "deb http://other.test/debian trixie main\n";
  std::ofstream(etc / "sources.list.d" / "more.sources")
      << "Types: deb deb-src\nURIs: http://a.test http://b.test\nSuites: bookworm-updates\n"
         "Components: main\n\n"
         "Types: deb\nEnabled: no\nURIs: http://off.test\nSuites: bookworm\nComponents: main\n";
  const std::string tool = std::string(CORVATH_SOURCE_DIR) + "/tools/apt-sources.sh";
  EXPECT_EQ(Output("APT_ETC=" + etc.string() + " " + tool),
            "http://mirror.test/debian bookworm main contrib signed-by=/k.gpg\n"
            "http://a.test bookworm-updates main\n"
            "http://b.test bookworm-updates main\n");
  fs::remove_all(etc / "sources.list.d");
  fs::remove(etc / "sources.list");
  EXPECT_EQ(Output("APT_ETC=" + etc.string() + " " + tool + " 2>/dev/null"), "(failed)");
  fs::remove_all(etc);
}

// A new system gets the sources with the keyrings they name; one whose keyring this machine
// lacks is left to the new system's own keyrings rather than pointing at a file it has not.
TEST(Tools, ANewSystemGetsTheSourcesAndTheirKeyrings) {
  const fs::path dir = fs::temp_directory_path() / ("corvath-apt-into-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "etc");
  fs::create_directories(dir / "keys");
  std::ofstream(dir / "keys" / "k.gpg") << "the key";
  const std::string key = (dir / "keys" / "k.gpg").string();
  std::ofstream(dir / "etc" / "sources.list")
      << "deb [signed-by=" << key << "] http://mirror.test/debian bookworm main\n"
      << "deb [signed-by=" << (dir / "keys" / "gone.gpg").string()
      << "] http://more.test/debian bookworm-updates main contrib\n";
  const fs::path into = dir / "new";
  const std::string tool = std::string(CORVATH_SOURCE_DIR) + "/tools/apt-sources.sh";
  EXPECT_EQ(Output("APT_ETC=" + (dir / "etc").string() + " " + tool + " --into " + into.string()),
            "");
  std::ifstream in(into / "etc/apt/sources.list");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}),
            "deb [signed-by=" + key +
                "] http://mirror.test/debian bookworm main\n"
                "deb http://more.test/debian bookworm-updates main contrib\n");
  std::ifstream copied(into / key.substr(1));
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(copied), {}), "the key");
  fs::remove_all(dir);
}

TEST(Tools, NoScriptNamesAnArchiveHost) {
  for (const auto& e : fs::directory_iterator(std::string(CORVATH_SOURCE_DIR) + "/tools")) {
    if (e.path().extension() != ".sh") continue;
    std::ifstream in(e.path());
    const std::string text(std::istreambuf_iterator<char>(in), {});
    for (const char* scheme : {"http://", "https://", "ftp://"})
      EXPECT_EQ(text.find(scheme), std::string::npos) << e.path() << " names a host";
  }
}

}  // namespace

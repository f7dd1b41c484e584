/*
 * Turns a game folder into the files a content server hands out. Scripts are gathered into a login
 * list and a game list, checked together and packed into Lua bundles; each asset folder becomes a
 * bundle of its own and an entry in the Lua manifest. Bundles stay in memory until every one is
 * built, so a bad script or a missing startup.lua stops the pack before the output folder is
 * touched. Their MD5s then go into the file names, and hashes of the manifest and of the bundle
 * list make up the version, which is written last.
 */
#include "app/Pack.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <vector>

#include "core/digests/Digest.h"
#include "kesto/assets/BundleWriter.h"
#include "kesto/base/Exceptions.h"
#include "tolk/state/LuaState.h"

namespace Corvath::App {

namespace fs = std::filesystem;
using KestoEngine::BundleWriter;
using KestoEngine::ContentException;

namespace {

struct Script {
  fs::path file;     // on disk
  std::string path;  // inside its bundle, with ".bytes"
  std::string name;  // the lower-cased file name the reader knows it by
};

// A finished bundle, held in memory until PackGame writes it. The count is of scripts in a Lua
// bundle and of regular files in an asset bundle.
struct Bundle {
  std::string name;
  std::vector<uint8_t> bytes;
  int count = 0;
  std::string md5;
};

std::string Lower(std::string s) {
  // The parameter is unsigned because std::tolower is undefined for the negative values a plain
  // char can give for bytes above 127.
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw ContentException(file.string() + ": cannot read it");
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Parent folders are made first: a bundle name such as "lua/login_ab" holds a slash and so lands
// in a subfolder.
void WriteFile(const fs::path& file, std::string_view bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw ContentException(file.string() + ": cannot write it");
}

std::string Md5Hex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  for (uint8_t b : ComputeMd5(bytes)) {
    out += kDigits[b >> 4];
    out += kDigits[b & 15];
  }
  return out;
}

// Borrows the vector's memory, so the view is good only while the vector lives and keeps its size.
std::string_view View(const std::vector<uint8_t>& v) {
  return {reinterpret_cast<const char*>(v.data()), v.size()};
}

// Every ".lua" file below `root`, in path order, as scripts whose bundle path starts `prefix`.
void Collect(const fs::path& root, const std::string& prefix, std::vector<Script>& out) {
  // A missing folder adds nothing, so a game without lua/game still packs.
  if (!fs::is_directory(root)) return;
  std::vector<fs::path> files;
  for (const auto& e : fs::recursive_directory_iterator(root))
    if (e.is_regular_file() && e.path().extension() == ".lua") files.push_back(e.path());
  // Directory iteration has no fixed order; sorting keeps the scripts in the same order on each
  // run.
  std::sort(files.begin(), files.end());
  // With prefix "tolk/", ui/Main.lua below the root gets the path "tolk/ui/Main.lua.bytes" and the
  // name "main.lua".
  for (const auto& f : files)
    out.push_back({f, prefix + f.lexically_relative(root).generic_string() + ".bytes",
                   Lower(f.filename().string())});
}

// Login and game scripts must come in one list, since a name may not repeat across bundles either:
// a/Hero.lua and b/hero.lua clash although their paths differ. emplace keeps the first file seen,
// so the error can name both.
void CheckScripts(const std::vector<Script>& all) {
  std::map<std::string, fs::path> seen;
  for (const Script& s : all) {
    auto [it, fresh] = seen.emplace(s.name, s.file);
    if (!fresh)
      throw ContentException(fmt::format(
          "{} and {}: two scripts named {}; scripts are known by their file name alone, so "
          "rename one",
          it->second.string(), s.file.string(), s.name));
    const std::string error = tolk::CompileError(ReadFile(s.file), s.file.string());
    if (!error.empty())
      throw ContentException(fmt::format("{}: does not compile: {}", s.file.string(), error));
  }
}

Bundle MakeBundle(const std::string& name, const std::vector<const Script*>& scripts) {
  BundleWriter writer(name);
  for (const Script* s : scripts) writer.Add(s->path, ReadFile(s->file));
  Bundle b{name, writer.Finish(), static_cast<int>(scripts.size()), ""};
  b.md5 = Md5Hex(View(b.bytes));
  return b;
}

// Names of other bundles that an asset bundle's files refer to as "bundle:path".
std::vector<std::string> Dependencies(const fs::path& folder, const std::string& self,
                                      const std::set<std::string>& names) {
  std::set<std::string> deps;
  for (const auto& e : fs::recursive_directory_iterator(folder)) {
    if (!e.is_regular_file() || e.path().extension() != ".json") continue;
    // A plain text search, not a JSON parse. Both sides are lower-cased, so "UI:icons/a.png"
    // counts as a use of bundle ui, and the opening quote in the pattern keeps "gui:" from
    // matching it.
    const std::string text = Lower(ReadFile(e.path()));
    for (const std::string& other : names)
      if (other != self && text.find("\"" + other + ":") != std::string::npos) deps.insert(other);
  }
  return {deps.begin(), deps.end()};
}

}  // namespace

fs::path ContentDir() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  // The first folder holding tolk.lua wins. For /x/build/bin/corvath the first candidate is
  // /x/content, then /x/build/bin/content, then content below the working directory.
  for (const fs::path& candidate :
       {exe.parent_path() / "../../content", exe.parent_path() / "content", fs::path("content")}) {
    if (fs::exists(candidate / "tolk.lua", ec)) return fs::weakly_canonical(candidate, ec);
  }
  throw ContentException("cannot find the built-in content folder (content/tolk.lua)");
}

PackResult PackGame(const fs::path& game, const fs::path& out, const fs::path& contentDir) {
  if (!fs::is_directory(game)) throw ContentException(game.string() + ": no such game folder");
  std::vector<Script> login, gameScripts, all;
  login.push_back({contentDir / "tolk.lua", "tolk.lua.bytes", "tolk.lua"});
  Collect(contentDir / "tolk", "tolk/", login);
  Collect(game / "lua" / "login", "", login);
  Collect(game / "lua" / "game", "", gameScripts);
  all = login;
  all.insert(all.end(), gameScripts.begin(), gameScripts.end());
  CheckScripts(all);
  // Names are lower-cased, so Startup.lua in any subfolder of the login scripts will do.
  if (std::none_of(login.begin(), login.end(),
                   [](const Script& s) { return s.name == "startup.lua"; }))
    throw ContentException((game / "lua" / "login").string() +
                           ": the login scripts have no startup.lua, which starts the game");

  std::vector<Bundle> luaBundles;
  {
    // The lists point into login and gameScripts, which must not grow or move until the bundles
    // are made.
    std::vector<const Script*> list;
    for (const Script& s : login) list.push_back(&s);
    luaBundles.push_back(MakeBundle("lua/login_ab", list));
    std::map<std::string, std::vector<const Script*>> byLetter;
    // Grouped by the lower-cased first character: Hero.lua and hall.lua both go to "lua/h". The
    // map also fixes the order of the bundles.
    for (const Script& s : gameScripts) byLetter["lua/" + s.name.substr(0, 1)].push_back(&s);
    for (auto& [name, scripts] : byLetter) luaBundles.push_back(MakeBundle(name, scripts));
  }

  std::vector<Bundle> assetBundles;
  std::map<std::string, fs::path> assetFolders;
  if (fs::is_directory(game / "assets"))
    for (const auto& e : fs::directory_iterator(game / "assets"))
      if (e.is_directory()) assetFolders[Lower(e.path().filename().string())] = e.path();
  // Complete before any bundle is packed, because a bundle may depend on one that sorts after it.
  std::set<std::string> assetNames;
  for (auto& [name, folder] : assetFolders) assetNames.insert(name);
  std::string manifest =
      "-- The asset bundles of this content: each one's MD5, size in bytes and dependencies.\n"
      "AssetBundleManifest = {\n";
  for (auto& [name, folder] : assetFolders) {
    Bundle b{name, BundleWriter::PackFolder(folder, name), 0, ""};
    for (const auto& e : fs::recursive_directory_iterator(folder))
      if (e.is_regular_file()) ++b.count;
    b.md5 = Md5Hex(View(b.bytes));
    std::string deps;
    for (const std::string& d : Dependencies(folder, name, assetNames))
      deps += fmt::format("{}\"{}\"", deps.empty() ? "" : ", ", d);
    manifest += fmt::format("  [\"{}\"] = {{md5 = \"{}\", size = {}, dependencies = {{{}}}}},\n",
                            name, b.md5, b.bytes.size(), deps);
    assetBundles.push_back(std::move(b));
  }
  manifest += "}\nreturn AssetBundleManifest\n";

  std::string list;
  for (const Bundle& b : luaBundles)
    list += fmt::format("{} {} {} {}\n", b.name, b.md5, b.bytes.size(), b.count);
  for (const Bundle& b : assetBundles)
    list += fmt::format("{} {} {} {}\n", b.name, b.md5, b.bytes.size(), b.count);

  // The list covers asset bundles as well as Lua ones, so a changed asset alters both halves of
  // the version, while a changed script alters only the second.
  const std::string assetVersion = Md5Hex(manifest).substr(0, 8);
  const std::string luaVersion = Md5Hex(list).substr(0, 8);
  for (const Bundle& b : luaBundles)
    WriteFile(out / "LuaAssetBundle" / (b.name + "_" + b.md5), View(b.bytes));
  for (const Bundle& b : assetBundles) WriteFile(out / (b.name + "_" + b.md5), View(b.bytes));
  WriteFile(out / ("AssetBundle.lua_" + assetVersion + ".txt"), manifest);
  WriteFile(out / "LuaAssetBundle" / ("lua_md5_list.txt_" + luaVersion), list);
  const std::string version = assetVersion + "_" + luaVersion;
  // Last, so that the version is not announced before the files it leads to are in place.
  WriteFile(out / "version.txt", version);
  return {version, static_cast<int>(luaBundles.size()), static_cast<int>(assetBundles.size())};
}

}  // namespace Corvath::App

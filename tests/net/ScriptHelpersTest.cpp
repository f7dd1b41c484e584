// The scripts' file helpers and value cache.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "kesto/base/Shutdown.h"
#include "kesto/scene/frame/FrameLoop.h"
#include "kesto/web/WebRequest.h"
#include "net/RuntimeAssetHelper.h"
#include "net/UtilK3d.h"
#include "tolk/state/LuaState.h"

namespace {

namespace fs = std::filesystem;
using Corvath::RuntimeAssetHelper;
using Corvath::UtilK3d;

// Runs the file helpers on a scratch directory and the value cache across the life of a Lua state.
// The fixture makes the directory before a test and removes it afterwards, so the tests can lock
// folders and plant links inside it. The cache test needs no directory and uses an inner scope to
// end its state.
class FileHelpers : public testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running side by side apart; the removal below clears
    // what an earlier process with the same id left.
    dir = fs::temp_directory_path() / ("corvath-files-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override {
    // The error_code overloads keep the cleanup from throwing when the directory is already gone
    // or cannot be changed.
    std::error_code ec;
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(dir, ec);
  }
  fs::path dir;
};

TEST_F(FileHelpers, DeleteDirectoryRemovesEveryFileAndNeverFollowsLinks) {
  const fs::path tree = dir / "tree", outside = dir / "outside";
  fs::create_directories(tree / "sub");
  fs::create_directories(outside);
  std::ofstream(outside / "keep.txt") << "keep";
  std::ofstream(tree / "sub" / "ro.txt") << "read only";
  fs::permissions(tree / "sub" / "ro.txt", fs::perms::owner_read, fs::perm_options::replace);
  std::ofstream(tree / "plain.txt") << "plain";
  // Both links lead out of the tree. Deleting through either would take keep.txt with it, so the
  // links themselves must be removed and their targets left.
  fs::create_directory_symlink(outside, tree / "link-to-dir");
  fs::create_symlink(outside / "keep.txt", tree / "link-to-file");
  RuntimeAssetHelper::DeleteDirectory(tree.string());
  EXPECT_FALSE(fs::exists(tree));
  EXPECT_TRUE(fs::exists(outside / "keep.txt"));
  RuntimeAssetHelper::DeleteDirectory((dir / "missing").string());  // nothing to do
}

TEST_F(FileHelpers, AFailedWriteLeavesTheOldFile) {
  // A request that fails at once still has no body: false, and no file.
  auto empty = KestoEngine::WebRequest::Get("file:///nonexistent-corvath");
  EXPECT_FALSE(RuntimeAssetHelper::TryWriteWebRequestData((dir / "a" / "x").string(), empty.get()));
  EXPECT_FALSE(fs::exists(dir / "a" / "x"));
  EXPECT_FALSE(RuntimeAssetHelper::TryWriteWebRequestData((dir / "x").string(), nullptr));

  // A body that cannot be written where the file lives: the old file stays whole.
  const fs::path locked = dir / "locked";
  fs::create_directories(locked);
  std::ofstream(locked / "old.txt") << "old contents";
  std::ofstream(dir / "src.txt") << "new contents";
  auto request = KestoEngine::WebRequest::Get("file://" + (dir / "src.txt").string());
  request->SendWebRequest();
  // File URLs end within a few pumps of the transfer stack.
  for (int i = 0; i < 1000 && !request->IsDone(); ++i) {
    KestoEngine::FrameLoop::RunFrame(KestoEngine::FrameClock{i * 0.01, i * 0.01, i * 0.01, 0});
  }
  ASSERT_TRUE(request->IsDone());
  // Root ignores permission bits, so the write could not be made to fail and this part is left
  // out.
  if (::geteuid() != 0) {
    // The folder can be read and entered but takes no new entry. old.txt itself stays writable, so
    // overwriting it in place would succeed: the expected false holds only if the new contents
    // first go to another file beside it.
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec,
                    fs::perm_options::replace);
    EXPECT_FALSE(
        RuntimeAssetHelper::TryWriteWebRequestData((locked / "old.txt").string(), request.get()));
    // Needed for the next write too, which has to create "new" inside this folder.
    fs::permissions(locked, fs::perms::owner_all, fs::perm_options::replace);
    std::ifstream in(locked / "old.txt");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old contents");
  }
  // The parent folder does not exist yet and must be made by the helper. The request is the one
  // used above, so a failed write must leave its body usable.
  EXPECT_TRUE(RuntimeAssetHelper::TryWriteWebRequestData((locked / "new" / "n.txt").string(),
                                                         request.get()));
  std::ifstream in(locked / "new" / "n.txt");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "new contents");
  KestoEngine::Shutdown::Run();
}

TEST(ValueCache, PlainValuesOutliveAStateAndItsTablesDoNot) {
  {
    tolk::LuaState state;
    // Leaves two values on the stack: the table at -2 and the function at -1.
    state.DoString("return {}, function() end");
    UtilK3d::CacheData("table", tolk::ToVariant(state.L(), -2));
    UtilK3d::CacheData("function", tolk::ToVariant(state.L(), -1));
    lua_settop(state.L(), 0);
    UtilK3d::CacheData("n", tolk::Variant(3.5));
    // A second store under the same key replaces the first, hence 4.5 below.
    UtilK3d::CacheData("n", tolk::Variant(4.5));
    EXPECT_EQ(UtilK3d::GetCacheData("table").kind, tolk::Variant::Kind::LuaValue);
  }
  // The state has closed with the scope. Its values now read as nil, just like a key that was not
  // stored, while the plain number remains.
  EXPECT_TRUE(UtilK3d::GetCacheData("table").IsNil());
  EXPECT_TRUE(UtilK3d::GetCacheData("function").IsNil());
  EXPECT_TRUE(UtilK3d::GetCacheData("never").IsNil());
  EXPECT_EQ(UtilK3d::GetCacheData("n").number, 4.5);
  KestoEngine::Shutdown::Run();
}

}  // namespace

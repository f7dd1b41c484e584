// Attempts, pre-downloads and the bundle cache's writer.
#include "startup/WebGLLoadUtility.h"

#include "StartupFixture.h"
#include "kesto/assets/AssetBundle.h"
#include "net/UtilK3d.h"
#include "support/LogCapture.h"

namespace startup_test {
namespace {

using RazEngine::WebGL::BundleComplete;
using RazEngine::WebGL::WebGLLoadCache;
using RazEngine::WebGL::WebGLLoadUtility;

TEST_F(StartupTest, FailedTextRequestsRetryBackToBackThenReportTheLastBody) {
  // Pairs of tries asked for and requests expected: 8 sends eight, while 0 still sends one, just
  // as 1 does.
  for (auto [tries, expected] : {std::pair{8, 8}, std::pair{0, 1}, std::pair{1, 1}}) {
    // The path differs for each case, so the count below takes in this case's requests alone.
    const std::string path = fmt::format("/__fail/{}", tries);
    std::vector<std::pair<bool, std::string>> outcomes;
    WebGLLoadUtility::RequestGet(url + path, nullptr,
                                 WebGLLoadUtility::TextComplete([&](bool ok, std::string text) {
                                   outcomes.push_back({ok, text});
                                 }),
                                 tries, 15);
    ASSERT_TRUE(FramesUntil([&] { return !outcomes.empty(); }));
    // The extra frames give a surplus retry or a second completion time to show up before the
    // checks.
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(outcomes, (std::vector<std::pair<bool, std::string>>{{false, "fail body"}}));
    EXPECT_EQ(CountRequests(path), expected) << tries;
  }
  // A finished request must leave no progress listener behind, even after retries.
  EXPECT_FALSE(WebGLLoadUtility::HasProgressListener());
}

TEST_F(StartupTest, PreDownloadsServeEveryWaiterAndSurviveClear) {
  auto b = Bundle("ui", {{"a.txt", "a"}});
  const std::string target = url + "/ui_" + b.md5;
  std::vector<std::string> order;
  std::vector<bool> pre;
  // The pre-download starts first, so that the two downloads below find it under way and wait for
  // it.
  WebGLLoadUtility::PreDownloadAssetBundle(
      target, WebGLLoadUtility::PreDownloadComplete([&](bool ok) { pre.push_back(ok); }));
  AssetBundle* first = nullptr;
  for (const char* who : {"first", "second"})
    WebGLLoadUtility::DownloadAssetBundle(target, 0, 0, BundleComplete([&, who](AssetBundle* got) {
                                            // `who` is captured by value because the callbacks run
                                            // after the loop has moved on.
                                            order.push_back(who);
                                            if (!first) first = got;
                                            EXPECT_EQ(got, first);
                                          }));
  ASSERT_TRUE(FramesUntil([&] { return !pre.empty(); }));
  // The wait ended on `pre` alone, so this also checks that both waiters had been called by then,
  // in the order they asked.
  EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(pre, std::vector<bool>{true});
  ASSERT_NE(first, nullptr);
  // A finished pre-download is served at once, with the same bundle.
  WebGLLoadUtility::DownloadAssetBundle(target, 0, 0, BundleComplete([&](AssetBundle* got) {
                                          order.push_back("third");
                                          EXPECT_EQ(got, first);
                                        }));
  // No frame has run since the call, so a third entry proves that the callback ran inside
  // DownloadAssetBundle.
  EXPECT_EQ(order.size(), 3u);

  // One that ends after Clear: not counted, no callers, and its bundle does not stay loaded.
  auto other = Bundle("fx", {{"b.txt", "b"}});
  bool called = false;
  WebGLLoadUtility::PreDownloadAssetBundle(
      url + "/fx_" + other.md5,
      WebGLLoadUtility::PreDownloadComplete([&](bool) { called = true; }));
  // No frame runs between the start and Clear, so the download is still open when its record is
  // dropped.
  WebGLLoadUtility::Clear();
  // Every slot is free again at once, although the request itself has yet to end.
  EXPECT_EQ(WebGLLoadUtility::GetFreeDownloadingCount(), WebGLLoadUtility::MaxDownloadingCount);
  corvath_test::LogCapture log;
  // The callback is dropped, so the log line is the sign that the late download has ended.
  ASSERT_TRUE(FramesUntil([&] { return log.Count("Big Bug!!! PreDownloadAssetBundle") == 1; }));
  EXPECT_FALSE(called);
  // The late end must not give back a slot that Clear has already freed, which would take the
  // count below zero.
  EXPECT_EQ(WebGLLoadUtility::DownloadingCount(), 0);
  EXPECT_EQ(AssetBundle::FindBundle("fx"), nullptr);
  EXPECT_EQ(AssetBundle::FindBundle("ui"), nullptr);  // Clear unloaded the finished one
}

TEST_F(StartupTest, TheCacheWriterKeepsItsFrameBudget) {
  WebGLLoadCache::Initialize(url);
  // `sizes` are the files queued together, `perFrame` the completions expected from each Update in
  // turn.
  struct Case {
    std::vector<size_t> sizes;
    std::vector<size_t> perFrame;
  };
  // The first row stops at five files after 500,000 bytes, though the second writes 4,194,304
  // bytes in one frame, so the number of files is limited as well as the bytes. In the second row
  // the bytes run out first and the 1024-byte file waits. The last row shows that one huge file
  // takes a frame to itself.
  const Case cases[] = {{{100000, 100000, 100000, 100000, 100000, 100000}, {5, 1}},
                        {{2 << 20, 2 << 20, 1024}, {2, 1}},
                        {{10 << 20, 1024}, {1, 1}}};
  // The counter runs on across the cases, so no served name or cache path is used twice.
  int n = 0;
  for (const Case& c : cases) {
    std::vector<Ref<WebRequest>> done;
    for (size_t size : c.sizes) {
      const std::string name = fmt::format("blob{}", n++);
      WriteServed(name, std::string(size, 'x'));
      Ref<WebRequest> r = WebRequest::Get(url + "/" + name);
      r->SendWebRequest();
      done.push_back(r);
    }
    // Every download is complete before the first one is queued for writing, so that only the
    // writer's budget decides what finishes in a frame.
    ASSERT_TRUE(FramesUntil([&] {
      for (auto& r : done)
        if (!r->IsDone()) return false;
      return true;
    }));
    int completed = 0;
    for (auto& r : done)
      WebGLLoadCache::TryWriteCache(r->GetUrl(), r,
                                    BundleComplete([&](AssetBundle*) { ++completed; }));
    corvath_test::LogCapture log;
    // Update is called directly, not through Frame, so each pass is one turn of the writer.
    for (size_t expected : c.perFrame) {
      const int before = completed;
      WebGLLoadCache::Update();
      EXPECT_EQ(static_cast<size_t>(completed - before), expected);
    }
    // An empty queue here also keeps one case's files from using up the next case's budget.
    EXPECT_EQ(WebGLLoadCache::PendingWrites(), 0u);
    // The oversized file is still written: the buffer ends at exactly its 10,485,760 bytes, and
    // the log notes it once.
    if (c.sizes[0] == size_t{10} << 20) {
      EXPECT_EQ(WebGLLoadCache::WriteBufferSize(), size_t{10} << 20);
      EXPECT_EQ(log.Count("file over big"), 1);
    }
  }
}

TEST_F(StartupTest, PackagedCopiesServeListedBundles) {
  auto b = Bundle("ui", {{"a.txt", "a"}});
  // The same relative key names the file under the streaming folder and its line in the list.
  const std::string key = "AssetBundle/ui_" + b.md5;
  fs::create_directories(base / "streaming" / "AssetBundle");
  std::ofstream(base / "streaming" / key, std::ios::binary) << b.bytes;
  std::ofstream(base / "streaming" / "file_list.txt") << "other\r\n" << key << "\n";
  WebGLLoadCache::Initialize(url);
  AssetBundle* got = nullptr;
  EXPECT_TRUE(WebGLLoadCache::TryReadCacheAsync(url + "/ui_" + b.md5,
                                                BundleComplete([&](AssetBundle* a) { got = a; })));
  // Checked without running a frame: the packaged copy is delivered inside the call, despite the
  // Async in its name.
  EXPECT_NE(got, nullptr);
  // A CR kept at a line's end matches nothing.
  EXPECT_FALSE(WebGLLoadCache::TryReadCacheAsync(url + "/other", BundleComplete(nullptr)));
  // Foreign URLs and climbing names have no local path.
  EXPECT_EQ(WebGLLoadCache::ConvertUrlToCachePath("http://elsewhere/ui_1"), "");
  // The first ".." undoes "a" and the second would leave the root, so no path is given.
  EXPECT_EQ(WebGLLoadCache::ConvertUrlToCachePath(url + "/a/../../x"), "");
  EXPECT_EQ(WebGLLoadCache::ConvertUrlToCachePath(url + "/a/b"), data.string() + "/a/b");
}

}  // namespace
}  // namespace startup_test

namespace startup_test {
namespace {

TEST_F(StartupTest, ScriptRequestsReportTheBodyOrTheError) {
  WriteServed("hello.txt", "hello");
  std::vector<std::pair<bool, std::string>> got;
  auto record = Corvath::UtilK3d::Complete([&](bool ok, std::string text) {
    got.push_back({ok, text});
  });
  // The second request waits for the first reply, which fixes the order of the entries in `got`.
  Corvath::UtilK3d::RequestGet(url + "/hello.txt", record);
  ASSERT_TRUE(FramesUntil([&] { return got.size() == 1; }));
  Corvath::UtilK3d::RequestGet(url + "/__fail/x", record, 5);
  ASSERT_TRUE(FramesUntil([&] { return got.size() == 2; }));
  EXPECT_EQ(got[0], (std::pair<bool, std::string>{true, "hello"}));
  EXPECT_FALSE(got[1].first);
  EXPECT_NE(got[1].second, "");
  EXPECT_NE(got[1].second, "fail body");  // the engine's error text, not the page
  Corvath::UtilK3d::RequestPost(url + "/report", "a b&c");
  // RequestPost is given no callback, so the test polls what the server recorded. The space and
  // the ampersand must arrive escaped.
  ASSERT_TRUE(
      FramesUntil([&] { return Fetch("/__reports").find("a%20b%26c") != std::string::npos; }));
}

}  // namespace
}  // namespace startup_test

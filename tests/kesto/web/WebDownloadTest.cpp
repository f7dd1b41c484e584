/*
 * Tests downloads that start on creation and are advanced by frames until they are done. Most
 * tests ask the local server for a page, wait, and then read the result through the getters. The
 * bundle tests write a real bundle into the served folder first, so the body passes through the
 * same loading as shipped content. The cache test also counts the files kept on disk after each
 * load.
 */
#include <filesystem>
#include <fstream>

#include "WebTestSupport.h"
#include "kesto/assets/AssetBundle.h"
#include "kesto/assets/BundleWriter.h"
#include "kesto/assets/Crc32.h"
#include "kesto/scene/Application.h"
#include "kesto/web/WebDownload.h"

namespace web_test {
namespace {

class WebDownloadTest : public WebTest {
 protected:
  // Runs frames until the download is done and returns what RunUntil reports; callers assert on it
  // before they read results.
  bool Wait(const Ref<WebDownload>& download) {
    return RunUntil([&] { return download->IsDone(); });
  }
};

TEST_F(WebDownloadTest, StartsWhenMadeAndReadsAsProperties) {
  Ref<WebDownload> download = WebDownload::Create(Url("/text"));
  EXPECT_FALSE(download->IsDone());
  EXPECT_TRUE(download->KeepWaiting());
  ASSERT_TRUE(Wait(download));
  EXPECT_FALSE(download->KeepWaiting());
  EXPECT_EQ(download->GetText(), "hello, web");
  EXPECT_EQ(download->GetBytesDownloaded(), 10u);
  EXPECT_EQ(download->GetProgress(), 1.0f);
  // Nothing was sent, yet a finished download reports its upload as complete too.
  EXPECT_EQ(download->GetUploadProgress(), 1.0f);
  EXPECT_EQ(download->GetError(), "");
  EXPECT_EQ(download->GetResponseHeaders().at("content-type"), "text/plain");
  EXPECT_EQ(download->GetAssetBundle(), nullptr);  // not a bundle

  Ref<WebDownload> missing = WebDownload::Create(Url("/missing"));
  ASSERT_TRUE(Wait(missing));
  EXPECT_NE(missing->GetError().find("404"), std::string::npos);
  // An HTTP error still leaves the body readable.
  EXPECT_EQ(missing->GetText(), "nothing here");
}

TEST_F(WebDownloadTest, PostsAFormOrBytesWithHeaders) {
  WebForm form;
  form.AddField("name", "a b");
  form.AddField("n", 7);
  Ref<WebDownload> posted = WebDownload::Create(Url("/echo"), &form);
  ASSERT_TRUE(Wait(posted));
  // The form writes a space as %20, not as a plus sign.
  EXPECT_EQ(posted->GetText(), "name=a%20b&n=7");
  EXPECT_EQ(posted->GetResponseHeaders().at("x-request-type"), "application/x-www-form-urlencoded");

  Ref<WebDownload> raw = WebDownload::Create(Url("/echo"), std::vector<uint8_t>{'{', '}'},
                                             {{"Content-Type", "application/json"}});
  ASSERT_TRUE(Wait(raw));
  EXPECT_EQ(raw->GetText(), "{}");
  EXPECT_EQ(raw->GetResponseHeaders().at("x-request-type"), "application/json");

  Ref<WebDownload> untyped = WebDownload::Create(Url("/echo"), std::vector<uint8_t>{'x'});
  ASSERT_TRUE(Wait(untyped));
  // The echo page answers with an empty value when a request has no content type, so this shows
  // that none is added for raw bytes.
  EXPECT_EQ(untyped->GetResponseHeaders().at("x-request-type"), "");
}

// Asking before the end gives null without spoiling the later call, and asking twice gives the
// same bundle, not a second one.
TEST_F(WebDownloadTest, TheBodyLoadsAsABundleOnce) {
  BundleWriter writer("fetched");
  writer.Add("a.txt", std::string_view("a"));
  const std::vector<uint8_t> bytes = writer.Finish();
  Folder().Write("fetched.bundle", std::string(bytes.begin(), bytes.end()));
  Ref<WebDownload> download = WebDownload::Create(Url("/files/fetched.bundle"));
  EXPECT_EQ(download->GetAssetBundle(), nullptr);  // still running
  ASSERT_TRUE(Wait(download));
  AssetBundle* bundle = download->GetAssetBundle();
  ASSERT_NE(bundle, nullptr);
  EXPECT_EQ(download->GetAssetBundle(), bundle);
  EXPECT_TRUE(bundle->Contains("a.txt"));
  bundle->Unload(true);
}

// The steps build on each other, each starting from the cache the last one left: refused, kept,
// read back, damaged, fetched again, replaced.
TEST_F(WebDownloadTest, LoadFromCacheOrDownloadKeepsOneCopyPerVersion) {
  namespace fs = std::filesystem;
  // The cache lies inside the test's temporary folder, so it starts empty and is removed with it.
  const fs::path data = fs::path(Folder().Path()) / "persistent";
  Application::SetPaths("", "", data.string());
  BundleWriter writer("versioned");
  writer.Add("a.txt", std::string_view("a"));
  const std::vector<uint8_t> bytes = writer.Finish();
  const fs::path served =
      Folder().Write("versioned.bundle", std::string(bytes.begin(), bytes.end()));
  const std::string url = Url("/files/versioned.bundle");
  auto load = [&](std::string_view version, uint32_t crc = 0) {
    Ref<WebDownload> d = WebDownload::LoadFromCacheOrDownload(url, version, crc);
    EXPECT_TRUE(Wait(d));
    return d;
  };
  // Lists the files in the cache folder. Iterating over a folder that does not exist throws, so
  // call it only once a load has made the folder.
  auto kept = [&] {
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(data / "WebCache")) files.push_back(e.path());
    return files;
  };

  // A wrong checksum loads nothing and keeps nothing.
  EXPECT_EQ(load("1", Crc32(bytes) + 1)->GetAssetBundle(), nullptr);
  // The folder may not exist yet after a refused load, so that is checked before kept is called.
  EXPECT_FALSE(fs::exists(data / "WebCache") && !kept().empty());

  Ref<WebDownload> first = load("1", Crc32(bytes));
  ASSERT_NE(first->GetAssetBundle(), nullptr);
  first->GetAssetBundle()->Unload(true);
  ASSERT_EQ(kept().size(), 1u);

  // The same version reads the kept copy, even with the server's file gone.
  fs::remove(served);
  Ref<WebDownload> again = load("1");
  // The file address tells a cached copy apart from a download.
  EXPECT_TRUE(again->GetUrl().starts_with("file://"));
  ASSERT_NE(again->GetAssetBundle(), nullptr);
  again->GetAssetBundle()->Unload(true);

  // A kept copy that no longer loads is dropped, so the next call downloads again.
  std::ofstream(kept().front(), std::ios::binary | std::ios::trunc) << "cut";
  // This load still fails, as it reads the damaged copy; it does not fall back to the server,
  // whose file is gone at this point.
  EXPECT_EQ(load("1")->GetAssetBundle(), nullptr);
  EXPECT_TRUE(kept().empty());

  // A new version downloads, and the older copy goes.
  Folder().Write("versioned.bundle", std::string(bytes.begin(), bytes.end()));
  // Version 1 has to be downloaded anew, since its damaged copy was dropped, and its path is noted
  // for the comparison below.
  load("1")->GetAssetBundle()->Unload(true);
  const fs::path v1 = kept().front();
  Ref<WebDownload> second = load("0123456789abcdef0123456789abcdef");
  EXPECT_FALSE(second->GetUrl().starts_with("file://"));
  ASSERT_NE(second->GetAssetBundle(), nullptr);
  second->GetAssetBundle()->Unload(true);
  ASSERT_EQ(kept().size(), 1u);
  // One file is left under another path, so the new version took the old one's place and did not
  // overwrite it by name.
  EXPECT_NE(kept().front(), v1);
  // The paths are set through a static function and would otherwise still point into this test's
  // folder afterwards.
  Application::SetPaths("", "", "");
}

TEST_F(WebDownloadTest, DisposeStopsARunningDownload) {
  Ref<WebDownload> download = WebDownload::Create(Url("/stall"));
  // One frame lets the request get under way, so Dispose meets a running download; the page gives
  // no answer that could end it first.
  Frame();
  download->Dispose();
  ASSERT_TRUE(Wait(download));
  EXPECT_EQ(download->GetError(), "Request aborted");
}

// The round trip covers separators, a space, a slash, a two-byte UTF-8 letter and a lone percent
// sign. Then decoding alone: %41 and %6a become A and j in either case of hex digit, while escapes
// that are cut short or not hex stay as written.
TEST(WebUrlEscapeTest, UnescapeUndoesEscapeAndLeavesBrokenEscapes) {
  const std::string text = "k=v&w x/\xc3\xa9%";
  EXPECT_EQ(WebDownload::UnEscapeURL(WebDownload::EscapeURL(text)), text);
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {{"a+b", "a b"}, {"%41%6a", "Aj"}, {"%4", "%4"}, {"%zz1", "%zz1"}, {"50%", "50%"}};
  for (const auto& c : cases) EXPECT_EQ(WebDownload::UnEscapeURL(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace web_test

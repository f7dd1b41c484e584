/*
 * Runs web requests against a local server and checks the result, status code, body, error text
 * and progress they leave behind. Many tests go through Fetch, which sends a GET and runs frames
 * until it is done; those about timing, progress or aborting send for themselves and step the
 * frames. The bundle tests build one bundle per suite, write it into the folder the server was
 * started on, and compare the download with the bytes kept in memory. Form escaping is also
 * checked directly, without a request.
 */
#include <vector>

#include "WebTestSupport.h"
#include "kesto/assets/AssetBundle.h"
#include "kesto/assets/BundleWriter.h"
#include "kesto/assets/Crc32.h"
#include "kesto/web/FormEscape.h"
#include "support/LogCapture.h"

namespace web_test {
namespace {

using R = WebRequestResult;

TEST_F(WebTest, GetGivesTextBytesCodeAndHeaders) {
  Ref<WebRequest> text = Fetch(Url("/text"));
  EXPECT_EQ(text->GetResult(), R::Success);
  EXPECT_EQ(text->GetResponseCode(), 200);
  EXPECT_EQ(text->GetText(), "hello, web");
  EXPECT_EQ(text->GetError(), "");
  EXPECT_EQ(text->GetResponseHeader("Content-Type"), "text/plain");

  Ref<WebRequest> bytes = Fetch(Url("/bytes"));
  std::vector<uint8_t> expected;
  // Four rounds of the 256 byte values make the 1024 bytes expected, so zero bytes and bytes above
  // 127 must come through unchanged.
  for (int round = 0; round < 4; ++round)
    for (int b = 0; b < 256; ++b) expected.push_back(static_cast<uint8_t>(b));
  EXPECT_EQ(std::vector<uint8_t>(bytes->GetData().begin(), bytes->GetData().end()), expected);
  EXPECT_EQ(bytes->GetDownloadedBytes(), 1024u);
  EXPECT_EQ(bytes->GetDownloadProgress(), 1.0f);
}

TEST_F(WebTest, AnErrorStatusKeepsTheBodyAndTheCode) {
  Ref<WebRequest> request = Fetch(Url("/missing"));
  // The server did answer, so a 404 is a ProtocolError and not a ConnectionError, and the code and
  // body stay readable. The error text is only searched for the code, which leaves its wording
  // free.
  EXPECT_EQ(request->GetResult(), R::ProtocolError);
  EXPECT_EQ(request->GetResponseCode(), 404);
  EXPECT_EQ(request->GetText(), "nothing here");
  EXPECT_NE(request->GetError().find("404"), std::string::npos) << request->GetError();
}

TEST_F(WebTest, ARefusedConnectionFails) {
  // Nothing listens on port 1.
  Ref<WebRequest> request = Fetch("http://127.0.0.1:1/text");
  EXPECT_EQ(request->GetResult(), R::ConnectionError);
  // No reply came, so the code stays 0 rather than any HTTP status.
  EXPECT_EQ(request->GetResponseCode(), 0);
  EXPECT_FALSE(request->GetError().empty());
}

TEST_F(WebTest, SendingCompletesInALaterFrameOnce) {
  const std::string path = Folder().Write("later.txt", "local");
  Ref<WebRequest> request = WebRequest::Get("file://" + path);
  Ref<WebRequestAsyncOperation> operation = request->SendWebRequest();
  int calls = 0;
  // The listener is added after the send. That is early enough only because completion waits for a
  // later frame, even for a local file that could be read at once.
  operation->OnCompleted([&](AsyncOperation* done) {
    ++calls;
    EXPECT_EQ(done, operation.get());
    EXPECT_TRUE(request->IsDone());
  });
  EXPECT_FALSE(operation->IsDone());
  EXPECT_EQ(operation->GetWebRequest(), request.get());
  EXPECT_TRUE(RunUntil([&] { return operation->IsDone(); }));
  // RunUntil tests its condition before it runs a frame, so a count of at least one shows the
  // operation was not done already.
  EXPECT_GE(frames_, 1);
  // Extra frames after completion would bring out a second call of the listener.
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(request->GetText(), "local");
  // A request can be sent once; a finished one throws instead of starting again.
  EXPECT_THROW(request->SendWebRequest(), InvalidOperationException);
}

TEST_F(WebTest, RequestsSentFromACompletionRunToo) {
  Ref<WebRequest> second;
  Ref<WebRequest> first = WebRequest::Get(Url("/text"));
  first->SendWebRequest()->OnCompleted([&](AsyncOperation*) {
    second = WebRequest::Get(Url("/bytes"));
    second->SendWebRequest();
  });
  // second stays null until the first request's completion runs, so it is tested before it is
  // used.
  EXPECT_TRUE(RunUntil([&] { return second && second->IsDone(); }));
  EXPECT_EQ(second->GetResult(), R::Success);
  EXPECT_EQ(second->GetDownloadedBytes(), 1024u);
}

TEST_F(WebTest, AStalledReplyTimesOutWhileFramesKeepRunning) {
  Ref<WebRequest> request = WebRequest::Get(Url("/stall"));
  request->SetTimeout(1);
  request->SendWebRequest();
  EXPECT_TRUE(RunUntilDone(request));
  // A timeout shares its result with other connection failures; the error text is what tells them
  // apart.
  EXPECT_EQ(request->GetResult(), R::ConnectionError);
  EXPECT_EQ(request->GetError(), "Request timeout");
  // The wait spanned many frames, and none of them waited for the network.
  EXPECT_GT(frames_, 10);
  // A frame that blocked on the stalled reply would show up here, as the longest frame in seconds.
  EXPECT_LT(longestFrame_.count(), 0.25);
}

TEST_F(WebTest, ProgressFollowsTheBodyAsItArrives) {
  Ref<WebRequest> request = WebRequest::Get(Url("/half"));
  Ref<WebRequestAsyncOperation> operation = request->SendWebRequest();
  // The server holds back the second half until /release is fetched. This is an assertion because
  // the numbers below mean nothing before the first half is in.
  ASSERT_TRUE(RunUntil([&] { return request->GetDownloadedBytes() >= 65536; }));
  Frame();
  EXPECT_FALSE(request->IsDone());
  EXPECT_EQ(request->GetDownloadedBytes(), 65536u);
  // 65536 of 131072 bytes have arrived, which gives 0.5 on the request and on its operation alike.
  EXPECT_FLOAT_EQ(request->GetDownloadProgress(), 0.5f);
  EXPECT_FLOAT_EQ(operation->Progress(), 0.5f);

  // This second request runs its frames while the first is still open, so both must make progress
  // side by side.
  Ref<WebRequest> release = Fetch(Url("/release"));
  EXPECT_EQ(release->GetText(), "released");
  EXPECT_TRUE(RunUntilDone(request));
  EXPECT_EQ(request->GetResult(), R::Success);
  EXPECT_EQ(request->GetDownloadedBytes(), 131072u);
  EXPECT_EQ(request->GetDownloadProgress(), 1.0f);
}

TEST_F(WebTest, AbortEndsARunningRequestInALaterFrame) {
  Ref<WebRequest> request = WebRequest::Get(Url("/stall"));
  request->SendWebRequest();
  Frame();
  request->Abort();
  // Abort does not finish the request on the spot; the done state and the error appear in a later
  // frame, as with any other ending.
  EXPECT_FALSE(request->IsDone());
  EXPECT_TRUE(RunUntilDone(request));
  EXPECT_EQ(request->GetResult(), R::ConnectionError);
  EXPECT_EQ(request->GetError(), "Request aborted");
  request->Abort();  // no longer running: nothing happens
  // Dispose leaves the outcome readable, and an aborted request still counts as sent, so sending
  // it again throws.
  request->Dispose();
  EXPECT_EQ(request->GetError(), "Request aborted");
  EXPECT_THROW(request->SendWebRequest(), InvalidOperationException);
}

TEST_F(WebTest, ShutdownDropsRunningRequests) {
  Ref<WebRequest> request = WebRequest::Get(Url("/stall"));
  Ref<WebRequestAsyncOperation> operation = request->SendWebRequest();
  Frame();
  Shutdown::Run();
  Frame();
  // The operation held here is dropped, not completed: neither the shutdown nor the frame after it
  // marks it done.
  EXPECT_FALSE(operation->IsDone());
  // The stack starts again after a shutdown.
  Ref<WebRequest> again = Fetch(Url("/text"));
  EXPECT_EQ(again->GetResult(), R::Success);
}

// Works on bytes, not characters: letters, digits and -_.~*() stay, and the other bytes tried here
// become a percent sign with two lower-case hex digits. A space gives %20, not a plus sign, and
// the two UTF-8 bytes c3 a9 give %c3%a9.
TEST(FormEscapeTest, EscapesSpaceControlHighAndReservedBytes) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"a b&c", "a%20b%26c"},
      {"x\ty\n", "x%09y%0a"},
      {"\xc3\xa9\x7f", "%c3%a9%7f"},
      {"@&;:<>=?\"'/\\!#%+$,{}|^[]`",
       "%40%26%3b%3a%3c%3e%3d%3f%22%27%2f%5c%21%23%25%2b%24%2c%7b%7d%7c%5e%5b%5d%60"},
      {"AZaz09-_.~*()", "AZaz09-_.~*()"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(KestoEngine::EscapeFormText(c.in), c.out) << c.in;
}

TEST_F(WebTest, AFormPostSendsTheEscapedTextAsFormData) {
  Ref<WebRequest> request = WebRequest::Post(Url("/echo"), "id\t7 ok&\xe4\xb8\xad");
  EXPECT_EQ(request->GetMethod(), "POST");
  request->SendWebRequest();
  ASSERT_TRUE(RunUntilDone(request));
  EXPECT_EQ(request->GetResult(), R::Success);
  // The tab becomes %09 and the 7 after it stays, hence %097. The last character is three bytes in
  // UTF-8 and gives three escapes.
  EXPECT_EQ(request->GetText(), "id%097%20ok%26%e4%b8%ad");
  EXPECT_EQ(request->GetResponseHeader("x-request-type"), "application/x-www-form-urlencoded");
}

TEST_F(WebTest, RedirectsStayWithinHttp) {
  Ref<WebRequest> followed = Fetch(Url("/redirect?to=") + Url("/text"));
  EXPECT_EQ(followed->GetResult(), R::Success);
  EXPECT_EQ(followed->GetText(), "hello, web");
  // GetUrl gives the address the request ended at, not the one it was made with.
  EXPECT_EQ(followed->GetUrl(), Url("/text"));

  // A file URL may be asked for directly but not reached through a redirect. The file exists, so a
  // redirect that was followed would show its text in the body.
  const std::string secret = Folder().Write("secret.txt", "not for the server");
  Ref<WebRequest> toFile = Fetch(Url("/redirect?to=file://") + secret);
  EXPECT_EQ(toFile->GetResult(), R::ConnectionError);
  EXPECT_EQ(toFile->GetError(), "Redirect to a file URL refused");
  // The refused redirect is itself the last response, so its code and body remain although the
  // result is a failure.
  EXPECT_EQ(toFile->GetResponseCode(), 302);
  EXPECT_EQ(toFile->GetText(), "moved");
}

TEST_F(WebTest, AFormPostRedirectedWith302GoesOnAsAGet) {
  Ref<WebRequest> request = WebRequest::Post(Url("/redirect?to=") + Url("/text"), "a=b");
  request->SendWebRequest();
  ASSERT_TRUE(RunUntilDone(request));
  // The method is the one the request ended with: the 302 turned the POST into a GET.
  EXPECT_EQ(request->GetMethod(), "GET");
  EXPECT_EQ(request->GetText(), "hello, web");
}

TEST_F(WebTest, FileUrlsReadLocalFiles) {
  // The length is given because the zero byte would otherwise end the string after "ab".
  const std::string path = Folder().Write("local.bin", std::string("ab\0cd", 5));
  Ref<WebRequest> found = Fetch("file://" + path);
  EXPECT_EQ(found->GetResult(), R::Success);
  EXPECT_EQ(found->GetDownloadedBytes(), 5u);
  EXPECT_EQ(found->GetText(), std::string("ab\0cd", 5));

  Ref<WebRequest> missing = Fetch("file://" + Folder().Path() + "/no-such-file");
  EXPECT_EQ(missing->GetResult(), R::ConnectionError);
  EXPECT_FALSE(missing->GetError().empty());
  EXPECT_TRUE(missing->GetText().empty());
}

TEST_F(WebTest, OtherSchemesAreNotSupported) {
  Ref<WebRequest> request = Fetch("ftp://127.0.0.1/file");
  EXPECT_EQ(request->GetResult(), R::ConnectionError);
}

class BundleDownloadTest : public WebTest {
 protected:
  // Hides the base function of the same name, so it has to call it: Folder() needs the folder that
  // is made there.
  static void SetUpTestSuite() {
    WebTest::SetUpTestSuite();
    BundleWriter writer("downloaded");
    writer.Add("data/readme.txt", std::string_view("inside"));
    bundle_ = writer.Finish();
    Folder().Write("downloaded.bundle", std::string(bundle_.begin(), bundle_.end()));
  }
  // Hands the request back after running it to its end, so callers can read the result and the
  // handler at once.
  Ref<WebRequest> Download(const std::string& path, uint32_t crc) {
    Ref<WebRequest> request = WebRequest::GetAssetBundle(Url(path), crc);
    request->SendWebRequest();
    EXPECT_TRUE(RunUntilDone(request));
    return request;
  }
  static DownloadHandlerAssetBundle* Handler(const Ref<WebRequest>& request) {
    return As<DownloadHandlerAssetBundle>(request->GetDownloadHandler());
  }
  static inline std::vector<uint8_t> bundle_;
};

TEST_F(BundleDownloadTest, TheRightCrcGivesTheBundle) {
  // A crc of 0 asks for no check, so both passes must give the bundle.
  for (uint32_t crc : {Crc32(bundle_), 0u}) {
    Ref<WebRequest> request = Download("/files/downloaded.bundle", crc);
    EXPECT_EQ(request->GetResult(), R::Success);
    AssetBundle* bundle = Handler(request)->GetAssetBundle();
    ASSERT_NE(bundle, nullptr);
    EXPECT_EQ(bundle->GetAllAssetNames(), std::vector<std::string>{"data/readme.txt"});
    EXPECT_EQ(request->GetDownloadedBytes(), bundle_.size());
    // Unloaded here because the next pass loads the same bundle again.
    bundle->Unload(true);
  }
}

TEST_F(BundleDownloadTest, AWrongCrcOrAFailedTransferGivesNoBundle) {
  corvath_test::LogCapture log;
  // Flipping the lowest bit gives a value sure to differ from the right one. The transfer itself
  // succeeds, so the failure is one of data processing.
  Ref<WebRequest> wrong = Download("/files/downloaded.bundle", Crc32(bundle_) ^ 1u);
  EXPECT_EQ(wrong->GetResult(), R::DataProcessingError);
  EXPECT_FALSE(wrong->GetError().empty());
  EXPECT_EQ(Handler(wrong)->GetAssetBundle(), nullptr);
  EXPECT_EQ(log.Lines().size(), 1u);
  EXPECT_TRUE(AssetBundle::GetAllLoadedAssetBundles().empty());

  log.Clear();
  Ref<WebRequest> missing = Download("/missing", 0);
  EXPECT_EQ(missing->GetResult(), R::ProtocolError);
  EXPECT_EQ(Handler(missing)->GetAssetBundle(), nullptr);
  // A failed transfer shows in the result alone; only the refused bundle above wrote a log line.
  EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
}  // namespace web_test

/*
 * Checks what web requests accept over TLS: which certificates, which host names and which
 * redirects. The suite makes a fresh certificate with the openssl command and starts one TLS
 * server with it, shared by its tests. A test that wants the certificate accepted calls Trust
 * before it fetches; the first test leaves that out and expects a failure.
 */
#include <cstdlib>

#include "WebTestSupport.h"

namespace web_test {
namespace {

using R = WebRequestResult;

// A TLS server whose self-signed certificate names 127.0.0.1 only, next to the plain one.
class TlsTest : public WebTest {
 protected:
  // This hides the base's static function of the same name, so the base has to be called by hand,
  // and first, since the TLS server works in the base's folder.
  static void SetUpTestSuite() {
    WebTest::SetUpTestSuite();
    certFolder_ = std::make_unique<TempFolder>();
    cert_ = certFolder_->Path() + "/cert.pem";
    const std::string key = certFolder_->Path() + "/key.pem";
    const std::string command =
        "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=127.0.0.1 "
        "-addext subjectAltName=IP:127.0.0.1 -keyout " +
        key + " -out " + cert_ + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    tls_ = std::make_unique<LocalServer>(Folder().Path(), cert_, key);
  }
  // Undoes the setup in reverse: the server stops before its certificate files and the base's
  // folder go.
  static void TearDownTestSuite() {
    tls_.reset();
    certFolder_.reset();
    WebTest::TearDownTestSuite();
  }
  void Trust() { WebRequest::SetTrustedCertificates(cert_); }
  static std::string Secure(const std::string& path) { return tls_->Url(path); }

  static inline std::unique_ptr<TempFolder> certFolder_;
  static inline std::unique_ptr<LocalServer> tls_;
  static inline std::string cert_;
};

TEST_F(TlsTest, AnUntrustedCertificateFails) {
  Ref<WebRequest> request = Fetch(Secure("/text"));
  EXPECT_EQ(request->GetResult(), R::ConnectionError);
  EXPECT_EQ(request->GetResponseCode(), 0);
  // The error has to name the cause, so that a server that is merely unreachable does not pass.
  EXPECT_NE(request->GetError().find("certificate"), std::string::npos) << request->GetError();
  EXPECT_TRUE(request->GetText().empty());
}

TEST_F(TlsTest, ATrustedCertificateWorksForTheHostItNames) {
  Trust();
  Ref<WebRequest> request = Fetch(Secure("/text"));
  EXPECT_EQ(request->GetResult(), R::Success) << request->GetError();
  EXPECT_EQ(request->GetText(), "hello, web");

  // The same server under a name its certificate does not give.
  Ref<WebRequest> wrongName = Fetch("https://localhost:" + std::to_string(tls_->Port()) + "/text");
  EXPECT_EQ(wrongName->GetResult(), R::ConnectionError);
  EXPECT_NE(wrongName->GetError().find("localhost"), std::string::npos) << wrongName->GetError();
  EXPECT_TRUE(wrongName->GetText().empty());
}

// Of the three redirects, only the step from https down to http fails; https to https and http up
// to https are followed.
TEST_F(TlsTest, ARedirectFromHttpsToHttpIsRefused) {
  Trust();
  Ref<WebRequest> down = Fetch(Secure("/redirect?to=") + Url("/text"));
  EXPECT_EQ(down->GetResult(), R::ConnectionError);
  EXPECT_EQ(down->GetError(), "Redirect from https to http refused");
  // The refused request keeps the redirect's own code and the address first asked for, so the
  // caller can see where it stopped.
  EXPECT_EQ(down->GetResponseCode(), 302);
  EXPECT_EQ(down->GetUrl(), Secure("/redirect?to=") + Url("/text"));

  Ref<WebRequest> secure = Fetch(Secure("/redirect?to=") + Secure("/text"));
  EXPECT_EQ(secure->GetResult(), R::Success) << secure->GetError();
  EXPECT_EQ(secure->GetText(), "hello, web");

  Ref<WebRequest> up = Fetch(Url("/redirect?to=") + Secure("/text"));
  EXPECT_EQ(up->GetResult(), R::Success) << up->GetError();
}

}  // namespace
}  // namespace web_test

// A small HTTP (or HTTPS) server on 127.0.0.1 for web request tests, run as a child process
// that lives as long as the object. Its pages:
//   /text              "hello, web"
//   /bytes             the bytes 0..255, four times
//   /missing           404 with the body "nothing here"
//   /stall             never answers
//   /half              announces 2 * 65536 bytes, sends half, and the rest after /release
//   /release           lets /half finish
//   /echo (POST)       the request body; header x-request-type is the request's content type
//   /redirect?to=URL   302 to URL (GET and POST)
//   /files/NAME        the file NAME of the served folder
#pragma once

#include <sys/types.h>
#include <string>

namespace web_test {

class LocalServer {
 public:
  // With a certificate and key (PEM files) the server speaks TLS.
  explicit LocalServer(const std::string& folder, const std::string& cert = {},
                       const std::string& key = {});
  ~LocalServer();
  LocalServer(const LocalServer&) = delete;
  LocalServer& operator=(const LocalServer&) = delete;

  int Port() const { return port_; }
  // "http://127.0.0.1:PORT" + path (https with TLS).
  std::string Url(const std::string& path) const;

 private:
  pid_t pid_ = -1;
  int parentEnd_ = -1;  // the server's stdin; the server ends when it closes
  int port_ = 0;
  bool tls_ = false;
};

// A fresh folder under the system's temporary folder; removed with the object.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  const std::string& Path() const { return path_; }
  std::string Write(const std::string& name, const std::string& content) const;

 private:
  std::string path_;
};

}  // namespace web_test

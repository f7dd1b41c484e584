/*
 * Runs a Python web server as a child process and ties its life to an object. The constructor
 * writes the script into the served folder, spawns the interpreter with pipes on its stdin and
 * stdout, and blocks until the child reports its port. The stdin pipe stays open as a sign of
 * life: its closing, even through a crash of the test process, makes the server exit. Temporary
 * folders for the served files and certificates are made and removed here too.
 */
#include "LocalServer.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

extern char** environ;

namespace web_test {

namespace {

// Port 0 lets the system choose a free port, which the script prints as its first and only line.
// Each request gets its own thread, so /release can be answered while /half or /stall is held. The
// release event is never cleared: after one /release, later /half requests to the same server no
// longer pause. TLS is turned on by the count of arguments, as the certificate and key follow the
// folder.
constexpr const char* kScript = R"PY(
import http.server, os, socketserver, ssl, sys, threading, urllib.parse

folder = sys.argv[1]
release = threading.Event()

# The test holds the other end of stdin: when it ends, however it ends, so does the server.
def watch_parent():
    sys.stdin.buffer.read()
    os._exit(0)

threading.Thread(target=watch_parent, daemon=True).start()

class Handler(http.server.BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def reply(self, code, body, headers=()):
        self.send_response(code)
        self.send_header("Content-Length", str(len(body)))
        for name, value in headers:
            self.send_header(name, value)
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        url = urllib.parse.urlparse(self.path)
        if url.path == "/text":
            self.reply(200, b"hello, web", [("Content-Type", "text/plain")])
        elif url.path == "/bytes":
            self.reply(200, bytes(range(256)) * 4)
        elif url.path == "/missing":
            self.reply(404, b"nothing here")
        elif url.path == "/stall":
            threading.Event().wait(120)
        elif url.path == "/half":
            self.send_response(200)
            self.send_header("Content-Length", str(2 * 65536))
            self.end_headers()
            self.wfile.write(b"a" * 65536)
            self.wfile.flush()
            release.wait(60)
            self.wfile.write(b"b" * 65536)
        elif url.path == "/release":
            release.set()
            self.reply(200, b"released")
        elif url.path == "/redirect":
            target = urllib.parse.parse_qs(url.query)["to"][0]
            self.reply(302, b"moved", [("Location", target)])
        elif url.path.startswith("/files/"):
            name = os.path.basename(url.path)
            with open(os.path.join(folder, name), "rb") as f:
                self.reply(200, f.read())
        else:
            self.reply(500, b"unknown page")

    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0"))
        body = self.rfile.read(length)
        if self.path.startswith("/redirect"):
            return self.do_GET()
        self.reply(200, body, [("X-Request-Type", self.headers.get("Content-Type", ""))])

class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True

server = Server(("127.0.0.1", 0), Handler)
if len(sys.argv) > 3:
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(sys.argv[2], sys.argv[3])
    server.socket = context.wrap_socket(server.socket, server_side=True)
print(server.server_address[1], flush=True)
server.serve_forever()
)PY";

}  // namespace

// A non-empty cert alone selects TLS; the key is then passed along with it.
LocalServer::LocalServer(const std::string& folder, const std::string& cert, const std::string& key)
    : tls_(!cert.empty()) {
  // The two kinds of server use different script names, so both can share one folder without
  // overwriting each other's script.
  const std::string script = folder + (tls_ ? "/tls_server.py" : "/server.py");
  // The temporary stream closes at the end of this statement, so the script is fully written
  // before the child starts.
  std::ofstream(script) << kScript;
  int out[2], in[2];
  // Close-on-exec keeps the original pipe ends out of the child. If it inherited the writing end
  // of its own stdin, it would never see that pipe close.
  if (pipe2(out, O_CLOEXEC) != 0 || pipe2(in, O_CLOEXEC) != 0)
    throw std::runtime_error("pipe failed");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The copies made by dup2 do not carry the close-on-exec flag, so these two stay open in the
  // child.
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
  // Keeps the server off the test's own output, which a test runner may be waiting on.
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::vector<std::string> args = {"/usr/bin/python3", script, folder};
  if (tls_) {
    args.push_back(cert);
    args.push_back(key);
  }
  // The pointers refer into args, which must not change from here until the spawn; the list ends
  // with a null, as exec expects.
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  // posix_spawn returns the error number itself, 0 meaning success.
  const int failed = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // With the parent's copy of the writing end closed, the read below sees end of file if the
  // server dies before printing, instead of blocking for good.
  close(out[1]);
  close(in[0]);
  parentEnd_ = in[1];
  if (failed != 0) {
    close(out[0]);
    throw std::runtime_error("could not start the test server");
  }
  // The server prints its port once it listens.
  std::string line;
  char c = 0;
  while (read(out[0], &c, 1) == 1 && c != '\n') line += c;
  close(out[0]);
  // A server that ended early leaves the line empty, which atoi turns into 0, a value no listening
  // port has.
  port_ = std::atoi(line.c_str());
  if (port_ <= 0) throw std::runtime_error("the test server did not start");
}

// The child is signalled before it is reaped, while its process id still belongs to it. Waiting
// then leaves no zombie, and the server is gone by the time its folder may be removed.
LocalServer::~LocalServer() {
  if (parentEnd_ >= 0) close(parentEnd_);
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  int status = 0;
  waitpid(pid_, &status, 0);
}

std::string LocalServer::Url(const std::string& path) const {
  return (tls_ ? "https://127.0.0.1:" : "http://127.0.0.1:") + std::to_string(port_) + path;
}

TempFolder::TempFolder() {
  // mkdtemp needs the six X at the end and replaces them in place, so the string must be writable
  // and holds the real path afterwards.
  std::string pattern = (std::filesystem::temp_directory_path() / "kesto-web-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

// The error code overload keeps a failed removal from throwing out of a destructor.
TempFolder::~TempFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

// Replaces a file of the same name. Binary mode keeps the bytes as given, and the stream has
// closed before the path is returned.
std::string TempFolder::Write(const std::string& name, const std::string& content) const {
  const std::string path = path_ + "/" + name;
  std::ofstream(path, std::ios::binary) << content;
  return path;
}

}  // namespace web_test

// The receive stream: frames cut however the bytes arrive, and bounded memory.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/ReceiveBuffer.h"

namespace net_test {
namespace {

using RazEngine::WebGL::ReceiveBuffer;

// Builds streams of frames, each a four-byte length with the low byte first and then the payload,
// and feeds them to a ReceiveBuffer in uneven pieces. The tests check which payloads come back out
// and how many bytes stay held. Bytes go in through Write and come out while MessageCount is above
// zero, either all at once through FetchAll or one by one.
std::string Frame(const std::string& payload) {
  const uint32_t n = static_cast<uint32_t>(payload.size());
  std::string f = {char(n), char(n >> 8), char(n >> 16), char(n >> 24)};
  return f + payload;
}

// Relies on a fetch lowering MessageCount by one, and on the returned length to cut the payload
// out of the 1 MiB scratch buffer. An empty payload returns 0 and still adds an empty string.
std::vector<std::string> FetchAll(ReceiveBuffer& b) {
  std::vector<std::string> out;
  std::vector<uint8_t> buf(1 << 20);
  while (b.MessageCount() > 0) {
    const int n = b.FetchMessageInQueue(buf.data(), buf.size());
    out.emplace_back(buf.begin(), buf.begin() + n);
  }
  return out;
}

void Write(ReceiveBuffer& b, const std::string& s) {
  b.WriteBuffer(reinterpret_cast<const uint8_t*>(s.data()), static_cast<int>(s.size()));
}

TEST(ReceiveBuffer, CutsFramesWhereverTheMessagesEnd) {
  struct Case {
    const char* name;
    std::vector<std::string> parts;
    std::vector<std::string> frames;
  };
  const std::string hello = Frame("hello");
  const std::vector<Case> cases = {
      {"length field split in two", {hello.substr(0, 2), hello.substr(2)}, {"hello"}},
      {"payload split in three",
       {hello.substr(0, 5), hello.substr(5, 2), hello.substr(7)},
       {"hello"}},
      {"three frames in one message", {Frame("a") + Frame("bc") + Frame("")}, {"a", "bc", ""}},
      {"an empty payload", {Frame("")}, {""}},
  };
  for (const Case& c : cases) {
    ReceiveBuffer b;
    for (size_t i = 0; i < c.parts.size(); ++i) {
      // Checked before each write, so no part but the last may complete a frame. "hello" makes 9
      // bytes: a cut at 2 splits the length, cuts at 5 and 7 split the payload.
      EXPECT_EQ(b.MessageCount(), 0) << c.name;
      Write(b, c.parts[i]);
    }
    EXPECT_EQ(FetchAll(b), c.frames) << c.name;
  }
}

TEST(ReceiveBuffer, AnOversizeLengthOnlyStalls) {
  ReceiveBuffer b;
  // The explicit size 4 makes the string exactly the length field. Frame starts are found from
  // lengths alone, so nothing after the bad one can be located, not even the well-formed "later".
  Write(b, Frame("ok") + std::string("\xff\xff\xff\xff", 4) + Frame("later"));
  EXPECT_EQ(FetchAll(b), std::vector<std::string>{"ok"});
  Write(b, Frame("more"));
  EXPECT_EQ(b.MessageCount(), 0);
  EXPECT_LT(b.StreamSize(), 64u);
  // A peer that goes on sending behind it makes the stream hold no more.
  const std::string flood(65536, 'f');
  for (int i = 0; i < 100; ++i) Write(b, flood);
  EXPECT_EQ(b.MessageCount(), 0);
  EXPECT_LT(b.StreamSize(), 64u);
}

TEST(ReceiveBuffer, AStandingBacklogKeepsMemoryFlat) {
  // A frame always pending across writes: the fetched bytes before it are discarded.
  ReceiveBuffer b;
  std::vector<uint8_t> buf(4096);
  const std::string frame = Frame(std::string(1000, 'x'));
  size_t largest = 0;
  for (int i = 0; i < 20000; ++i) {
    // A frame is 1004 bytes, so a round writes 1014 and then 994. The loop below leaves one
    // message, and the second write completes another: two stay pending at the end of a round.
    Write(b, frame + frame.substr(0, 10));  // one whole frame and the head of the next
    while (b.MessageCount() > 1) b.FetchMessageInQueue(buf.data(), buf.size());
    Write(b, frame.substr(10));
    largest = std::max(largest, b.StreamSize());
  }
  EXPECT_LT(largest, 16u * frame.size());
  EXPECT_EQ(b.MessageCount(), 2);
}

}  // namespace
}  // namespace net_test

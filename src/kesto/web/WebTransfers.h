// The engine's one transfer stack behind WebRequest: a curl multi handle that the frame loop
// moves forward once a frame, in the input phase, without waiting. A request ends in a later
// frame than the one that sent it. Internal to kesto/web.
#pragma once

#include <cstdint>
#include <string>

namespace KestoEngine {

class WebRequest;

struct WebTransfers {
  // Hands a configured request to the stack; it is counted as sent in the current frame.
  static void Start(WebRequest* request);
  // Takes a running request out of the stack; it ends at the next pump of a later frame.
  static void Stop(WebRequest* request);
  // A request that could not start: it ends at the next pump of a later frame.
  static void EndLater(WebRequest* request);
  // Shutdown: takes the request out unfinished and breaks its link with its operation.
  static void Drop(WebRequest* request);
  // Frames ended since the stack started; the frame a request was sent in.
  static int64_t Frame();
  static const std::string& TrustFile();
  static void SetTrustFile(std::string pemFile);
  // The frame's step: moves every transfer forward without waiting, then ends the requests
  // that are over and were sent in an earlier frame.
  static void Pump();
};

}  // namespace KestoEngine

/*
 * Keeps each request in one of two lists, running while curl works on it and ended once it only
 * awaits its finish. Pump moves requests from the first list to the second and calls Finish on
 * those sent in an earlier frame. The state is a single static made ready by the first Start or
 * EndLater, and ShutDown puts it back so that a later send can open it again.
 */
#include "kesto/web/WebTransfers.h"

#include <curl/curl.h>

#include <algorithm>
#include <vector>

#include "kesto/base/Log.h"
#include "kesto/base/Shutdown.h"
#include "kesto/scene/frame/FrameLoop.h"
#include "kesto/web/WebRequest.h"

namespace KestoEngine {

namespace {

struct State {
  CURLM* multi = nullptr;
  std::vector<Ref<WebRequest>> running;  // in the multi handle
  std::vector<Ref<WebRequest>> ended;    // to be finished in a later frame than they were sent
  int pumpWork = -1;
  int frameWork = -1;
  int64_t frame = 0;
  std::string trust;
};

State& S() {
  static State state;
  return state;
}

// Erasing may release the list's reference, so callers that still need the request hold a Ref of
// their own across the call.
void Take(std::vector<Ref<WebRequest>>& list, WebRequest* request) {
  auto it = std::find(list.begin(), list.end(), Ref<WebRequest>(request));
  if (it != list.end()) list.erase(it);
}

void ShutDown();

void Open() {
  auto& s = S();
  if (s.multi) return;
  static bool registered = false;
  // The flag outlives ShutDown, so opening the stack a second time does not register the shutdown
  // step twice.
  if (!registered) {
    registered = true;
    Shutdown::Register(ShutDown);
  }
  curl_global_init(CURL_GLOBAL_DEFAULT);
  s.multi = curl_multi_init();
  s.pumpWork = FrameLoop::AddWork(FramePhase::Input, 0, [] { WebTransfers::Pump(); });
  s.frameWork = FrameLoop::AddWork(FramePhase::EndOfFrame, 0, [] { ++S().frame; });
}

// Requests still running are dropped unfinished: nothing calls back into an engine that is
// shutting down.
void ShutDown() {
  auto& s = S();
  if (!s.multi) return;
  std::vector<Ref<WebRequest>> all = std::move(s.running);
  all.insert(all.end(), s.ended.begin(), s.ended.end());
  s.running.clear();
  s.ended.clear();
  // Drop takes running handles out of the multi handle, so this loop has to come before
  // curl_multi_cleanup.
  for (auto& request : all) WebTransfers::Drop(request.get());
  curl_multi_cleanup(s.multi);
  curl_global_cleanup();
  FrameLoop::RemoveWork(s.pumpWork);
  FrameLoop::RemoveWork(s.frameWork);
  // A null multi lets Open start afresh. The frame count returns to 0 and the trust file is
  // cleared too.
  s = State();
}

}  // namespace

void WebTransfers::Start(WebRequest* request) {
  Open();
  auto& s = S();
  request->sentInFrame_ = s.frame;
  // A failed add is not reported to the caller. The request carries its error into the ended list
  // and finishes through Pump like the others.
  if (curl_multi_add_handle(s.multi, static_cast<CURL*>(request->easy_)) != CURLM_OK) {
    request->Fail(WebRequestResult::ConnectionError, "The transfer could not be started");
    s.ended.emplace_back(request);
    return;
  }
  request->running_ = true;
  s.running.emplace_back(request);
}

void WebTransfers::Stop(WebRequest* request) {
  auto& s = S();
  if (!request->running_) return;
  request->running_ = false;
  curl_multi_remove_handle(s.multi, static_cast<CURL*>(request->easy_));
  Ref<WebRequest> keep(request);
  Take(s.running, request);
  s.ended.push_back(keep);
}

void WebTransfers::EndLater(WebRequest* request) {
  Open();
  request->sentInFrame_ = S().frame;
  S().ended.emplace_back(request);
}

void WebTransfers::Drop(WebRequest* request) {
  if (request->running_) curl_multi_remove_handle(S().multi, static_cast<CURL*>(request->easy_));
  request->running_ = false;
  request->operation_.reset();
}

int64_t WebTransfers::Frame() { return S().frame; }

const std::string& WebTransfers::TrustFile() { return S().trust; }
void WebTransfers::SetTrustFile(std::string pemFile) { S().trust = std::move(pemFile); }

void WebTransfers::Pump() {
  auto& s = S();
  int active = 0;
  curl_multi_perform(s.multi, &active);
  // Raw pointers are enough here, because redirected requests stay in the running list, which
  // holds them.
  std::vector<WebRequest*> redirected;
  int left = 0;
  while (CURLMsg* msg = curl_multi_info_read(s.multi, &left)) {
    if (msg->msg != CURLMSG_DONE) continue;
    WebRequest* request = nullptr;
    curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &request);
    // Read the result before the handle is removed: curl's message does not survive
    // curl_multi_remove_handle.
    const CURLcode code = msg->data.result;
    curl_multi_remove_handle(s.multi, msg->easy_handle);
    if (request->TransferEnded(code)) {
      redirected.push_back(request);
      continue;
    }
    Ref<WebRequest> keep(request);
    Take(s.running, request);
    s.ended.push_back(keep);
  }
  for (WebRequest* request : redirected) {
    if (curl_multi_add_handle(s.multi, static_cast<CURL*>(request->easy_)) == CURLM_OK) continue;
    request->running_ = false;
    request->Fail(WebRequestResult::ConnectionError, "The transfer could not be started");
    Ref<WebRequest> keep(request);
    Take(s.running, request);
    s.ended.push_back(keep);
  }
  for (auto& request : s.running)
    if (request->operation_) request->operation_->SetProgress(request->GetDownloadProgress());
  if (s.ended.empty()) return;
  // Finishing runs callbacks, which may send, abort or dispose requests: work on a copy.
  std::vector<Ref<WebRequest>> ended = std::move(s.ended);
  s.ended.clear();
  for (auto& request : ended) {
    // A request sent in frame 7 waits if this pump still runs in frame 7, and finishes once the
    // count is 8.
    if (request->sentInFrame_ >= s.frame) {
      s.ended.push_back(request);
      continue;
    }
    // An exception from one request's callbacks is logged here so that the remaining requests
    // still finish.
    try {
      request->Finish();
    } catch (const std::exception& e) {
      Log::Exception(e);
    }
  }
}

}  // namespace KestoEngine

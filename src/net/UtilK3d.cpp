/*
 * Keeps a keyed value cache and sends web requests as coroutines. The request calls build a
 * request and pass it to Start, which sets the time-out and picks who runs the coroutine; Send
 * then waits for the answer, reports it and disposes the request. Cache and host live in one
 * process-wide state.
 */
#include "net/UtilK3d.h"

#include <map>

#include "core/scheduler/Scheduler.h"
#include "kesto/base/Log.h"
#include "kesto/base/ProcessValue.h"
#include "kesto/base/objects/Handle.h"
#include "kesto/web/WebRequest.h"

namespace Corvath {

using KestoEngine::Ref;
using KestoEngine::WebRequest;
using KestoEngine::WebRequestResult;

namespace {

struct UtilState {
  std::map<std::string, tolk::Variant> cacheDataDic;
  KestoEngine::Handle<KestoEngine::Component> host;
};

UtilState& S() { return KestoEngine::ProcessValue<UtilState>(); }

// Both parameters are taken by value: they live in the coroutine frame and so survive the wait,
// after the caller has returned.
KestoEngine::Routine Send(Ref<WebRequest> request, UtilK3d::Complete complete) {
  co_await KestoEngine::Wait::For(request->SendWebRequest());
  // Released whatever the callback does.
  struct Release {
    // A raw pointer is enough, since the request parameter outlives this local. The text or error
    // is read before the destructor runs.
    WebRequest* r;
    ~Release() { r->Dispose(); }
  } release{request.get()};
  if (!complete) co_return;
  if (request->GetResult() == WebRequestResult::Success)
    complete(true, request->GetText());
  else
    complete(false, request->GetError());
}

void Start(Ref<WebRequest> request, int timeout, UtilK3d::Complete complete) {
  request->SetTimeout(timeout);
  // The host is looked up for each request, so one that has since been destroyed falls back to the
  // scheduler.
  if (auto* host = S().host.TryGet())
    host->StartRoutine(Send(std::move(request), std::move(complete)));
  else
    Scheduler::RunCoroutine(Send(std::move(request), std::move(complete)));
}

}  // namespace

void UtilK3d::CacheData(const std::string& key, tolk::Variant value) {
  // An existing key gets the new value.
  S().cacheDataDic[key] = std::move(value);
}

tolk::Variant UtilK3d::GetCacheData(const std::string& key) {
  auto it = S().cacheDataDic.find(key);
  if (it == S().cacheDataDic.end()) return {};
  const tolk::Variant& v = it->second;
  // Only Lua values depend on a state; other kinds are returned as stored. A dead entry stays in
  // the map until its key is written again.
  if (v.kind == tolk::Variant::Kind::LuaValue && (!v.lua || !v.lua->IsAlive() || !v.lua->L()))
    return {};
  return v;
}

void UtilK3d::RequestGet(const std::string& url, int timeout) {
  Start(WebRequest::Get(url), timeout, nullptr);
}

void UtilK3d::RequestGet(const std::string& url, Complete complete, int timeout) {
  Start(WebRequest::Get(url), timeout, std::move(complete));
}

void UtilK3d::RequestPost(const std::string& url, const std::string& postData, int timeout) {
  Start(WebRequest::Post(url, postData), timeout, nullptr);
}

void UtilK3d::RequestPost(const std::string& url, const std::string& postData, Complete complete,
                          int timeout) {
  Start(WebRequest::Post(url, postData), timeout, std::move(complete));
}

void UtilK3d::Download(const std::string& url, const std::string&, Complete, int) {
  KestoEngine::Log::Error("[Util3D]Download不支持, {}", url);
}

bool UtilK3d::Upload(const std::string& url, const std::string&, Complete, int) {
  // The message says that uploading is not supported.
  KestoEngine::Log::Error("[Util3D]Upload不支持, {}", url);
  return false;
}

void UtilK3d::SetRoutineHost(KestoEngine::Component* host) { S().host = host; }

}  // namespace Corvath

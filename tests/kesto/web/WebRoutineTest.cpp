/*
 * Checks that a routine can wait for a web request: it runs at once up to its co_await, stays
 * parked while frames go on, and resumes with the reply.
 */
#include "../scene/SceneTestSupport.h"
#include "WebTestSupport.h"
#include "kesto/scene/routines/Routine.h"

namespace web_test {
namespace {

// url is taken by value because the routine outlives the call; out is a reference, so the vector
// must outlive the routine.
Routine FetchText(std::string url, std::vector<std::string>& out) {
  Ref<WebRequest> request = WebRequest::Get(std::move(url));
  out.push_back("sent");
  co_await Wait::For(request->SendWebRequest());
  out.push_back(request->GetText());
}

TEST_F(WebTest, ARoutineWaitsForARequestWithoutHoldingUpItsFrames) {
  SceneManager::Register("empty", [] { return std::vector<Ref<SceneObject>>{}; });
  SceneManager::LoadSceneNow("empty");
  auto owner = SceneObject::Create("fetcher");
  auto* component = owner->AddComponent<scene_test::Plain>();
  std::vector<std::string> out;
  RoutineHandle routine = component->StartRoutine(FetchText(Url("/text"), out));
  EXPECT_EQ(out, std::vector<std::string>{"sent"});
  EXPECT_TRUE(RunUntil([&] { return routine->IsDone(); }));
  EXPECT_EQ(out, (std::vector<std::string>{"sent", "hello, web"}));
}

}  // namespace
}  // namespace web_test

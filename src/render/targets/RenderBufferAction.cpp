/*
 * Reduces a buffer's load and store actions and translates them into the engine's enums when the
 * buffer is bound. A clear drops the load as soon as it is known, while the depth store is dropped
 * by OptimizeAction, which needs the frame's camera attributes. The reduced action is kept whether
 * or not reductions are in force: the getters and the command names consult Reduced() and fall
 * back to loading and storing. Names should therefore be asked for after OptimizeAction, so that
 * they show the actions really bound.
 */
#include "render/targets/RenderBufferAction.h"

#include <fmt/format.h>

#include <map>

#include "render/PipelineContext.h"
#include "render/passes/Cameras.h"

namespace RazEngine {

using A = RenderBufferActionType;
using T = RenderBufferType;
using KestoEngine::Color;

bool RenderBufferAction::isEnableOptimize = false;

// Flags accumulate over calls, but the colour of the last call wins: adding kClearColor and then
// kClearDepth gives 3 with the second call's colour.
void RenderBufferAction::AddClear(int32_t flag, const Color& color) {
  clearFlag |= flag;
  clearColor = color;
  AutoOptimizeAction();
}

void RenderBufferAction::AutoOptimizeAction() {
  // A buffer looks at its own bit only. With flag 2 (depth) a colour action keeps its load while a
  // depth action loses it; with flag 3 both lose it. Running this again changes nothing, so the
  // constructor, AddClear and OptimizeAction can all call it.
  const int32_t bit = bufferType == T::Color ? kClearColor : kClearDepth;
  if (!(clearFlag & bit)) return;
  if (actionType == A::Load_Store) actionType = A::NoLoad_Store;
  if (actionType == A::Load_NoStore) actionType = A::NoLoad_NoStore;
}

// Changes the action in place, and a dropped store is not restored by a later call. Callers that
// keep an action for reuse should optimise a copy.
void RenderBufferAction::OptimizeAction(const PipelineContext& context) {
  AutoOptimizeAction();
  constexpr int32_t kDepthUsers =
      kAttrDepthMap | kAttrIncludeTransparentDepthMap | kAttrExpensivePreDepthMap;
  // One of these attribute bits is enough to keep the depth store.
  if (bufferType != T::Depth || (context.camerasAttributeFlag & kDepthUsers)) return;
  if (actionType == A::Load_Store) actionType = A::Load_NoStore;
  // A depth action that also clears goes through both reductions: Load_Store becomes NoLoad_Store
  // above, then NoLoad_NoStore here.
  if (actionType == A::NoLoad_Store) actionType = A::NoLoad_NoStore;
}

namespace {
bool Reduced() {
  return RenderBufferAction::isEnableOptimize && SystemInfos::IsUseLoadSoreActions();
}
}  // namespace

KestoEngine::RenderBufferLoadAction RenderBufferAction::GetLoadAction() const {
  // Loading is the fallback because it keeps the buffer's contents even where the action type says
  // they are not needed.
  if (!Reduced()) return KestoEngine::RenderBufferLoadAction::Load;
  return actionType == A::Load_Store || actionType == A::Load_NoStore
             ? KestoEngine::RenderBufferLoadAction::Load
             : KestoEngine::RenderBufferLoadAction::DontCare;
}

KestoEngine::RenderBufferStoreAction RenderBufferAction::GetStoreAction() const {
  if (!Reduced()) return KestoEngine::RenderBufferStoreAction::Store;
  return actionType == A::Load_Store || actionType == A::NoLoad_Store
             ? KestoEngine::RenderBufferStoreAction::Store
             : KestoEngine::RenderBufferStoreAction::DontCare;
}

const char* RenderBufferAction::GetActionName(A a) {
  switch (a) {
    case A::Load_Store:
      return "Load_Store";
    case A::Load_NoStore:
      return "Load_NoStore";
    case A::NoLoad_Store:
      return "NoLoad_Store";
    case A::NoLoad_NoStore:
      return "NoLoad_NoStore";
  }
  return "None";
}

namespace {
// Held at namespace scope because GetCmdName returns a reference to it.
const std::string kPlainName = "SetRenderTarget";
}

const std::string& RenderBufferAction::GetCmdName(const RenderBufferAction& color) {
  if (!Reduced()) return kPlainName;
  static std::map<A, std::string> colorActionCmdNameDic;
  // Each name is formatted once per action type and then reused. A std::map never moves its
  // elements, so references handed out earlier stay valid as names are added.
  auto [it, added] = colorActionCmdNameDic.try_emplace(color.actionType);
  if (added) it->second = fmt::format("SetRenderTarget({})", GetActionName(color.actionType));
  return it->second;
}

const std::string& RenderBufferAction::GetCmdName(const RenderBufferAction& color,
                                                  const RenderBufferAction& depth) {
  if (!Reduced()) return kPlainName;
  static std::map<std::pair<A, A>, std::string> actionCmdNameDic;
  // The key is ordered colour, then depth; NoLoad_Store with NoLoad_NoStore gives
  // "SetRenderTarget(NoLoad_Store, NoLoad_NoStore)".
  auto [it, added] = actionCmdNameDic.try_emplace({color.actionType, depth.actionType});
  if (added)
    it->second = fmt::format("SetRenderTarget({}, {})", GetActionName(color.actionType),
                             GetActionName(depth.actionType));
  return it->second;
}

RenderBufferAction RenderBufferAction::ColorLoadStore() { return {T::Color, A::Load_Store}; }
RenderBufferAction RenderBufferAction::ColorResolve() { return {T::Color, A::Load_Store}; }
RenderBufferAction RenderBufferAction::ColorOnlyStore() { return {T::Color, A::NoLoad_Store}; }
RenderBufferAction RenderBufferAction::ColorOnlyStoreClearColor() {
  return {T::Color, A::NoLoad_Store, kClearColor, Color{0, 0, 0, 0}};
}
RenderBufferAction RenderBufferAction::ColorOnlyStoreClearAll() {
  return {T::Color, A::NoLoad_Store, kClearAll, Color{0, 0, 0, 0}};
}
// The constructor sees the colour bit in kClearAll and drops the load, so the action comes out as
// NoLoad_Store.
RenderBufferAction RenderBufferAction::ColorLoadStoreClearAll() {
  return {T::Color, A::Load_Store, kClearAll, Color{0, 0, 0, 0}};
}
RenderBufferAction RenderBufferAction::DepthLoadStore() { return {T::Depth, A::Load_Store}; }
RenderBufferAction RenderBufferAction::DepthResolve() { return {T::Depth, A::Load_Store}; }
RenderBufferAction RenderBufferAction::DepthOnlyLoad() { return {T::Depth, A::Load_NoStore}; }
RenderBufferAction RenderBufferAction::DepthOnlyStore() { return {T::Depth, A::NoLoad_Store}; }
RenderBufferAction RenderBufferAction::DepthNoLoadNoStore() {
  return {T::Depth, A::NoLoad_NoStore};
}
RenderBufferAction RenderBufferAction::DepthMemoryless() { return {T::Depth, A::NoLoad_NoStore}; }

}  // namespace RazEngine

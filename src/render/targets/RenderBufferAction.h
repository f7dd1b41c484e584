// How one buffer is bound: load and store actions, and what to clear it to. Clearing a buffer
// means it need not be loaded, and depth that no later camera reads need not be stored; on GPUs
// that use load and store actions (tile-based ones) those reductions save bandwidth. OpenGL ES
// has none, so there every binding loads and stores.
#pragma once

#include <string>

#include "kesto/base/color/Color.h"
#include "kesto/gfx/pipeline/CommandBuffer.h"

namespace RazEngine {

class PipelineContext;

enum class RenderBufferType : int32_t { Color = 0, Depth = 1 };
enum class RenderBufferActionType : int32_t {
  Load_Store = 0,
  Load_NoStore = 1,
  NoLoad_Store = 2,
  NoLoad_NoStore = 3,
};
// The engine's clear flags.
enum ClearFlag : int32_t { kClearNone = 0, kClearColor = 1, kClearDepth = 2, kClearAll = 3 };

struct RenderBufferAction {
  RenderBufferType bufferType = RenderBufferType::Color;
  RenderBufferActionType actionType = RenderBufferActionType::Load_Store;
  int32_t clearFlag = kClearNone;
  KestoEngine::Color clearColor{0, 0, 0, 1};

  RenderBufferAction() = default;
  RenderBufferAction(RenderBufferType type, RenderBufferActionType action)
      : bufferType(type), actionType(action) {}
  RenderBufferAction(RenderBufferType type, RenderBufferActionType action, int32_t clear,
                     const KestoEngine::Color& color)
      : bufferType(type), actionType(action), clearFlag(clear), clearColor(color) {
    AutoOptimizeAction();
  }

  void AddClear(int32_t flag, const KestoEngine::Color& color);
  int32_t GetClearFlag() const noexcept { return clearFlag; }
  const KestoEngine::Color& GetClearColor() const noexcept { return clearColor; }
  // A buffer this action clears need not be loaded.
  void AutoOptimizeAction();
  // Also: depth that no camera of the rest of the frame reads need not be stored.
  void OptimizeAction(const PipelineContext& context);
  KestoEngine::RenderBufferLoadAction GetLoadAction() const;
  KestoEngine::RenderBufferStoreAction GetStoreAction() const;

  static const char* GetActionName(RenderBufferActionType actionType);
  // The command-buffer name of a binding: "SetRenderTarget" while the reduction is off or the
  // device has no load and store actions, else with the action names.
  static const std::string& GetCmdName(const RenderBufferAction& colorAction);
  static const std::string& GetCmdName(const RenderBufferAction& colorAction,
                                       const RenderBufferAction& depthAction);

  // Set every frame from the optimisation setting.
  static bool isEnableOptimize;

  static RenderBufferAction ColorLoadStore();
  static RenderBufferAction ColorResolve();
  static RenderBufferAction ColorOnlyStore();
  static RenderBufferAction ColorOnlyStoreClearColor();
  static RenderBufferAction ColorOnlyStoreClearAll();
  static RenderBufferAction ColorLoadStoreClearAll();
  static RenderBufferAction DepthLoadStore();
  static RenderBufferAction DepthResolve();
  static RenderBufferAction DepthOnlyLoad();
  static RenderBufferAction DepthOnlyStore();
  static RenderBufferAction DepthNoLoadNoStore();
  static RenderBufferAction DepthMemoryless();
};

}  // namespace RazEngine

// An endless carousel over a scroll view: a fixed ring of copies of one item template under a
// root inside the content. When the view drifts more than two items from the ring's middle,
// items move from one end of the ring to the other and the root shifts so that nothing visibly
// moves; a script callback refills each moved item with the data index it now shows (negative
// before the first). It can settle on whole items with a short tween, and step by items.
#pragma once

#include <list>
#include <vector>

#include "kesto/base/Callback.h"
#include "kesto/events/EventHandlers.h"
#include "kesto/layout/LayoutGroup.h"
#include "kesto/scene/Component.h"
#include "kesto/scene/SceneObject.h"
#include "kesto/tween/Tween.h"
#include "kesto/widgets/ScrollRect.h"

namespace Corvath {

class LoopScrollView : public KestoEngine::ScriptComponent,
                       public KestoEngine::IBeginDragHandler,
                       public KestoEngine::IEndDragHandler {
  KESTO_TYPE(LoopScrollView, KestoEngine::ScriptComponent)

 public:
  using FlushAction = KestoEngine::ActionOf<KestoEngine::SceneObject*, int32_t>;

  LoopScrollView() = default;
  static void Describe(KestoEngine::Fields<LoopScrollView>& fields);

  bool isVertical = false;
  FlushAction flushAction;
  bool isPage = false;
  float snapTweenTime = 0.2f;
  float startSnapSpeed = 400;  // units a second below which a due snap starts
  int childCount = 0;
  int showChildCount = 0;
  float moveDistance = 0;  // content length less the viewport's
  float childSize = 0;
  float viewSize = 0;
  int firstGoIndex = 0;
  KestoEngine::Handle<KestoEngine::SceneObject> childItemPrefab;
  KestoEngine::Handle<KestoEngine::SceneObject> loopRoot;
  std::list<KestoEngine::Handle<KestoEngine::SceneObject>> goLinkedList;

  // One item in normalised units; 0 when nothing can scroll.
  float GetSingleChildNormalizePos() const;
  void AddFlushListener(FlushAction action) { flushAction = std::move(action); }
  void FlushAllChild();
  void Move(float stepCount = 1, float duration = 0.3f,
            KestoEngine::TweenCallback complete = nullptr);
  void Snap();
  bool NeedSnap() const noexcept { return needSnap_; }

  void OnBeginDrag(KestoEngine::PointerEventData& data) override;
  void OnEndDrag(KestoEngine::PointerEventData& data) override;
  void OnCreate() override;
  void OnUpdate() override;
  void OnDestroy() override;

 private:
  void InitContent();
  float ContentPosition() const;
  float Normalized() const;
  void FrontToBack();
  void BackToFront();
  void Flush(KestoEngine::SceneObject* item, int index);
  void KillTweens();

  KestoEngine::Handle<KestoEngine::ScrollRect> scrollRect_;
  KestoEngine::Handle<KestoEngine::UIRect> loopRootRect_;
  KestoEngine::Handle<KestoEngine::HorizontalOrVerticalLayoutGroup> contentGroup_;
  std::vector<KestoEngine::Ref<KestoEngine::Tween>> moveTweenerSet_;
  KestoEngine::Ref<KestoEngine::Tween> snapTween_;
  float lastPos_ = 0, speed_ = 0;
  double lastCalSpeedTime_ = 0;
  bool needSnap_ = false;
  bool drapping_ = false;
  bool moved_ = false;  // the ring was reordered this frame
};

}  // namespace Corvath

// The recycling scroller: cells of their own sizes along one axis, asked of a data source as they
// come into view and parked in a hidden pool (by cell identifier) as they leave it, to be reused.
// It places no cell itself: its content is a layout group holding the live cells between two
// padders, whose minimum sizes stand for the cells that are not there. It jumps to a data index
// with a choice of tweens, snaps to a cell once scrolling stops, and can loop: the cell list is
// tripled and the position moved by one copy whenever it runs past either end.
#pragma once

#include <string>
#include <vector>

#include "kesto/base/Callback.h"
#include "kesto/layout/LayoutGroup.h"
#include "kesto/scene/Component.h"
#include "kesto/scene/SceneObject.h"
#include "kesto/widgets/ScrollRect.h"

namespace Corvath {

class VarnelScroller;

// The base of every cell.
class VarnelScrollerCellView : public KestoEngine::ScriptComponent {
  KESTO_TYPE(VarnelScrollerCellView, KestoEngine::ScriptComponent)

 public:
  VarnelScrollerCellView() = default;
  static void Describe(KestoEngine::Fields<VarnelScrollerCellView>& fields);

  // Cells are reused only for a template of the same identifier.
  std::string cellIdentifier;
  int cellIndex = 0;  // in the possibly tripled list
  int dataIndex = 0;  // cellIndex mod the number of cells
  bool active = false;

  virtual void RefreshCellView() {}
};

// What a scroller asks of its data.
class IVarnelScrollerDelegate {
 public:
  virtual ~IVarnelScrollerDelegate() = default;
  virtual int GetNumberOfCells(VarnelScroller* scroller) = 0;
  // The cell's extent along the scroll axis.
  virtual float GetCellViewSize(VarnelScroller* scroller, int dataIndex) = 0;
  virtual VarnelScrollerCellView* GetCellView(VarnelScroller* scroller, int dataIndex,
                                              int cellIndex) = 0;
};

// A growable list that keeps its storage: it grows to max(2 x length, 64) and clears by count.
template <class T>
class SmallList {
 public:
  int Count() const noexcept { return count_; }
  T& operator[](int i) { return data_.at(static_cast<size_t>(i)); }
  const T& operator[](int i) const { return data_.at(static_cast<size_t>(i)); }
  void Add(T v) {
    Grow();
    data_[static_cast<size_t>(count_++)] = std::move(v);
  }
  void Insert(int at, T v) {
    Grow();
    for (int i = count_; i > at; --i) data_[static_cast<size_t>(i)] = std::move(data_[i - 1]);
    data_[static_cast<size_t>(at)] = std::move(v);
    ++count_;
  }
  void AddStart(T v) { Insert(0, std::move(v)); }
  T RemoveAt(int at) {
    T v = std::move(data_.at(static_cast<size_t>(at)));
    for (int i = at; i < count_ - 1; ++i) data_[static_cast<size_t>(i)] = std::move(data_[i + 1]);
    data_[static_cast<size_t>(--count_)] = T();
    return v;
  }
  void Clear() noexcept { count_ = 0; }
  T First() const { return count_ > 0 ? data_[0] : T(); }
  T Last() const { return count_ > 0 ? data_[static_cast<size_t>(count_ - 1)] : T(); }

 private:
  void Grow() {
    if (static_cast<size_t>(count_) < data_.size()) return;
    data_.resize(std::max<size_t>(data_.size() * 2, 64));
  }
  std::vector<T> data_;
  int count_ = 0;
};

struct ScrollerCellViewTag {};
struct ScrollerWillRecycleTag {};
struct ScrollerScrolledTag {};
struct ScrollerSnappedTag {};
struct ScrollerScrollingTag {};
struct ScrollerTweeningTag {};
struct ScrollerEndScrolledTag {};
struct ScrollerCenterTag {};

class VarnelScroller : public KestoEngine::ScriptComponent {
  KESTO_TYPE(VarnelScroller, KestoEngine::ScriptComponent)

 public:
  enum class ScrollDirectionEnum { Vertical = 0, Horizontal = 1 };
  enum class ScrollbarVisibilityEnum { OnlyIfNeeded = 0, Always = 1, Never = 2 };
  enum class TweenType {
    immediate,
    linear,
    spring,
    easeInQuad,
    easeOutQuad,
    easeInOutQuad,
    easeInCubic,
    easeOutCubic,
    easeInOutCubic,
    easeInQuart,
    easeOutQuart,
    easeInOutQuart,
    easeInQuint,
    easeOutQuint,
    easeInOutQuint,
    easeInSine,
    easeOutSine,
    easeInOutSine,
    easeInExpo,
    easeOutExpo,
    easeInOutExpo,
    easeInCirc,
    easeOutCirc,
    easeInOutCirc,
    easeInBounce,
    easeOutBounce,
    easeInOutBounce,
    easeInBack,
    easeOutBack,
    easeInOutBack,
    easeInElastic,
    easeOutElastic,
    easeInOutElastic
  };
  enum class CellViewPositionEnum { Before = 0, After = 1 };
  enum class ListPositionEnum { First = 0, Last = 1 };

  using CellViewVisibilityChangedDelegate =
      KestoEngine::Callback<ScrollerCellViewTag, void(VarnelScrollerCellView*)>;
  using CellViewWillRecycleDelegate =
      KestoEngine::Callback<ScrollerWillRecycleTag, void(VarnelScrollerCellView*)>;
  using ScrollerScrolledDelegate =
      KestoEngine::Callback<ScrollerScrolledTag,
                            void(VarnelScroller*, KestoEngine::Vector2, float)>;
  using ScrollerSnappedDelegate =
      KestoEngine::Callback<ScrollerSnappedTag,
                            void(VarnelScroller*, int32_t, int32_t, VarnelScrollerCellView*)>;
  using ScrollerScrollingChangedDelegate =
      KestoEngine::Callback<ScrollerScrollingTag, void(VarnelScroller*, bool)>;
  using ScrollerTweeningChangedDelegate =
      KestoEngine::Callback<ScrollerTweeningTag, void(VarnelScroller*, bool)>;
  using ScrollerScrollingEndDelegate =
      KestoEngine::Callback<ScrollerEndScrolledTag, void(VarnelScroller*, int32_t, int32_t)>;
  using ScrollerSnapJumpToCenterDelegate =
      KestoEngine::Callback<ScrollerCenterTag, void(VarnelScroller*, int32_t)>;

  VarnelScroller() = default;
  static void Describe(KestoEngine::Fields<VarnelScroller>& fields);

  ScrollDirectionEnum scrollDirection = ScrollDirectionEnum::Vertical;
  float spacing = 0;
  KestoEngine::Ref<KestoEngine::RectOffset> padding =
      KestoEngine::MakeRef<KestoEngine::RectOffset>();
  bool loop = false;
  ScrollbarVisibilityEnum scrollbarVisibility = ScrollbarVisibilityEnum::OnlyIfNeeded;
  bool snapping = false;
  float snapVelocityThreshold = 0;
  float snapWatchOffset = 0;
  float snapJumpToOffset = 0;
  float snapCellCenterOffset = 0;
  bool snapUseCellSpacing = false;
  TweenType snapTweenType = TweenType::immediate;
  float snapTweenTime = 0;
  CellViewVisibilityChangedDelegate cellViewVisibilityChanged;
  CellViewWillRecycleDelegate cellViewWillRecycle;
  ScrollerScrolledDelegate scrollerScrolled;
  ScrollerSnappedDelegate scrollerSnapped;
  ScrollerScrollingChangedDelegate scrollerScrollingChanged;
  ScrollerTweeningChangedDelegate scrollerTweeningChanged;
  ScrollerScrollingEndDelegate scrollerEndScrolled;
  ScrollerSnapJumpToCenterDelegate snapJumpToCenterScrolled;
  float pivot = 0;
  KestoEngine::TextAnchor textAnchor = KestoEngine::TextAnchor::UpperLeft;
  bool snapJumpToCenter = false;
  bool isNeedCallSnap = false;
  bool isValueChanging = false;
  float calcSnapTime = 0;
  float limitCallSanpTime = 0.1f;  // quiet seconds before a deferred snap

  // The data source, an object that implements IVarnelScrollerDelegate; setting it asks for a
  // full reload at the next frame.
  void SetDelegate(KestoEngine::Object* source, IVarnelScrollerDelegate* delegate);
  IVarnelScrollerDelegate* Delegate() const;
  int NumberOfCells();

  void ReloadData(float scrollPositionFactor = 0);
  void RefreshActiveCellViews();
  void RefreshActiveCellViewAtIndex(int dataIndex);
  void RefreshAndReloadActiveCellViews(bool recycleCells, float scrollPositionFactor = -1);
  void ClearActive();
  void ClearRecycled();
  void ClearAll();
  using JumpComplete = KestoEngine::Action;
  void JumpToDataIndex(int dataIndex, float scrollerOffset = 0, float cellOffset = 0,
                       bool useSpacing = true, TweenType tweenType = TweenType::immediate,
                       float tweenTime = 0, JumpComplete jumpComplete = nullptr,
                       bool isLimitPos = false);
  void JumpToDataIndexForce(int dataIndex, float scrollerOffset = 0, float cellOffset = 0,
                            bool useSpacing = true, TweenType tweenType = TweenType::immediate,
                            float tweenTime = 0, JumpComplete jumpComplete = nullptr);
  void Snap();
  int GetCellViewIndexAtPosition(float position) const;
  float GetScrollPositionForCellViewIndex(int cellViewIndex, CellViewPositionEnum at) const;
  float GetScrollPositionForDataIndex(int dataIndex, CellViewPositionEnum at);
  // A pooled cell of the template's identifier, or a new copy of it.
  VarnelScrollerCellView* GetCellView(VarnelScrollerCellView* cellPrefab);

  float ScrollPosition() const noexcept { return scrollPosition_; }
  void SetScrollPosition(float v);
  bool Loop() const noexcept { return loop; }
  void SetLoop(bool on);
  void ToggleLoop() { SetLoop(!loop); }
  void SetScrollbarVisibility(ScrollbarVisibilityEnum v);
  KestoEngine::Vector2 Velocity() const;
  void SetVelocity(KestoEngine::Vector2 v);
  float LinearVelocity() const;
  void SetLinearVelocity(float v);
  float ScrollSize() const;
  float NormalizedScrollPosition() const;
  float ScrollRectSize() const;
  int StartCellViewIndex() const noexcept { return activeStart_; }
  int EndCellViewIndex() const noexcept { return activeEnd_; }
  int StartDataIndex();
  int EndDataIndex();
  bool IsScrolling() const noexcept { return isScrolling_; }
  bool IsTweening() const noexcept { return isTweening_; }
  KestoEngine::ScrollRect* GetScrollRect() const { return scrollRect_.TryGet(); }
  KestoEngine::UIRect* Container() const { return container_.TryGet(); }
  // Cells made since creation (new copies, not reused ones).
  int CellsCreated() const noexcept { return cellsCreated_; }
  int ActiveCellCount() const noexcept { return active_.Count(); }

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;
  void OnLateUpdate() override;
  void OnDestroy() override;

 private:
  bool Vertical() const { return scrollDirection == ScrollDirectionEnum::Vertical; }
  float Lead() const;
  float LayoutSpacing() const;
  float Extent(const KestoEngine::UIRect* r) const;
  float CalculateSizes();  // fills the size list, returns the sum
  void Duplicate(int times, int count);
  void CalculateOffsets();
  void Resize(bool keepPosition);
  void ResetVisibleCells();
  void AddCellView(int cellIndex, ListPositionEnum at);
  void RecycleCell(VarnelScrollerCellView* view);
  void RecycleAllCells();
  void SetPadders();
  void RefreshActive();
  void OnScrollValueChanged(KestoEngine::Vector2 value);
  void ApplyScrollbarVisibility();
  void StartTween(TweenType type, float time, float start, float end, JumpComplete done);
  void StepTween();
  void EndTween();
  void SnapComplete();
  void RestoreInertia();
  void JumpTo(int dataIndex, float scrollerOffset, float cellOffset, bool useSpacing,
              TweenType tweenType, float tweenTime, JumpComplete done, bool isLimitPos);
  bool Alive() const noexcept { return !IsDestroyed(); }

  KestoEngine::Vector4 authoredPadding_{0};  // left, right, top, bottom
  KestoEngine::Handle<KestoEngine::ScrollRect> scrollRect_;
  KestoEngine::Handle<KestoEngine::UIRect> scrollRectTransform_;
  KestoEngine::Handle<KestoEngine::Scrollbar> scrollbar_;
  KestoEngine::Handle<KestoEngine::UIRect> container_;
  KestoEngine::Handle<KestoEngine::HorizontalOrVerticalLayoutGroup> layoutGroup_;
  KestoEngine::Handle<KestoEngine::Object> delegateObject_;
  IVarnelScrollerDelegate* delegate_ = nullptr;
  bool reloadData_ = false;
  bool refreshActive_ = false;
  SmallList<KestoEngine::Handle<VarnelScrollerCellView>> recycled_;
  KestoEngine::Handle<KestoEngine::LayoutElement> firstPadder_, lastPadder_;
  KestoEngine::Handle<KestoEngine::UIRect> recycledContainer_;
  SmallList<float> sizes_, offsets_;
  float scrollPosition_ = 0;
  SmallList<KestoEngine::Handle<VarnelScrollerCellView>> active_;
  int activeStart_ = 0, activeEnd_ = 0;
  uint32_t cellsRevision_ = 0;  // grows whenever the live cells are reset, recycled or cleared
  int loopFirstCellIndex_ = 0, loopLastCellIndex_ = 0;
  float loopFirstScrollPosition_ = 0, loopLastScrollPosition_ = 0;
  float loopFirstJumpTrigger_ = 0, loopLastJumpTrigger_ = 0;
  float lastScrollRectSize_ = 0;
  bool lastLoop_ = false;
  ScrollbarVisibilityEnum lastScrollbarVisibility_ = ScrollbarVisibilityEnum::OnlyIfNeeded;
  int snapCellViewIndex_ = 0, snapDataIndex_ = 0;
  bool snapJumping_ = false, snapInertia_ = false;
  bool isScrolling_ = false, isTweening_ = false;
  // The running tween.
  bool tweenRunning_ = false;
  TweenType tweenType_ = TweenType::immediate;
  float tweenTime_ = 0, tweenStart_ = 0, tweenEnd_ = 0;
  float tweenTimeLeft_ = 0;  // seconds run so far
  JumpComplete tweenDone_;
  int cellsCreated_ = 0;
};

// The easing of the scroller's jumps: from start to end at t (0 to 1).
float ScrollerEase(VarnelScroller::TweenType type, float start, float end, float t);

}  // namespace Corvath

KESTO_ENUM_NAMES(Corvath::VarnelScroller::ScrollDirectionEnum, {"Vertical", 0}, {"Horizontal", 1})
KESTO_ENUM_NAMES(Corvath::VarnelScroller::ScrollbarVisibilityEnum, {"OnlyIfNeeded", 0},
                 {"Always", 1}, {"Never", 2})
KESTO_ENUM_NAMES(Corvath::VarnelScroller::TweenType, {"immediate", 0}, {"linear", 1}, {"spring", 2},
                 {"easeInQuad", 3}, {"easeOutQuad", 4}, {"easeInOutQuad", 5}, {"easeInCubic", 6},
                 {"easeOutCubic", 7}, {"easeInOutCubic", 8}, {"easeInQuart", 9},
                 {"easeOutQuart", 10}, {"easeInOutQuart", 11}, {"easeInQuint", 12},
                 {"easeOutQuint", 13}, {"easeInOutQuint", 14}, {"easeInSine", 15},
                 {"easeOutSine", 16}, {"easeInOutSine", 17}, {"easeInExpo", 18},
                 {"easeOutExpo", 19}, {"easeInOutExpo", 20}, {"easeInCirc", 21},
                 {"easeOutCirc", 22}, {"easeInOutCirc", 23}, {"easeInBounce", 24},
                 {"easeOutBounce", 25}, {"easeInOutBounce", 26}, {"easeInBack", 27},
                 {"easeOutBack", 28}, {"easeInOutBack", 29}, {"easeInElastic", 30},
                 {"easeOutElastic", 31}, {"easeInOutElastic", 32})

// Virtualised lists over a scroll view: only the cells whose rectangles meet the viewport exist;
// they are asked for through callbacks as they come into view and handed back as they leave it.
// The base owns the frame refresh (content size, jumps, snapping, fetching, placing and handing
// back cells); GridView, LinearView and PageView decide the geometry.
#pragma once

#include <vector>

#include "kesto/base/Callback.h"
#include "kesto/events/EventHandlers.h"
#include "kesto/scene/Component.h"
#include "kesto/scene/SceneObject.h"
#include "kesto/widgets/ScrollRect.h"

namespace Corvath {

struct ListViewGetCellTag {};
struct ListViewCellCountTag {};
struct ListViewCellSizeTag {};
struct ListViewRecycleTag {};

class ListView : public KestoEngine::ScriptComponent,
                 public KestoEngine::IBeginDragHandler,
                 public KestoEngine::IEndDragHandler {
  KESTO_TYPE(ListView, KestoEngine::ScriptComponent)

 public:
  using GetCellDelegate =
      KestoEngine::Callback<ListViewGetCellTag, KestoEngine::SceneObject*(int32_t)>;
  using CellCountDelegate = KestoEngine::Callback<ListViewCellCountTag, int32_t()>;
  using GetCellSizeDelegate =
      KestoEngine::Callback<ListViewCellSizeTag, KestoEngine::Vector2(int32_t)>;
  using RecycleCellDelegate =
      KestoEngine::Callback<ListViewRecycleTag, void(int32_t, KestoEngine::SceneObject*)>;

  struct CellData {
    KestoEngine::Handle<KestoEngine::SceneObject> Cell;
    int Index = 0;
  };

  GetCellDelegate GetCellDel;
  CellCountDelegate CellCountDel;
  GetCellSizeDelegate GetCellSizeDel;
  RecycleCellDelegate RecycleCellDel;
  int CellCount = 0;

  KestoEngine::ScrollRect* GetScrollRect();
  KestoEngine::UIRect* ScrollView();
  KestoEngine::UIRect* ScrollContent();
  int ActiveCellsStartIndex() const noexcept { return activeCellsStartIndex_; }
  int ActiveCellsEndIndex() const noexcept { return activeCellsEndIndex_; }
  bool IsJumping() const noexcept { return jumpIndex_ >= 0; }
  bool Dragging() const noexcept { return draging_; }
  // The live cells by ascending index.
  std::vector<KestoEngine::SceneObject*> ActiveCells();

  // Recomputes the content and rebuilds every cell at the next refresh, then runs `callback`
  // once (a later Reload before then replaces it).
  void Reload(KestoEngine::Action callback = nullptr);
  // Moves to the cell `index` (clamped to the cells; negative cancels a pending jump); a speed
  // above 0 moves that many normalised units a second, otherwise at once.
  void JumpToIndex(int index, float offset = 0, float speed = -1);

  void OnBeginDrag(KestoEngine::PointerEventData& data) override;
  void OnEndDrag(KestoEngine::PointerEventData& data) override;
  void OnUpdate() override;
  void OnLateUpdate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  virtual KestoEngine::Vector2 CalculateContentSize(int cellCount) = 0;
  // The cells to show at a normalised scroll position, end exclusive.
  virtual void CalculateCurrentActiveCellRange(KestoEngine::Vector2 scrollPosition, int& start,
                                               int& end) = 0;
  virtual void LayoutCell(KestoEngine::SceneObject* cell, int index) = 0;
  // The cell's offset from the start of the content.
  virtual KestoEngine::Vector2 GetCellPositionAtIndex(int index) = 0;
  virtual void UpdateCell(KestoEngine::SceneObject* /*cell*/, int /*index*/) {}
  virtual void UpdateSnapping() {}

 protected:
  ListView() = default;
  // Width (axis 0) or height (axis 1) of the content and of the viewport.
  KestoEngine::Vector2 ContentSize();
  KestoEngine::Vector2 ViewSize();
  // Moves the content's anchored coordinate towards `target` as the snapping rules say.
  void SnapAxis(int axis, float target, float speed);

 private:
  void Refresh(bool lateRefresh);
  void RefreshSize();
  void JumpStep();
  void RefreshData();
  void FullRebuild();
  void ActiveRefresh();
  void ResetVisibleCells(int start, int end);
  void CurrentRange(int& start, int& end);
  void Fetch(int index);
  void Recycle(const CellData& cell);
  void OnScrollChanged(KestoEngine::Vector2 position);
  // False once a callback has destroyed this list.
  bool Alive() const noexcept { return !IsDestroyed(); }

  KestoEngine::Handle<KestoEngine::ScrollRect> scrollRect_;
  KestoEngine::Handle<KestoEngine::ScrollRect> listened_;
  bool refreshSize_ = false;
  bool refreshData_ = false;
  KestoEngine::Action refreshCallback_;
  bool refreshActive_ = false;
  int activeCellsStartIndex_ = 0;
  int activeCellsEndIndex_ = 0;
  std::vector<CellData> activeCells_;
  bool draging_ = false;
  int jumpIndex_ = -1;
  float jumpOffset_ = 0;
  float jumpSpeed_ = -1;
};

class GridView : public ListView {
  KESTO_TYPE(GridView, ListView)

 public:
  enum class ScrollDirectionEnum { Horizontal = 0, Vertical = 1 };
  enum class FillDirectionEnum { Forward = 0, Reverse = 1 };

  GridView() = default;
  static void Describe(KestoEngine::Fields<GridView>& fields);

  ScrollDirectionEnum scrollDirection = ScrollDirectionEnum::Horizontal;
  FillDirectionEnum fillDirection = FillDirectionEnum::Forward;
  KestoEngine::Vector2 spacing{0};
  KestoEngine::Vector2 cellSize{0};
  int arrangeCount = 1;
  bool snapping = false;
  float snapSpeed = 5;

  KestoEngine::Vector2 CalculateContentSize(int cellCount) override;
  void CalculateCurrentActiveCellRange(KestoEngine::Vector2 scrollPosition, int& start,
                                       int& end) override;
  void LayoutCell(KestoEngine::SceneObject* cell, int index) override;
  KestoEngine::Vector2 GetCellPositionAtIndex(int index) override;
  void UpdateSnapping() override;

 private:
  // False when a cell has no extent or there are no cells a row: nothing is shown then.
  bool Usable() const;
  int StartIndex(float p, int axis) const;
  int EndIndex(float p, int axis) const;
};

class LinearView : public ListView {
  KESTO_TYPE(LinearView, ListView)

 public:
  enum class ScrollDirectionEnum { Horizontal = 0, Vertical = 1 };

  LinearView() = default;
  static void Describe(KestoEngine::Fields<LinearView>& fields);

  ScrollDirectionEnum scrollDirection = ScrollDirectionEnum::Horizontal;
  float spacing = 0;
  bool snapping = false;  // authored; nothing reads it
  // Each cell's extent along the axis and its start; reallocated only when too short.
  std::vector<float> cellSizeArray;
  std::vector<float> cellOffsetArray;

  KestoEngine::Vector2 CalculateContentSize(int cellCount) override;
  void CalculateCurrentActiveCellRange(KestoEngine::Vector2 scrollPosition, int& start,
                                       int& end) override;
  void LayoutCell(KestoEngine::SceneObject* cell, int index) override;
  KestoEngine::Vector2 GetCellPositionAtIndex(int index) override;

 private:
  int Axis() const { return scrollDirection == ScrollDirectionEnum::Horizontal ? 0 : 1; }
  // The first cell in [lo, hi) whose start is at or beyond p.
  int IndexAt(float p, int lo, int hi) const;
};

}  // namespace Corvath

KESTO_ENUM_NAMES(Corvath::GridView::ScrollDirectionEnum, {"Horizontal", 0}, {"Vertical", 1})
KESTO_ENUM_NAMES(Corvath::GridView::FillDirectionEnum, {"Forward", 0}, {"Reverse", 1})
KESTO_ENUM_NAMES(Corvath::LinearView::ScrollDirectionEnum, {"Horizontal", 0}, {"Vertical", 1})

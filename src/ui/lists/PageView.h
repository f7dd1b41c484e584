// Paged lists: equal pages along one axis, laid out so that the first and the last page can
// stand in the middle of the viewport; pages shrink with their distance from its centre, and
// snapping settles on the nearest. PageViewSimpleDelegate feeds any list view on its object from
// script callbacks, copying each cell from a template and destroying it when handed back, and
// can turn a fast sideways swipe into a jump to the next page.
#pragma once

#include "ui/lists/ListView.h"

namespace Corvath {

class PageView : public ListView {
  KESTO_TYPE(PageView, ListView)

 public:
  enum class PageDirectionEnum { Horizontal = 0, Vertical = 1 };

  PageView() = default;
  static void Describe(KestoEngine::Fields<PageView>& fields);

  PageDirectionEnum pageDirection = PageDirectionEnum::Horizontal;
  KestoEngine::Vector2 pageSize{0};
  float spacing = 0;
  float pageScale = 0.7f;
  float scaleRange = 200;  // world units to half scale; 0 or less: no scaling
  bool snapping = false;
  float snapSpeed = 1;

  // The page nearest the viewport's centre.
  int ActiveCellsMiddleIndex();

  KestoEngine::Vector2 CalculateContentSize(int cellCount) override;
  void CalculateCurrentActiveCellRange(KestoEngine::Vector2 scrollPosition, int& start,
                                       int& end) override;
  void LayoutCell(KestoEngine::SceneObject* cell, int index) override;
  KestoEngine::Vector2 GetCellPositionAtIndex(int index) override;
  void UpdateCell(KestoEngine::SceneObject* cell, int index) override;
  void UpdateSnapping() override;

 private:
  int Axis() const { return pageDirection == PageDirectionEnum::Horizontal ? 0 : 1; }
  float Pitch() const { return pageSize[Axis()] + spacing; }
  // Fractional page indices at a position along the content.
  float StartAt(float q);
  float EndAt(float q);
  // How far the content has scrolled from its start.
  float Scrolled();
};

struct PageCellCountTag {};
struct PageCellRefreshTag {};
struct PageCellRecycleTag {};

class PageViewSimpleDelegate : public KestoEngine::ScriptComponent,
                               public KestoEngine::IEndDragHandler {
  KESTO_TYPE(PageViewSimpleDelegate, KestoEngine::ScriptComponent)

 public:
  using NumberOfCellsDelegate = KestoEngine::Callback<PageCellCountTag, int32_t()>;
  using CellRefreshDelegate =
      KestoEngine::Callback<PageCellRefreshTag, void(int32_t, KestoEngine::SceneObject*)>;
  using CellRecycleDelegate =
      KestoEngine::Callback<PageCellRecycleTag, void(int32_t, KestoEngine::SceneObject*)>;

  PageViewSimpleDelegate() = default;
  static void Describe(KestoEngine::Fields<PageViewSimpleDelegate>& fields);

  KestoEngine::Handle<KestoEngine::SceneObject> cellPrefab;
  bool highSensitivity = false;
  NumberOfCellsDelegate NumberOfCellsDel;
  CellRefreshDelegate CellRefreshDel;
  CellRecycleDelegate CellRecycleDel;

  ListView* GetListView() const { return listView_.TryGet(); }

  void OnCreate() override;
  void OnDestroy() override;
  void OnEndDrag(KestoEngine::PointerEventData& data) override;

 private:
  int32_t Count();
  KestoEngine::SceneObject* MakeCell(int32_t index);
  void RecycleCell(int32_t index, KestoEngine::SceneObject* cell);

  KestoEngine::Handle<ListView> listView_;
  KestoEngine::Handle<KestoEngine::ScrollRect> scrollRect_;
};

}  // namespace Corvath

KESTO_ENUM_NAMES(Corvath::PageView::PageDirectionEnum, {"Horizontal", 0}, {"Vertical", 1})

// What lets scripts feed and page the recycling lists: ListViewSimpleDelegate is the scroller's
// data source on its object, asking script callbacks for the count, the sizes and each cell's
// contents; ListViewCell remembers how to refill itself; ListViewPageScroll and
// ListViewPageScroll2 turn a scroller or a list view into pages that a swipe or a page toggle
// turns. ListViewDelegate is a plain-object data source whose callbacks nothing fills.
#pragma once

#include <vector>

#include "kesto/base/Callback.h"
#include "kesto/events/EventHandlers.h"
#include "kesto/widgets/Toggle.h"
#include "ui/lists/ListView.h"
#include "ui/lists/VarnelScroller.h"

namespace Corvath {

struct ListViewCellRefreshTag {};

class ListViewCell : public VarnelScrollerCellView {
  KESTO_TYPE(ListViewCell, VarnelScrollerCellView)

 public:
  using RefreshCell = KestoEngine::Callback<ListViewCellRefreshTag, void()>;
  ListViewCell() = default;
  RefreshCell refreshCell;
  void RefreshCellView() override;
  void OnDestroy() override { refreshCell = nullptr; }
};

struct SimpleCountTag {};
struct SimpleSizeTag {};
struct SimpleRefreshTag {};

class ListViewSimpleDelegate : public KestoEngine::ScriptComponent, public IVarnelScrollerDelegate {
  KESTO_TYPE(ListViewSimpleDelegate, KestoEngine::ScriptComponent)

 public:
  using NumberOfCellsDelegate = KestoEngine::Callback<SimpleCountTag, int32_t()>;
  using CellSizeDelegate = KestoEngine::Callback<SimpleSizeTag, int32_t(int32_t)>;
  using CellRefreshDelegate =
      KestoEngine::Callback<SimpleRefreshTag, void(ListViewCell*, int32_t, int32_t)>;

  ListViewSimpleDelegate() = default;
  static void Describe(KestoEngine::Fields<ListViewSimpleDelegate>& fields);

  KestoEngine::Handle<ListViewCell> cellPrefab;
  NumberOfCellsDelegate NumberOfCellsDel;
  CellSizeDelegate CellSizeDel;
  CellRefreshDelegate CellRefreshDel;

  ListViewCell* GetCellPrefab() const { return cellPrefab.TryGet(); }
  void SetCellPrefab(ListViewCell* c);
  // A plain copy of the template.
  ListViewCell* CreateCell();

  int GetNumberOfCells(VarnelScroller* scroller) override;
  float GetCellViewSize(VarnelScroller* scroller, int dataIndex) override;
  VarnelScrollerCellView* GetCellView(VarnelScroller* scroller, int dataIndex,
                                      int cellIndex) override;

  void OnCreate() override;
  void OnDestroy() override;

 private:
  float TemplateSize(VarnelScroller* scroller) const;
  KestoEngine::Handle<VarnelScroller> scroller_;
  KestoEngine::Handle<KestoEngine::UIRect> cellPrefabRect_;
};

struct PlainCountTag {};
struct PlainSizeTag {};
struct PlainCellTag {};

class ListViewDelegate : public KestoEngine::Object, public IVarnelScrollerDelegate {
  KESTO_TYPE(ListViewDelegate, KestoEngine::Object)

 public:
  using NumberOfCellsDelegate = KestoEngine::Callback<PlainCountTag, int32_t()>;
  using CellViewSizeDelegate = KestoEngine::Callback<PlainSizeTag, int32_t(int32_t)>;
  using CellViewDelegate =
      KestoEngine::Callback<PlainCellTag,
                            VarnelScrollerCellView*(VarnelScroller*, int32_t, int32_t)>;

  ListViewDelegate() = default;
  int GetNumberOfCells(VarnelScroller* scroller) override;
  float GetCellViewSize(VarnelScroller* scroller, int dataIndex) override;
  VarnelScrollerCellView* GetCellView(VarnelScroller* scroller, int dataIndex,
                                      int cellIndex) override;

 private:
  NumberOfCellsDelegate numberOfCellsDel_;
  CellViewSizeDelegate cellViewSizeDel_;
  CellViewDelegate cellViewDel_;
};

// The pager's shared state and rules; the two pagers differ in what they page.
class PageScrollBase : public KestoEngine::ScriptComponent,
                       public KestoEngine::IBeginDragHandler,
                       public KestoEngine::IEndDragHandler {
  KESTO_TYPE(PageScrollBase, KestoEngine::ScriptComponent)

 public:
  static void Describe(KestoEngine::Fields<PageScrollBase>& fields);
  std::vector<KestoEngine::Handle<KestoEngine::Toggle>> pageToggles;
  int pageCellNumber = 5;
  float touchDelta = 75;   // screen units of drag that turn the page
  float touchSpeed = 150;  // units a second of drag that turn the page
  KestoEngine::Action JumpToPageEvent;

  int GetNowPage() const noexcept { return currentPage_; }
  void SetPageCount(int n) { pageCount_ = n; }
  int PageCount() const noexcept { return pageCount_; }
  void SetPageCellNumBer(int n) {
    if (n > 0) pageCellNumber = n;
  }
  virtual void JumpToPage(int page) = 0;
  virtual void JumpToPageImmidate(int page) = 0;

  void OnBeginDrag(KestoEngine::PointerEventData& data) override;
  void OnEndDrag(KestoEngine::PointerEventData& data) override;
  void OnDestroy() override;

 protected:
  PageScrollBase() = default;
  void ListenToToggles();
  // Sets toggle `page` on without its own listener jumping again.
  void SetToggleQuietly(int page);
  int PageFromScroll();
  virtual bool HorizontalAxis() const = 0;
  virtual bool Vetoed(float) const { return false; }
  void RaisePageEvent();

  KestoEngine::Handle<KestoEngine::ScrollRect> scrollRect_;
  std::vector<KestoEngine::ToggleEvent::Listener> toggleListeners_;
  float dragBeginPosition_ = 0, dragBeginTime_ = 0;
  int dragBeginPage_ = 0;
  int pageCount_ = 0;
  int currentPage_ = 0;
};

struct PageVetoTag {};

class ListViewPageScroll : public PageScrollBase {
  KESTO_TYPE(ListViewPageScroll, PageScrollBase)

 public:
  using ChangeCheck = KestoEngine::Callback<PageVetoTag, bool(float)>;
  ListViewPageScroll() = default;
  static void Describe(KestoEngine::Fields<ListViewPageScroll>& fields);

  float duration = 0.2f;  // seconds of the page tween
  void SetChangeAction(ChangeCheck check) { changeFuncCheck_ = std::move(check); }
  void JumpToPage(int page) override;
  void JumpToPageImmidate(int page) override;
  void OnCreate() override;

 protected:
  bool HorizontalAxis() const override;
  bool Vetoed(float drag) const override;

 private:
  void Arrived(int page);
  KestoEngine::Handle<VarnelScroller> scroller_;
  ChangeCheck changeFuncCheck_;
};

class ListViewPageScroll2 : public PageScrollBase {
  KESTO_TYPE(ListViewPageScroll2, PageScrollBase)

 public:
  ListViewPageScroll2() = default;
  static void Describe(KestoEngine::Fields<ListViewPageScroll2>& fields);

  bool withoutToggle = false;
  void JumpToPage(int page) override;
  void JumpToPageImmidate(int page) override;
  void JumpToPageImmidateWithoutToggle(int page);
  void OnCreate() override;

 protected:
  bool HorizontalAxis() const override;

 private:
  KestoEngine::Handle<ListView> listView_;
};

}  // namespace Corvath

-- The list, scroller, pager and widget tables as scripts see them: argument shapes, defaults,
-- callbacks and events.
local E = KestoEngine
local UI = KestoEngine.UI

local function scrollObject(name)
  local o = E.SceneObject.New(name)
  o:AddComponent(typeof(E.UIRect))
  o:AddComponent(typeof(UI.ScrollRect))
  return o
end

test("a list view's jump takes one to three values and names itself when given others", function()
  local o = scrollObject("list")
  o:SetActive(false)
  o:AddComponent(typeof(PageView))
  local list = o:GetComponent(typeof(Corvath.ListView))
  list:JumpToIndex(3)
  list:JumpToIndex(3, 10)
  list:JumpToIndex(3, 10, 2)
  assert(list.IsJumping)
  list:JumpToIndex(-1)
  assert(not list.IsJumping, "a negative index cancels the jump")
  for _, call in ipairs({function() list:JumpToIndex() end,
                         function() list:JumpToIndex(1, 2, 3, 4) end}) do
    local ok, err = pcall(call)
    assert(not ok and tostring(err):find("ListView.JumpToIndex"), tostring(err))
  end
  list.GetCellSizeDel = Corvath.ListView.GetCellSizeDelegate(function(i) return Vector2.New(i, i) end)
  assert(list.GetCellSizeDel ~= nil)
  assert(Corvath.ListView.GetCellDelegate ~= nil and Corvath.ListView.RecycleCellDelegate ~= nil)
end)

test("the scroller's jump takes one to eight values and its tween type shows two names", function()
  local o = scrollObject("scroller")
  local s = o:AddComponent(typeof(VarnelUI.VarnelScroller.VarnelScroller))
  local T = VarnelUI.VarnelScroller.VarnelScroller.TweenType
  assert(T.immediate ~= nil and T.linear ~= nil and T.spring == nil and T.IntToEnum(2) ~= nil)
  s:JumpToDataIndex(0)
  local done = false
  s:JumpToDataIndex(0, 0, 0, true, T.immediate, 0, function() done = true end, false)
  assert(done, "an immediate jump completes at once")
  local ok, err = pcall(function() s:JumpToDataIndex(0, 0, 0, true, T.immediate, 0, nil, false, 1) end)
  assert(not ok and tostring(err):find("JumpToDataIndex"), tostring(err))
  ok, err = pcall(function() s:JumpToDataIndex(-1) end)
  assert(not ok and tostring(err):find("dataIndex %-1"), tostring(err))
  s.spacing = 4
  assert(s.spacing == 4 and s.ScrollRect ~= nil and s.EndCellViewIndex == 0)
  s.scrollerEndScrolled = VarnelUI.VarnelScroller.ScrollerScrollingEndDelegate(function() end)
  s.scrollerEndScrolled = nil
end)

test("the script data source's callbacks replace each other and nil clears them", function()
  local o = scrollObject("source")
  o:AddComponent(typeof(VarnelUI.VarnelScroller.VarnelScroller))
  local d = o:AddComponent(typeof(ListViewSimpleDelegate))
  assert(d:GetNumberOfCells(nil) == 0, "no count callback: no cells")
  d.NumberOfCellsDel = ListViewSimpleDelegate.NumberOfCellsDelegate(function() return 7 end)
  assert(d:GetNumberOfCells(nil) == 7)
  assert(d:GetCellViewSize(nil, 0) == 10, "no size callback and no template: 10")
  d.CellSizeDel = ListViewSimpleDelegate.CellSizeDelegate(function(i) return 30 + i end)
  assert(d:GetCellViewSize(nil, 2) == 32)
  d.CellSizeDel = ListViewSimpleDelegate.CellSizeDelegate(function() error("bad size") end)
  assert(d:GetCellViewSize(nil, 2) == 10, "a failing size callback falls back to the template's")
  d.CellRefreshDel = ListViewSimpleDelegate.CellRefreshDelegate(function() end)
  d.CellRefreshDel = nil
  assert(d.CellRefreshDel == nil)
end)

test("a pager's page event adds with + and refuses a plain function", function()
  local o = scrollObject("pager")
  o:AddComponent(typeof(VarnelUI.VarnelScroller.VarnelScroller))
  local page = o:AddComponent(typeof(ListViewPageScroll))
  local ok = pcall(function() page.JumpToPageEvent = function() end end)
  assert(not ok, "a plain function is not an event")
  -- Both pagers bind one inherited event; each refusal names its own class.
  local page2 = scrollObject("pager2"):AddComponent(typeof(ListViewPageScroll2))
  for p, name in pairs({[page] = "ListViewPageScroll", [page2] = "ListViewPageScroll2"}) do
    local _, err = pcall(function() p.JumpToPageEvent = function() end end)
    local want = "The event '" .. name .. ".JumpToPageEvent' can only appear"
    assert(tostring(err):find(want, 1, true), tostring(err))
  end
  page.JumpToPageEvent = page.JumpToPageEvent + System.Action(function() end)
  page:SetPageCount(3)
  assert(page:GetNowPage() == 0)
  page:JumpToPage(5)
  assert(page:GetNowPage() == 0, "a page past the last is ignored")
end)

test("a loop view moves with defaults; static tables are called on the table", function()
  local o = scrollObject("loop")
  local loop = o:AddComponent(typeof(LoopScrollView))
  loop:Move()
  assert(loop.childCount == 0 and loop:GetSingleChildNormalizePos() == 0)
  local go = E.SceneObject.New("panel")
  go:AddComponent(typeof(E.UIRect))
  local a = SafeAreaAdpater.Bind(go)
  assert(a ~= nil and SafeAreaAdpater.Bind(go) == a)
  local ok = pcall(function() SafeAreaAdpater:Bind(go) end)
  assert(not ok, "called with an object first, one argument too many")
  local e = NodePrefabElement.New()
  assert(e.prefab == nil)
  e = NodePrefabElement.New(go)
  assert(e.prefab == go)
  assert(not pcall(function() NodePrefabElement.New(go, go) end))
end)

test("a dropdown with two sets swaps them while its list is open", function()
  local o = E.SceneObject.New("choice")
  o:AddComponent(typeof(E.UIRect))
  local d = o:AddComponent(typeof(DropdownEx))
  d:AddOptions({"一", "二", "三"})
  assert(d.options.Count == 3 and d.value == 0)
  d.value = 5
  assert(d.value == 2, "the value is clamped to the options")
  d:ClearOptions()
  assert(d.options.Count == 0 and d.value == 0)
  d:AddOptions({UI.Dropdown.OptionData.New("甲")})
  assert(d.options[0].text == "甲")
  -- The string list and the runtime's list hold options too.
  local names = System.Collections.List_string.New()
  names:Add("乙")
  d:AddOptions(names)
  local mixed = tolk.List.New()
  mixed:Add("丙")
  mixed:Add(UI.Dropdown.OptionData.New("丁"))
  d:AddOptions(mixed)
  assert(d.options.Count == 4 and d.options[1].text == "乙" and d.options[3].text == "丁")
  assert(not pcall(d.AddOptions, d, 5))
end)

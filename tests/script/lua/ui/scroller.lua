-- The recycling scroller from a template, fed by its script data source and driven by raw
-- pointer events, read back as pixels.
local names = screen:GetComponent(typeof(UINameTable))
local UIImage = KestoEngine.UI.UIImage

local steps = {}
local function step(name, fn) steps[#steps + 1] = {name = name, fn = fn} end
local function near(a, b) return math.abs(a - b) <= 3 end

-- Seven colours that tell the data index apart; row k of a cell is its index's colour.
local function colour(d) return (d % 7) * 36, 255 - (d % 7) * 36, 120 end
local function indexAt(x, y)
  local r, g, b = read_pixel(x, y)
  if b < 100 or b > 140 then return nil end
  return math.floor(r / 36 + 0.5)
end

local function feed(obj, count)
  local d = obj:GetComponent(typeof(ListViewSimpleDelegate))
  local s = obj:GetComponent(typeof(VarnelUI.VarnelScroller.VarnelScroller))
  d.NumberOfCellsDel = ListViewSimpleDelegate.NumberOfCellsDelegate(function() return count end)
  d.CellSizeDel = ListViewSimpleDelegate.CellSizeDelegate(function() return 20 end)
  d.CellRefreshDel = ListViewSimpleDelegate.CellRefreshDelegate(function(cell, data, index)
    cell.name = tostring(data)
    local r, g, b = colour(data)
    cell:GetComponent(typeof(UIImage)).color = Color.New(r / 255, g / 255, b / 255, 1)
  end)
  s:ReloadData()
  return s, d
end

local function fling(x, fromY, toY)
  push_touch("down", 0, x, fromY)
  frames(1)
  for k = 1, 4 do
    push_touch("move", 0, x, fromY + (toY - fromY) * k / 4)
    frames(1)
  end
  push_touch("up", 0, x, toY)
end

-- The live cells of a scroller: its container's children that are cells.
local function cells(s)
  local container = s.ScrollRect.content
  local out = {}
  for k = 0, container.childCount - 1 do
    local c = container:GetChild(k)
    local n = tonumber(c.sceneObject.name)
    if n and c.sceneObject.activeSelf then out[#out + 1] = {t = c, data = n} end
  end
  return out, container.childCount
end

step("through a fling over 10,000 cells the viewport stays covered, coloured by index and bounded", function()
  local s = feed(names:Find("Scroller"), 10000)
  frames(2)
  local pool = names:Find("Scroller").transform:Find("Recycled Cells")
  local function check()
    local live, children = cells(s)
    assert(children + pool.childCount <= 16, "cell objects stay bounded: " .. children + pool.childCount)
    for _, c in ipairs(live) do
      local p = c.t.position
      local y = p.y - 10
      if y > 2 and y < 198 then
        local r, g, b = read_pixel(30, y)
        local er, eg, eb = colour(c.data)
        assert(near(r, er) and near(g, eg) and near(b, eb),
               string.format("cell %d at %d shows %d,%d,%d", c.data, y, r, g, b))
      end
    end
    for y = 1, 199, 3 do
      assert(indexAt(30, y) ~= nil, "the viewport is covered at " .. y)
    end
  end
  check()
  fling(30, 20, 180)
  for _ = 1, 30 do
    frames(1)
    check()
  end
  assert(s.ScrollPosition > 200, "the fling carried the list: " .. s.ScrollPosition)
end)

step("a looping scroller stays continuous across its wrap and keeps its speed", function()
  local s = feed(names:Find("Looper"), 7)
  frames(2)
  local wraps, lastPos, lastVelocity = 0, s.ScrollPosition, 0
  local function continuous()
    local prev
    for y = 195, 5, -5 do
      local d = indexAt(100, y)
      assert(d, "covered at " .. y)
      if prev then
        assert(d == prev or d == (prev + 1) % 7, string.format("%d follows %d at %d", d, prev, y))
      end
      prev = d
    end
  end
  for round = 1, 3 do
    fling(100, 20, 190)
    for _ = 1, 40 do
      frames(1)
      continuous()
      local pos, v = s.ScrollPosition, s.Velocity.y
      if math.abs(pos - lastPos) > 100 then
        wraps = wraps + 1
        assert(math.abs(v) > 0.5 * math.abs(lastVelocity) and math.abs(v) > 1,
               string.format("the speed survives the wrap: %f then %f", lastVelocity, v))
      end
      lastPos, lastVelocity = pos, v
    end
  end
  assert(wraps >= 1, "the position wrapped")
end)

step("a fling comes to rest, snaps to a cell and has its inertia back", function()
  local obj = names:Find("Snapper")
  local s = feed(obj, 50)
  frames(2)
  fling(170, 30, 110)
  local scroll = s.ScrollRect
  wait_until(function() return scroll.velocity.y == 0 and s.ScrollPosition > 0 end, 600)
  frames(30)
  local rest = s.ScrollPosition
  assert(math.abs(rest / 20 - math.floor(rest / 20 + 0.5)) < 0.01, "snapped to a cell: " .. rest)
  -- Inertia is back: released while moving fast, the list coasts on (until it is slow enough
  -- to snap).
  fling(170, 30, 110)
  frames(1)
  local at = s.ScrollPosition
  frames(1)
  assert(s.ScrollPosition > at + 1, "the list coasts after the release")
end)

step("callbacks that reload, clear or raise leave the scroller sound", function()
  local obj = names:Find("Scroller")
  local s, d = feed(obj, 100)
  frames(2)
  -- A fill that raises is logged, and its cell is still shown.
  d.CellRefreshDel = ListViewSimpleDelegate.CellRefreshDelegate(function(cell, data)
    cell.name = tostring(data)
    if data == 2 then error("no data for 2") end
  end)
  s:ReloadData()
  frames(1)
  local found = false
  for _, c in ipairs(cells(s)) do if c.data == 2 then found = true end end
  assert(found)
  -- A visibility callback that clears everything, and one that reloads.
  local cleared = false
  s.cellViewVisibilityChanged = VarnelUI.VarnelScroller.CellViewVisibilityChangedDelegate(function(view)
    if not cleared then
      cleared = true
      s:ClearAll()
    end
  end)
  s:ReloadData()
  frames(2)
  assert(cleared)
  local reloads = 0
  s.cellViewVisibilityChanged = VarnelUI.VarnelScroller.CellViewVisibilityChangedDelegate(function(view)
    -- The second cell to show reloads while the pass that shows them is still adding.
    if view.active and reloads < 2 then
      reloads = reloads + 1
      if reloads == 2 then s:ReloadData() end
    end
  end)
  s:ReloadData()
  frames(2)
  assert(reloads == 2)
  s.cellViewVisibilityChanged = nil
  -- The reload inside the pass left each live cell once, in data order, one after another.
  local live = cells(s)
  assert(#live > 1, "cells after the reload")
  for k = 2, #live do
    assert(live[k].data == live[k - 1].data + 1, "cell " .. live[k].data .. " after " .. live[k - 1].data)
  end
  -- A raise in the range callback reaches the caller.
  s.scrollerEndScrolled = VarnelUI.VarnelScroller.ScrollerScrollingEndDelegate(function()
    error("range")
  end)
  assert(not pcall(function() s:ReloadData() end))
  s.scrollerEndScrolled = nil
  s:ReloadData()
  frames(2)
  assert(#cells(s) > 0)
end)

test("the scroller, step by step", function()
  for _, st in ipairs(steps) do
    local ok, err = pcall(st.fn)
    if not ok then error(st.name .. ": " .. tostring(err), 0) end
  end
end)

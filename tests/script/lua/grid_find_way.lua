-- The grid path finder from a script: masks packed by Python's lzma, waypoints against a plain
-- implementation of the same search (tests/world/make_grid_cases.py), and the edge rules.
local cases = require("lib.grid_cases")

local function path_of(g)
  local out = {}
  for i = 0, g:GetPathLenth() - 1 do
    local x, y = g:GetPathPoint(i, nil, nil)
    out[#out + 1] = x
    out[#out + 1] = y
  end
  return table.concat(out, ",")
end

local function edges()
  local e = cases.edges
  local g = GridFindWay.New(e.width, e.height)
  g:LoadData(e.width, e.height, e.mask)
  return g, e
end

test("searches give the reference waypoints", function()
  local g = GridFindWay.New(64, 64)
  for _, map in ipairs(cases) do
    g:LoadData(map.width, map.height, map.mask)
    assert(g.Width == map.width and g.Height == map.height)
    for n, s in ipairs(map.searches) do
      local found = g:FindWay(s[1], s[2], s[3], s[4])
      assert(found == s[6], ("map %dx%d search %d: found %s"):format(map.width, map.height, n, tostring(found)))
      g:GenerateInflexPoints(s[5])
      local want = table.concat(s[7], ",")
      local got = path_of(g)
      assert(got == want, ("map %dx%d search %d: %s, not %s"):format(map.width, map.height, n, got, want))
    end
  end
end)

test("end points and cell types", function()
  local g, e = edges()
  assert(not g:FindWay(0, 0, 0, 0), "start equal to goal")
  assert(not g:FindWay(0, 0, 3, 2), "goal on a border cell")
  assert(not g:FindWay(0, 0, 3, 4), "goal on an obstacle-way cell")
  assert(g:IsInSafeArea(-1, 0) and g:IsHighArea(e.width, 0) and not g:IsWaterWay(-1, 0))
  assert(g:IsInSafeArea(6, 2) and g:IsWaterWay(6, 4) and g:IsHighArea(7, 4) and g:IsWaterRipple(0, 5))
  assert(g:IsBlock(3, 2) and g:IsBlock(3, 4) and g:IsBlock(7, 4) and not g:IsBlock(7, 4, true))
  assert(not g:IsBlock(2, 1, false, true) and g:IsBlock(-1, 0, false, true))
  assert(not g:FindWay(0, 0, 7, 4) and g:FindWay(0, 0, 7, 4, true))
end)

test("run-time blocks, by flat index, survive a load", function()
  local g, e = edges()
  assert(g:FindWay(0, 0, 7, 0))
  g:SetBlock(e.width + 7, -1) -- the flat index of (7, 0)
  assert(g:IsBlock(7, 0) and not g:FindWay(0, 0, 7, 0))
  g:LoadData(e.width, e.height, e.mask)
  assert(g:IsBlock(7, 0), "a load keeps run-time blocks")
  g:RevertBlock(7, 0)
  assert(g:FindWay(0, 0, 7, 0))
  g:SetBlock(1000, 1000) -- outside the buffers: nothing
end)

test("path reduction", function()
  local g = edges()
  -- A straight run along the top row: three collinear points become two.
  assert(g:FindWay(0, 0, 7, 0))
  g:GenerateInflexPoints(0)
  assert(path_of(g) == "0,0,7,0", path_of(g))
  -- Around the wall: the corner stays, and range 0 keeps the goal last.
  assert(g:FindWay(1, 2, 3, 3))
  g:GenerateInflexPoints(0)
  local p = path_of(g)
  assert(p:match("^1,2,") and p:match(",3,3$") and g:GetPathLenth() >= 3, p)
  g:GenerateInflexPoints(2)
  local x, y = g:GetPathPoint(g:GetPathLenth() - 1, nil, nil)
  assert((x - 3) ^ 2 + (y - 3) ^ 2 <= 4 and not (x == 3 and y == 3), x .. "," .. y)
  -- A range reaching back to the start leaves no path.
  g:GenerateInflexPoints(50)
  assert(g:GetPathLenth() == 0)
  -- After a failed search, a reload or an early refusal nothing stale comes back.
  assert(g:FindWay(0, 0, 7, 0))
  assert(not g:FindWay(0, 0, 0, 0))
  g:GenerateInflexPoints(0)
  assert(g:GetPathLenth() == 0)
  assert(g:FindWay(0, 0, 7, 0))
  g:LoadData(cases.edges.width, cases.edges.height, cases.edges.mask)
  g:GenerateInflexPoints(0)
  assert(g:GetPathLenth() == 0)
  local ok, err = pcall(g.GetPathPoint, g, 0, nil, nil)
  assert(not ok and err:find("GridFindWay.GetPathPoint: index takes", 1, true), err)
end)

test("ignoring expanded cells never loops back to the start", function()
  local g = edges()
  for _, goal in ipairs({ { 7, 0 }, { 1, 5 }, { 5, 3 } }) do
    assert(g:FindWay(0, 0, goal[1], goal[2], false, true))
    g:GenerateInflexPoints(0)
    local x, y = g:GetPathPoint(0, nil, nil)
    assert(x == 0 and y == 0 and g:GetPathLenth() >= 2)
  end
end)

test("lines", function()
  local g = edges()
  assert(g:IsWayLine(0, 0, 7, 0) and not g:IsWayLine(0, 2, 5, 2) and not g:IsWayLine(0, 0, 3, 2))
  assert(g:IsWayLine(0, 0, 0, 0))
  local x, y = g:GetLineEndXY(0, 2, 6, 2, nil, nil)
  assert(x == 1 and y == 2, x .. "," .. y)
  x, y = g:GetLineEndXY(0, 0, 7, 0, nil, nil)
  assert(x == 6 and y == 0, "the end itself is never the result")
  x, y = g:GetLineEndXY2(0, 2, 2, 2, nil, nil)
  assert(x == 1 and y == 2, x .. "," .. y)
  local tx, ty, tr = g:GetTargetXY(0, 0, 1, 1, 2, nil, nil, nil)
  assert(tx == 0 and ty == 0 and tr == 0)
  tx, ty, tr = g:GetTargetXY(0, 0, 7, 0, 3, nil, nil, nil)
  assert(tx == 5 and ty == 0 and tr == 1, tx .. "," .. ty .. "," .. tr)
  -- From a wall cell: right, right-down, down, left, ... the first open one.
  x, y = g:FindNearestValidPoint(2, 1, 3, nil, nil)
  assert(x == 1 and y == 1, x .. "," .. y)
  x, y = g:FindNearestValidPoint(3, 1, 3, nil, nil)
  assert(x == 4 and y == 2, x .. "," .. y)
  x, y = g:FindNearestValidPoint(1, 1, 3, nil, nil)
  assert(x == 1 and y == 1)
end)

test("bad maps and arguments are script errors", function()
  local e = cases.edges
  local g = GridFindWay.New(e.width, e.height)
  local bad = {
    { e.width, e.height, e.short, "input .lzma is too short" },
    { e.width, e.height, e.truncated, "corrupt" },
    { e.width, e.height, e.garbage, "" },
    { e.width, e.height, "not base64!", "Base64" },
    { -1, 4, e.mask, "32767" },
    { 40000, 1, e.mask, "32767" },
  }
  for _, b in ipairs(bad) do
    local ok, err = pcall(g.LoadData, g, b[1], b[2], b[3])
    assert(not ok and tostring(err):find(b[4], 1, true), tostring(err))
    assert(g.Width == 0 and not g:FindWay(0, 0, 1, 0))
  end
  local small = GridFindWay.New(2, 2)
  local ok, err = pcall(small.LoadData, small, 2, 2, e.mask)
  assert(not ok and err:find("more than the 4 cells reserved"), err)
  ok, err = pcall(GridFindWay.New, 4)
  assert(not ok and err:find("invalid arguments to ctor method: GridFindWay.New"), err)
  ok, err = pcall(GridFindWay.New, 4, -2)
  assert(not ok)
  -- A larger map than reserved grows the buffers and loads.
  small = GridFindWay.New(2, 2)
  small:LoadData(e.width, e.height, e.mask)
  assert(small.Width == e.width and small:FindWay(0, 0, 7, 0))
end)

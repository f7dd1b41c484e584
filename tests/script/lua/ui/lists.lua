-- Lists, drag and drop and a dropdown from a template, driven by raw pointer events and read
-- back as pixels.
local names = screen:GetComponent(typeof(UINameTable))
local UIImage = KestoEngine.UI.UIImage

local function near(a, b) return math.abs(a - b) <= 3 end
local function drag(fromX, fromY, toX, toY, steps, finger)
  finger = finger or 0
  push_touch("down", finger, fromX, fromY)
  frames(1)
  for k = 1, steps do
    push_touch("move", finger, fromX + (toX - fromX) * k / steps, fromY + (toY - fromY) * k / steps)
    frames(1)
  end
  push_touch("up", finger, toX, toY)
  frames(1)
end
local function tap(x, y)
  push_touch("down", 0, x, y)
  frames(1)
  push_touch("up", 0, x, y)
  frames(2)
end

local steps = {}
local function step(name, fn) steps[#steps + 1] = {name = name, fn = fn} end

-- The bag: 10,000 cells, coloured by their index.
local bag = names:Find("Bag")
local feed = bag:GetComponent(typeof(PageViewSimpleDelegate))
local list = bag:GetComponent(typeof(Corvath.ListView))
local content = bag.transform:GetChild(0)
local N = 10000
local function colour(i) return (i % 5) * 50, math.floor(i / 5) % 5 * 50, 200 end
local refreshed = 0

-- Every cell in the viewport shows its own index's colour, no pixel of the viewport is bare,
-- and the number of cell objects stays that of a screen.
local function checkBag()
  local n = content.childCount
  assert(n <= 24, "cell objects stay bounded: " .. n)
  for k = 0, n - 1 do
    local c = content:GetChild(k)
    local i = tonumber(c.sceneObject.name)
    local p = c.position
    local x, y = p.x + 4, p.y - 10
    if y > 3 and y < 157 then
      local r, g, b = read_pixel(x, y)
      local er, eg, eb = colour(i)
      assert(near(r, er) and near(g, eg) and near(b, eb),
             string.format("cell %d at %d,%d shows %d,%d,%d", i, x, y, r, g, b))
    end
  end
  for y = 1, 159, 2 do
    for _, x in ipairs({3, 53}) do
      local _, _, b = read_pixel(x, y)
      assert(b > 150, string.format("the viewport is covered at %d,%d", x, y))
    end
  end
end

step("a bag of 10,000 cells stays covered, coloured by index and bounded through a fling", function()
  feed.NumberOfCellsDel = PageViewSimpleDelegate.NumberOfCellsDelegate(function() return N end)
  feed.CellRefreshDel = PageViewSimpleDelegate.CellRefreshDelegate(function(i, cell)
    refreshed = refreshed + 1
    cell:SetActive(true)  -- copies of an inactive template
    cell.name = tostring(i)
    local r, g, b = colour(i)
    cell:GetComponent(typeof(UIImage)).color = Color.New(r / 255, g / 255, b / 255, 1)
  end)
  local reloaded = 0
  list:Reload(function() reloaded = reloaded + 1 end)
  wait_until(function() return reloaded == 1 end)
  frames(2)
  checkBag()
  local firstTop = tonumber(content:GetChild(0).sceneObject.name)
  -- A quick upward fling on the cells' edges (their icons take drags of their own).
  push_touch("down", 0, 3, 20)
  frames(1)
  for k = 1, 5 do
    push_touch("move", 0, 3, 20 + k * 25)
    frames(1)
    checkBag()
  end
  push_touch("up", 0, 3, 145)
  local moving = 0
  for _ = 1, 40 do
    frames(1)
    checkBag()
  end
  local scroll = bag:GetComponent(typeof(KestoEngine.UI.ScrollRect))
  local v = scroll.velocity.y
  wait_until(function() return math.abs(scroll.velocity.y) < 1 end, 900)
  frames(2)
  checkBag()
  local top = 1e9
  for k = 0, content.childCount - 1 do
    top = math.min(top, tonumber(content:GetChild(k).sceneObject.name))
  end
  assert(top > firstTop + 20, "the fling carried the list on: " .. top)
end)

step("the scrollbar shows the position and moves the list", function()
  local scroll = bag:GetComponent(typeof(KestoEngine.UI.ScrollRect))
  local before = scroll.verticalNormalizedPosition
  assert(before < 1, "scrolled away from the top")
  -- The handle is at most a pixel or two long on 5,000 rows; a press below it pages down.
  tap(104, 2)
  frames(2)
  assert(scroll.verticalNormalizedPosition < before, "a press beside the handle paged towards it")
  checkBag()
  -- A rebuild tells of a move of the content at once, not at the end of the frame.
  local heard = 0
  local function listener() heard = heard + 1 end
  scroll.onValueChanged:AddListener(listener)
  local at = scroll.content.anchoredPosition
  scroll.content.anchoredPosition = at + Vector2.New(0, 7)
  scroll:Rebuild(2)
  assert(heard == 1, "heard " .. heard)
  scroll.content.anchoredPosition = at
  scroll:Rebuild(2)
  scroll:Rebuild(2)
  assert(heard == 2, "a rebuild with nothing moved tells nothing")
  scroll.onValueChanged:RemoveListener(listener)
end)

step("jumping to the last cell and reloading to none and back", function()
  list:JumpToIndex(N - 1)
  frames(3)
  local scroll = bag:GetComponent(typeof(KestoEngine.UI.ScrollRect))
  assert(scroll.verticalNormalizedPosition < 0.01, "at the end: " .. scroll.verticalNormalizedPosition)
  local last = false
  for k = 0, content.childCount - 1 do
    if content:GetChild(k).sceneObject.name == tostring(N - 1) then last = true end
  end
  assert(last, "the last cell is shown")
  -- A reload from the reload callback keeps its own callback; a count of 0 shows nothing.
  local count, calls = 0, {}
  feed.NumberOfCellsDel = PageViewSimpleDelegate.NumberOfCellsDelegate(function() return count end)
  list:Reload(function()
    calls[#calls + 1] = "first"
    count = 30
    list:Reload(function() calls[#calls + 1] = "second" end)
  end)
  wait_until(function() return #calls == 2 end)
  assert(calls[1] == "first" and calls[2] == "second")
  -- The old position lies past the short list's end; the scroll view springs back to it.
  wait_until(function() return content.childCount > 0 end)
  frames(2)
  assert(content.childCount <= 24)
  -- Errors in the fill are logged, and the cell is still shown.
  feed.CellRefreshDel = PageViewSimpleDelegate.CellRefreshDelegate(function(i, cell)
    cell:SetActive(true)
    cell.name = tostring(i)
    if i == 3 then error("no data for 3") end
  end)
  local done = false
  list:JumpToIndex(0)
  list:Reload(function() done = true end)
  wait_until(function() return done end)
  frames(1)
  local three = false
  for k = 0, content.childCount - 1 do
    if content:GetChild(k).sceneObject.name == "3" then three = true end
  end
  assert(three)
end)

step("a dragged icon draws above the cells after it, is dropped on the slot and goes back", function()
  feed.CellRefreshDel = PageViewSimpleDelegate.CellRefreshDelegate(function(i, cell)
    cell:SetActive(true)
    cell.name = tostring(i)
    local icon = cell.transform:GetChild(0)
    icon:GetComponent(typeof(UIImage)).color = Color.New(0, 1, 0, 1)
    icon:GetComponent(typeof(UIDrag)).isCanDrag = true
  end)
  local done = false
  list:Reload(function() done = true end)
  wait_until(function() return done end)
  frames(2)
  local slot = names:Find("Slot"):GetComponent(typeof(EventTriggerListener))
  local dropped
  slot:AddDropListener(function(data) dropped = data.position end)
  -- The icon of the top-left cell, over the cell below it.
  local cell = content:GetChild(0)
  local icon = cell:GetChild(0)
  local home = icon.position
  push_touch("down", 0, home.x, home.y)
  frames(1)
  push_touch("move", 0, home.x + 5, home.y - 20)
  frames(1)
  push_touch("move", 0, home.x, home.y - 20)
  frames(2)
  local r, g, b = read_pixel(math.floor(home.x), math.floor(home.y - 20))
  assert(g > 200 and r < 50 and b < 50, "the icon is drawn above the next row's cell")
  assert(math.abs(icon.position.y - (home.y - 20)) < 1)
  push_touch("move", 0, 160, 35)
  frames(2)
  push_touch("up", 0, 160, 35)
  wait_until(function() return dropped ~= nil end)
  frames(1)
  assert(dropped.x == 160 and dropped.y == 35)
  assert(math.abs(icon.position.x - home.x) < 0.01 and math.abs(icon.position.y - home.y) < 0.01)
  assert(icon.sceneObject:GetComponent(typeof(KestoEngine.Canvas)) == nil, "no canvas is left behind")
end)

step("a paged view snaps to a page and a swipe turns it", function()
  local pages = names:Find("Pages")
  local pfeed = pages:GetComponent(typeof(PageViewSimpleDelegate))
  local pview = pages:GetComponent(typeof(PageView))
  pfeed.NumberOfCellsDel = PageViewSimpleDelegate.NumberOfCellsDelegate(function() return 5 end)
  pfeed.CellRefreshDel = PageViewSimpleDelegate.CellRefreshDelegate(function(i, cell)
    cell:SetActive(true)
    cell.name = "page" .. i
    cell:GetComponent(typeof(UIImage)).color = Color.New(i * 0.2, 1 - i * 0.2, 0.5, 1)
  end)
  local done = false
  pview:JumpToIndex(0)
  pview:Reload(function() done = true end)
  wait_until(function() return done end)
  frames(2)
  assert(pview.ActiveCellsMiddleIndex == 0, "starts on page " .. pview.ActiveCellsMiddleIndex)
  -- A fast swipe to the left turns to page 1; the page settles in the middle.
  drag(185, 110, 135, 110, 3)
  wait_until(function() return pview.ActiveCellsMiddleIndex == 1 and not pview.IsJumping end)
  frames(40)
  local r, g, b = read_pixel(155, 110)
  assert(near(r, 51) and near(g, 204), string.format("page 1 is centred: %d,%d,%d", r, g, b))
  -- A swipe to the right on the first page stays on the first page.
  pview:JumpToIndex(0)
  frames(2)
  drag(125, 110, 175, 110, 3)
  frames(40)
  assert(pview.ActiveCellsMiddleIndex == 0)
end)

step("a dropdown opens its list, and a picked item sets the value and closes it", function()
  local choice = names:Find("Choice"):GetComponent(typeof(KestoEngine.UI.Dropdown))
  local picked
  choice.onValueChanged:AddListener(function(v) picked = v end)
  assert(choice.options.Count == 3 and choice.options[0].text == "甲")
  tap(150, 175)
  wait_until(function() return screen.transform:Find("Choice/Dropdown List") ~= nil end)
  -- Items hang below the caption, one every 30 units; the third is 丙.
  tap(150, 95)
  wait_until(function() return picked == 2 end)
  frames(2)
  assert(choice.value == 2)
  assert(screen.transform:Find("Choice/Dropdown List") == nil, "the list closed")
  -- A click beside an open list closes it and changes nothing.
  tap(150, 175)
  wait_until(function() return screen.transform:Find("Choice/Dropdown List") ~= nil end)
  tap(20, 150)
  frames(2)
  assert(screen.transform:Find("Choice/Dropdown List") == nil and choice.value == 2)
  choice:ClearOptions()
  choice:AddOptions({"一", "二"})
  assert(choice.options.Count == 2 and choice.options[1].text == "二")
end)

step("the options a script holds are the dropdown's own list", function()
  local choice = names:Find("Choice"):GetComponent(typeof(KestoEngine.UI.Dropdown))
  local caption = names:Find("Choice").transform:Find("Caption"):GetComponent(typeof(KestoEngine.UI.UIText))
  local options = choice.options
  assert(options == choice.options and caption.text == "一")
  options:Add(KestoEngine.UI.Dropdown.OptionData.New("三"))
  options[0].text = "壹"
  assert(choice.options.Count == 3 and choice.options[0].text == "壹")
  assert(caption.text == "一", "the caption shows an edit once it is refreshed")
  choice.value = 2
  assert(caption.text == "三")
  choice.value = 0
  assert(caption.text == "壹")
  -- The shown list has an item for each entry, with the edited text.
  tap(150, 175)
  wait_until(function() return screen.transform:Find("Choice/Dropdown List") ~= nil end)
  local list = screen.transform:Find("Choice/Dropdown List")
  assert(list:Find("Item 0: 壹") ~= nil and list:Find("Item 2: 三") ~= nil)
  tap(20, 150)
  frames(2)
  options:RemoveAt(0)
  choice.value = 5
  assert(choice.value == 1 and caption.text == "三", "the value keeps to what is left")
  -- A list given becomes the dropdown's, as it is; the dropdown's own changes go there too.
  local mine = tolk.List.New()
  mine:Add("x")
  choice.options = mine
  assert(choice.options == mine and choice.value == 0 and caption.text == "x")
  mine:Add("y")
  choice.value = 1
  assert(caption.text == "y")
  choice:AddOptions({"z"})
  assert(mine.Count == 3 and mine[2].text == "z")
  assert(not pcall(function() choice.options = {5} end), "a number is no option")
  assert(choice.options == mine)
  mine:Add(5)
  assert(not pcall(function() choice.value = 0 end), "nor in the list the dropdown reads")
  mine:RemoveAt(3)
  choice.value = 0
  assert(caption.text == "x")
end)

test("lists, drag and drop and a dropdown, step by step", function()
  for _, s in ipairs(steps) do
    local ok, err = pcall(s.fn)
    if not ok then error(s.name .. ": " .. tostring(err), 0) end
  end
end)

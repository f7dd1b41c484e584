-- The endless carousel from a template: its ring, its refills under real drags, and paging.
local names = screen:GetComponent(typeof(UINameTable))
local obj = names:Find("Carousel")
local loop = obj:GetComponent(typeof(LoopScrollView))
local scroll = obj:GetComponent(typeof(KestoEngine.UI.ScrollRect))

local function colour(i) return (i % 7) * 36, 255 - (i % 7) * 36, 120 end
local function indexAt(x, y)
  local r, _, b = read_pixel(x, y)
  if b < 100 or b > 140 then return nil end
  return math.floor(r / 36 + 0.5)
end
local function drag(fromX, toX, steps)
  push_touch("down", 0, fromX, 25)
  frames(1)
  for k = 1, steps do
    push_touch("move", 0, fromX + (toX - fromX) * k / steps, 25)
    frames(1)
  end
  push_touch("up", 0, toX, 25)
end

test("a ring of items covers the view, refills with the next indices and pages", function()
  -- 200 units of view and items of 40: five to cover it and four more.
  assert(loop.childCount == 9, "ring of " .. loop.childCount)
  local seen = {}
  loop:AddFlushListener(function(item, index)
    seen[#seen + 1] = index
    local r, g, b = colour(index)
    item:GetComponent(typeof(KestoEngine.UI.UIImage)).color = Color.New(r / 255, g / 255, b / 255, 1)
  end)
  loop:FlushAllChild()
  -- The ring has already centred itself on the view: two items wait before the first shown.
  assert(#seen == 9 and seen[1] == -2 and seen[9] == 6, table.concat(seen, ","))
  frames(2)
  assert(indexAt(3, 25) == 0, "the view starts at item 0")
  local function continuous()
    local prev
    for x = 3, 197, 8 do
      local d = indexAt(x, 25)
      assert(d, "covered at " .. x)
      if prev then assert(d == prev or d == (prev + 1) % 7, d .. " follows " .. prev) end
      prev = d
    end
  end
  frames(2)
  continuous()
  -- Far to the left: items move from the front to the back, refilled with the next indices.
  seen = {}
  for _ = 1, 4 do
    drag(190, 20, 4)
    for _ = 1, 10 do
      frames(1)
      continuous()
    end
  end
  assert(#seen > 3, "items moved round the ring")
  for k = 2, #seen do assert(seen[k] == seen[k - 1] + 1, "consecutive refills") end
  -- Back past the first item: the indices go below 0.
  seen = {}
  for _ = 1, 10 do
    drag(20, 190, 4)
    for _ = 1, 8 do
      frames(1)
      continuous()
    end
  end
  local negative = false
  for _, i in ipairs(seen) do if i < 0 then negative = true end end
  assert(negative, "indices before the first item are negative")
  -- Paging: two and a half items on, the view settles on the even neighbour.
  frames(60)
  local p = loop:GetSingleChildNormalizePos()
  local start = scroll.horizontalNormalizedPosition
  local steps = math.floor(start / p + 0.5)
  scroll.velocity = Vector2.New(0, 0)
  local moved = false
  loop:Move(2.5, 0.1, function() moved = true end)
  wait_until(function() return moved end)
  frames(40)
  local k = (scroll.horizontalNormalizedPosition) / p
  assert(math.abs(k - math.floor(k + 0.5)) < 0.02, "settled on an item: " .. k)
end)

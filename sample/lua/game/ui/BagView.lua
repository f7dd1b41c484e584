-- The sample's bag: 10,000 items in a recycling grid authored in the "bag" scene, fed from here.
-- An item's icon can be dragged onto the slot on the left, which takes it; a paged view below
-- the bag turns with a swipe and settles on a page.
local E = KestoEngine
local UI = KestoEngine.UI

local BagView = {}

local ITEMS = 10000
local PAGES = {"江湖", "门派", "武学", "装备", "伙伴"}

-- A bright colour of its own for every index.
local function ItemColour(i)
  local h = (i * 37) % 360 / 60
  local k = h - math.floor(h)
  local rgb = ({{1, k, 0}, {1 - k, 1, 0}, {0, 1, k}, {0, 1 - k, 1}, {k, 0, 1}, {1, 0, 1 - k}})[math.floor(h) + 1]
  return Color.New(0.35 + 0.6 * rgb[1], 0.35 + 0.6 * rgb[2], 0.35 + 0.6 * rgb[3], 1)
end

-- The bag's scene is laid out for a screen held sideways. On one held upright its canvas scales
-- to the width, which leaves the bag a narrow strip in the corner: the bag, its title, its bar and
-- the pages grow to twice their size together, up the right side clear of the play screen's
-- buttons, and the slot in the lower left grows as much and moves up, clear of the stick (which keeps its size in
-- pixels).
local UPRIGHT_SCALE = 2
local UPRIGHT_AT = Vector2.New(676, 600) -- where the pages' lower left corner goes

local function Upright(canvas)
  if E.Screen.height <= E.Screen.width then return end
  local function rect(name) return canvas.transform:Find(name).sceneObject:GetComponent(typeof(E.UIRect)) end
  local origin = rect("Pages").anchoredPosition
  for _, name in ipairs({"BagTitle", "Bag", "BagBar", "Pages"}) do
    local r = rect(name)
    r.anchoredPosition = UPRIGHT_AT + (r.anchoredPosition - origin) * UPRIGHT_SCALE
    r.localScale = Vector3.New(UPRIGHT_SCALE, UPRIGHT_SCALE, 1)
  end
  local slot = rect("Slot")
  slot.anchoredPosition = Vector2.New(20, 620)
  slot.localScale = Vector3.New(UPRIGHT_SCALE, UPRIGHT_SCALE, 1)
end

-- The bag waits hidden, from its scene's first frame, until the play screen's button opens it.
function BagView.Stow()
  if BagView.canvas then return true end
  local canvas = E.SceneObject.Find("BagCanvas")
  if not canvas then return false end
  Upright(canvas)
  canvas:SetActive(false)
  BagView.canvas = canvas
  return true
end

local function Child(o, path) return o.transform:Find(path).sceneObject end

-- Returns false until the bag scene is there.
function BagView.Open()
  local canvas = BagView.canvas or E.SceneObject.Find("BagCanvas")
  if not canvas then return false end
  local bag = Child(canvas, "Bag")
  local feed = bag:GetComponent(typeof(PageViewSimpleDelegate))
  local list = bag:GetComponent(typeof(Corvath.ListView))
  feed.NumberOfCellsDel = PageViewSimpleDelegate.NumberOfCellsDelegate(function() return ITEMS end)
  feed.CellRefreshDel = PageViewSimpleDelegate.CellRefreshDelegate(function(i, cell)
    cell:SetActive(true)
    cell.name = "Item " .. i
    local icon = Child(cell, "Icon")
    icon:GetComponent(typeof(UI.UIImage)).color = ItemColour(i)
    local label = icon.transform:GetChild(0):GetComponent(typeof(UI.UIText))
    label.text = tostring(i + 1)
    if i == 0 then print("sample: the bag label draws with " .. tostring(label.font)) end
  end)
  list:JumpToIndex(0)
  list:Reload()

  local slotObj = Child(canvas, "Slot")
  local slotLabel = slotObj.transform:GetChild(0):GetComponent(typeof(UI.UIText))
  local count = 0
  slotObj:GetComponent(typeof(EventTriggerListener)):AddDropListener(function(data)
    count = count + 1
    slotLabel.text = "收到 " .. count .. " 件"
    print("sample: an item was dropped on the slot")
  end)

  local pages = Child(canvas, "Pages")
  local pageFeed = pages:GetComponent(typeof(PageViewSimpleDelegate))
  local pageList = pages:GetComponent(typeof(PageView))
  pageFeed.NumberOfCellsDel = PageViewSimpleDelegate.NumberOfCellsDelegate(function() return #PAGES end)
  pageFeed.CellRefreshDel = PageViewSimpleDelegate.CellRefreshDelegate(function(i, cell)
    cell:SetActive(true)
    cell:GetComponent(typeof(UI.UIImage)).color = ItemColour(i * 11)
    cell.transform:GetChild(0):GetComponent(typeof(UI.UIText)).text = PAGES[i + 1]
  end)
  pageList:JumpToIndex(0)
  pageList:Reload()
  return true
end

return BagView

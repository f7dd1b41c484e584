-- A window's 3D model, effect and nested canvas over its plain images, a rectangle mask around an
-- effect, and a fade carried into an effect's material, all read back as pixels.
local expect = require("lib.pixels").expect

local function picture(what)
  expect(5, 50, 0, 0, 255, what .. ": the window's own image")
  expect(45, 50, 255, 0, 0, what .. ": the model alone")
  expect(70, 50, 0, 255, 0, what .. ": the effect over the model")
  expect(100, 50, 255, 255, 255, what .. ": the nested canvas over both")
  expect(150, 50, 255, 255, 255, what .. ": the nested canvas alone")
end

test("the top colour follows the hierarchy, and the window's images lie below", function()
  frames(3)
  picture("at order 0")
  window.sortingOrder = 40
  frames(2)
  picture("at order 40")
end)

test("a rectangle mask cuts an effect, and what is drawn after it looks the same", function()
  frames(3)
  expect(100, 160, 255, 255, 0, "the effect inside the mask")
  expect(60, 160, 0, 0, 255, "the effect outside the mask")
  expect(20, 160, 255, 0, 255, "the image after the mask")
  -- Scrolled 40 to the right, the effect's left end shows inside the mask; the rest is cut.
  masked.anchoredPosition = Vector2.New(40, 0)
  frames(3)
  expect(120, 160, 255, 255, 0, "the scrolled effect inside the mask")
  expect(80, 160, 0, 0, 255, "inside the mask, left of the scrolled effect")
  expect(140, 160, 0, 0, 255, "the scrolled effect outside the mask")
  expect(20, 160, 255, 0, 255, "the image after the mask, still")
end)

test("the order of a shadow and a gradient changes the picture", function()
  frames(3)
  -- A gradient after the shadow colours the shadow too; before it, the shadow stays black.
  expect(30, 112, 255, 0, 0, "the shadow coloured by the gradient after it")
  expect(30, 72, 0, 0, 0, "the shadow after the gradient")
  expect(12, 122, 255, 0, 0, "the square itself")
end)

test("a grey model, from Lua", function()
  frames(8)  -- after the pictures above
  model:SetIsGrey(true)
  frames(2)
  expect(45, 50, 76, 76, 76, "the model in grey")
  model:SetIsGrey(false)
  frames(2)
  expect(45, 50, 255, 0, 0, "the model in colour again")
end)

test("the sorting tables", function()
  local shared = OverrideOrderGroupMgr.Instance
  assert(shared ~= nil)
  local other = OverrideOrderGroupMgr.New()
  assert(other ~= shared, "New makes a separate instance")
  assert(not pcall(OverrideOrderGroupMgr.New, 1), "New takes no arguments")
  shared:SetGroupCanvasOrderInterval(0)
  shared:Update()
end)

test("two groups at half give a quarter; at one the shared material is back", function()
  frames(2)
  local shared = faded.sharedMaterial
  expect(170, 110, 255, 255, 255, "unfaded")
  outerGroup.alpha = 0.5
  innerGroup.alpha = 0.5
  frames(2)
  expect(170, 110, 64, 64, 255, "a quarter of white over blue")
  assert(faded.sharedMaterial ~= shared, "the fade draws with a copy")
  outerGroup.alpha = 1
  innerGroup.alpha = 1
  frames(2)
  assert(faded.sharedMaterial == shared, "the shared material is back")
  expect(170, 110, 255, 255, 255, "unfaded again, the shared material unedited")
end)

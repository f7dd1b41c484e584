-- UI widget members from a script, each doing what its name says: raycasts fill the caller's
-- list, a selectable finds the animator on its object.
local E = KestoEngine
local UI = E.UI

local function child(parent, name, size)
  local o = E.SceneObject.New(name)
  local r = o:AddComponent(typeof(E.UIRect))
  if parent then o.transform:SetParent(parent.transform, false) end
  if size then r.sizeDelta = size end
  return o
end

test("a raycaster appends its hits to the list it is given and returns nothing", function()
  local root = child(nil, "ui")
  root:AddComponent(typeof(E.Canvas))
  local raycaster = root:AddComponent(typeof(UI.GraphicRaycaster))
  local box = child(root, "box", Vector2.New(10, 10))
  box:AddComponent(typeof(UI.UIImage))
  frames(1)
  local data = E.EventSystems.PointerEventData.New(nil)
  local middle = E.UIRectUtility.WorldToScreenPoint(nil, box.transform.position)
  data.position = middle
  local hits = {"kept"}
  assert(select("#", raycaster:Raycast(data, hits)) == 0)
  assert(#hits == 2 and hits[1] == "kept" and hits[2] == box, tostring(hits[2]))
  local base = {}
  E.EventSystems.BaseRaycaster.Raycast(raycaster, data, base)
  assert(#base == 1 and base[1] == box)
  data.position = middle + Vector2.New(50, 50)
  local none = {}
  raycaster:Raycast(data, none)
  assert(#none == 0, "nothing beside the box")
  assert(not pcall(raycaster.Raycast, raycaster, data, 5), "a number is no list")
end)

test("a selectable's animator is the animator on its object", function()
  local o = child(nil, "button")
  local button = o:AddComponent(typeof(UI.Button))
  assert(button.animator == nil)
  local animator = o:AddComponent(typeof(E.Animator))
  assert(button.animator == animator)
end)

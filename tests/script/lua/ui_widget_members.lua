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

test("a raycaster appends a result record a hit to the list it is given and returns nothing", function()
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
  assert(#hits == 2 and hits[1] == "kept", #hits)
  local hit = hits[2]
  assert(hit.gameObject == box and hit.module == raycaster, tostring(hit.gameObject))
  assert(hit.distance == 0 and hit.index == 0 and hit.depth == box:GetComponent(typeof(UI.UIImage)).depth)
  assert(hit.sortingLayer == 0 and hit.sortingOrder == 0)
  assert(hit.screenPosition == middle, tostring(hit.screenPosition))
  assert(getmetatable(hit.worldPosition) == Vector3, "the world position is a vector")
  local base = tolk.List.New()
  E.EventSystems.BaseRaycaster.Raycast(raycaster, data, base)
  assert(base.Count == 1 and base[0].gameObject == box, "a host list takes the same records")
  data.position = middle + Vector2.New(50, 50)
  local none = {}
  raycaster:Raycast(data, none)
  assert(#none == 0, "nothing beside the box")
  assert(not pcall(raycaster.Raycast, raycaster, data, 5), "a number is no list")
  -- Its text form names its object while it has one, and still works once it is destroyed.
  assert(tostring(raycaster):find("Name: ", 1, true), tostring(raycaster))
  E.Object.DestroyImmediate(raycaster)
  local ok, text = pcall(tostring, raycaster)
  assert(ok, text)
end)

test("a selectable's animator is the animator on its object", function()
  local o = child(nil, "button")
  local button = o:AddComponent(typeof(UI.Button))
  assert(button.animator == nil)
  local animator = o:AddComponent(typeof(E.Animator))
  assert(button.animator == animator)
end)

test("an event trigger's entries are a list that another trigger can take", function()
  local authored = make_event_trigger()
  local entries = authored.triggers
  assert(type(entries) ~= "number" and entries.Length == 2)
  local other = E.SceneObject.New("other"):AddComponent(typeof(E.EventSystems.EventTrigger))
  assert(other.triggers.Length == 0)
  other.triggers = entries
  assert(other.triggers.Length == 2 and authored.triggers.Length == 2)
  authored.triggers = {}
  assert(authored.triggers.Length == 0 and other.triggers.Length == 2)
  assert(not pcall(function() other.triggers = {5} end), "a number is no entry")
end)

test("a dropdown takes its options from a string list as from a Lua list", function()
  local d = child(nil, "choice"):AddComponent(typeof(UI.Dropdown))
  local names = System.Collections.List_string.New()
  names:Add("a")
  names:Add("b")
  d:AddOptions(names)
  d:AddOptions({"c"})
  assert(d.options.Count == 3 and d.options[0].text == "a" and d.options[2].text == "c")
  assert(not pcall(d.AddOptions, d, 5))
end)

test("shapes the widget tables list: a rebuilder of nothing, shakes by a number", function()
  local rebuilder = UI.LayoutRebuilder.New()
  assert(rebuilder ~= nil and rebuilder.transform == nil)
  rebuilder:Rebuild(1)
  local r = child(nil, "shaken"):GetComponent(typeof(E.UIRect))
  for _, args in ipairs({{1, 30, 5}, {1, 30, 5, 45}, {1, 30, 5, 45, true}, {1, 30, 5, 45, true, false}}) do
    local t = r:DOShakeAnchorPos(table.unpack and table.unpack(args) or unpack(args))
    assert(t ~= nil, #args .. " arguments")
    t:Kill()
  end
end)

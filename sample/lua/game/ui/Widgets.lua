-- Small builders the sample's screens share: a UI rectangle, a coloured image, a label.
local E = KestoEngine
local UI = KestoEngine.UI

local W = {}

function W.Rect(parent, name, anchorMin, anchorMax, pos, size)
  local o = E.SceneObject.New(name)
  local r = o:AddComponent(typeof(E.UIRect))
  if parent then o.transform:SetParent(parent.transform, false) end
  r.anchorMin = anchorMin
  r.anchorMax = anchorMax
  r.anchoredPosition = pos
  r.sizeDelta = size
  return o, r
end

function W.Image(o, r, g, b, a)
  local img = o:AddComponent(typeof(UI.UIImage))
  img.color = Color.New(r, g, b, a or 1)
  return img
end

function W.Label(parent, text, size, r, g, b)
  local o = W.Rect(parent, "Label", Vector2.New(0, 0), Vector2.New(1, 1), Vector2.New(0, 0), Vector2.New(0, 0))
  local t = o:AddComponent(typeof(UI.UIText))
  t.text = text
  t.fontSize = size
  t.alignment = E.TextAnchor.MiddleCenter
  t.color = Color.New(r or 1, g or 1, b or 1, 1)
  return t
end

return W

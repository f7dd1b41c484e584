-- The sample's login screen, built from script: a title, two fields, a login button and the
-- movement stick in the lower left corner. Clicking login greets the typed name and puts the
-- form away, so that the world shows behind the stick and the greeting.
local E = KestoEngine
local UI = KestoEngine.UI

local LoginView = {}

local function Rect(parent, name, anchorMin, anchorMax, pos, size)
  local o = E.SceneObject.New(name)
  local r = o:AddComponent(typeof(E.UIRect))
  if parent then o.transform:SetParent(parent.transform, false) end
  r.anchorMin = anchorMin
  r.anchorMax = anchorMax
  r.anchoredPosition = pos
  r.sizeDelta = size
  return o, r
end

local function Image(o, r, g, b, a)
  local img = o:AddComponent(typeof(UI.UIImage))
  img.color = Color.New(r, g, b, a or 1)
  return img
end

local function Label(parent, text, size, r, g, b)
  local o = Rect(parent, "Label", Vector2.New(0, 0), Vector2.New(1, 1), Vector2.New(0, 0), Vector2.New(0, 0))
  local t = o:AddComponent(typeof(UI.UIText))
  t.text = text
  t.fontSize = size
  t.alignment = E.TextAnchor.MiddleCenter
  t.color = Color.New(r or 1, g or 1, b or 1, 1)
  return t
end

local function Field(parent, y, hint)
  local center = Vector2.New(0.5, 0.5)
  local o = Rect(parent, hint, center, center, Vector2.New(0, y), Vector2.New(520, 64))
  Image(o, 0.12, 0.13, 0.17)
  local text = Label(o, "", 30)
  text.alignment = E.TextAnchor.MiddleLeft
  local field = o:AddComponent(typeof(UI.InputField))
  field.textComponent = text
  local caption = Rect(parent, hint .. " caption", center, center, Vector2.New(-340, y), Vector2.New(140, 64))
  Label(caption, hint, 30, 0.85, 0.8, 0.7)
  return field
end

function LoginView.Open()
  -- The start-up's loading screen has done its work.
  local loading = E.SceneObject.Find("GameRoot/UILayer/WebGLLoading")
  if loading then loading:SetActive(false) end
  local canvasObj = Rect(nil, "LoginCanvas", Vector2.New(0, 0), Vector2.New(0, 0), Vector2.New(0, 0), Vector2.New(0, 0))
  canvasObj:AddComponent(typeof(E.Canvas)).sortingOrder = 10
  canvasObj:AddComponent(typeof(UI.GraphicRaycaster))
  local full = Vector2.New(1, 1)
  local zero = Vector2.New(0, 0)
  local center = Vector2.New(0.5, 0.5)

  local bg = Rect(canvasObj, "Background", zero, full, zero, zero)
  Image(bg, 0.16, 0.11, 0.09)

  local title = Rect(canvasObj, "Title", Vector2.New(0.5, 1), Vector2.New(0.5, 1), Vector2.New(0, -110), Vector2.New(900, 100))
  Label(title, "Corvath 江湖 · 登录", 64, 0.98, 0.86, 0.55)

  local account = Field(canvasObj, 80, "账号")
  local password = Field(canvasObj, -10, "密码")

  local buttonObj = Rect(canvasObj, "LoginButton", center, center, Vector2.New(0, -120), Vector2.New(260, 80))
  Image(buttonObj, 0.78, 0.42, 0.14)
  Label(buttonObj, "登录游戏", 36)
  local button = buttonObj:AddComponent(typeof(UI.Button))
  local status = Rect(canvasObj, "Status", center, center, Vector2.New(0, -200), Vector2.New(900, 50))
  local statusText = Label(status, "", 28, 0.9, 0.9, 0.9)
  button:AddClickListener(E.Events.KestoAction(function()
    local name = account.text
    if name == "" then name = "少侠" end
    statusText.text = "欢迎, " .. name .. "!"
    print("sample: login clicked by " .. name)
    for i = 0, canvasObj.transform.childCount - 1 do
      local child = canvasObj.transform:GetChild(i)
      if child.name ~= "Joystick" and child.name ~= "Status" then child.sceneObject:SetActive(false) end
    end
  end))

  -- The stick: a base with its knob, in the lower left.
  local stickObj = Rect(canvasObj, "Joystick", zero, zero, Vector2.New(180, 180), Vector2.New(220, 220))
  Image(stickObj, 1, 1, 1, 0.18)
  local thumb = Rect(stickObj, "thumb", center, center, zero, Vector2.New(90, 90))
  Image(thumb, 1, 1, 1, 0.6).raycastTarget = false
  local stick = stickObj:AddComponent(typeof(UIJoystick))
  stick:AddDragUpdateListener(System.Action_float_float(function(x, y)
    statusText.text = string.format("摇杆 %.0f, %.0f", x, y)
  end))
  return {account = account, password = password, button = button, stick = stick}
end

return LoginView

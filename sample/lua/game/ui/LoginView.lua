-- The sample's login screen, built from script: a title, two fields and a login button.
-- Clicking login greets the typed name and hands it to `LoginView.onLogin`.
local E = KestoEngine
local UI = KestoEngine.UI

local LoginView = {}

local W = require("ui.Widgets")
local Rect, Image, Label = W.Rect, W.Image, W.Label

local function Field(parent, y, hint)
  local center = Vector2.New(0.5, 0.5)
  -- The caption and the field together are 580 wide, centred: they fit a phone held upright.
  local o = Rect(parent, hint, center, center, Vector2.New(70, y), Vector2.New(440, 64))
  Image(o, 0.12, 0.13, 0.17)
  local text = Label(o, "", 30)
  text.alignment = E.TextAnchor.MiddleLeft
  local field = o:AddComponent(typeof(UI.InputField))
  field.textComponent = text
  local caption = Rect(parent, hint .. " caption", center, center, Vector2.New(-230, y), Vector2.New(120, 64))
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
    if LoginView.onLogin then LoginView.onLogin(name, canvasObj) end
  end))
  return {account = account, password = password, button = button}
end

return LoginView

-- The sample's play screen over the world: the player's name and the count of others in the
-- upper left, the logout, character and bag buttons in the upper right, the stick in the lower
-- left and the leap and cast buttons in the lower right.
local E = KestoEngine
local UI = KestoEngine.UI
local W = require("ui.Widgets")
local World = require("world.World")

local HudView = {}

local info

function HudView.Open(name)
  local zero, full, center = Vector2.New(0, 0), Vector2.New(1, 1), Vector2.New(0.5, 0.5)
  local canvasObj = W.Rect(nil, "HudCanvas", zero, zero, zero, zero)
  canvasObj:AddComponent(typeof(E.Canvas)).sortingOrder = 5
  canvasObj:AddComponent(typeof(UI.GraphicRaycaster))

  -- Clear of the row of buttons in the upper right, also on a phone held upright (720 wide).
  local badge = W.Rect(canvasObj, "Badge", Vector2.New(0, 1), Vector2.New(0, 1), Vector2.New(140, -50), Vector2.New(240, 64))
  W.Image(badge, 0.1, 0.08, 0.07, 0.6)
  info = W.Label(badge, name, 30, 0.98, 0.86, 0.55)

  local stickObj = W.Rect(canvasObj, "Joystick", zero, zero, Vector2.New(180, 180), Vector2.New(220, 220))
  W.Image(stickObj, 1, 1, 1, 0.18)
  local thumb = W.Rect(stickObj, "thumb", center, center, zero, Vector2.New(90, 90))
  W.Image(thumb, 1, 1, 1, 0.6).raycastTarget = false
  local stick = stickObj:AddComponent(typeof(UIJoystick))
  stick:AddIsTouchedListener(System.Action_bool_int(function(held) World.StickHeld(held) end))
  stick:AddDragUpdateListener(System.Action_float_float(function(x, y) World.Stick(x, y) end))

  local leapObj = W.Rect(canvasObj, "LeapButton", Vector2.New(1, 0), Vector2.New(1, 0), Vector2.New(-130, 105), Vector2.New(150, 150))
  W.Image(leapObj, 0.78, 0.42, 0.14, 0.9)
  W.Label(leapObj, "轻功", 40)
  local leap = leapObj:AddComponent(typeof(UI.Button))
  leap:AddClickListener(E.Events.KestoAction(function()
    World.Leap()
  end))
  local castObj = W.Rect(canvasObj, "CastButton", Vector2.New(1, 0), Vector2.New(1, 0), Vector2.New(-285, 90), Vector2.New(120, 120))
  W.Image(castObj, 0.55, 0.2, 0.12, 0.9)
  W.Label(castObj, "施法", 40)
  castObj:AddComponent(typeof(UI.Button)):AddClickListener(E.Events.KestoAction(function()
    World.Cast()
  end))
  -- The bag (its own scene's canvas) and the character window open and close with the buttons
  -- in the upper right; one at a time, since both sit on the right.
  local bag = require("ui.BagView")
  local windows = require("ui.WindowsView")
  local function Button(name, text, x)
    -- In a row from the upper right corner, clear of the badge on a phone held upright too.
    local o = W.Rect(canvasObj, name, Vector2.New(1, 1), Vector2.New(1, 1), Vector2.New(x, -40), Vector2.New(140, 60))
    W.Image(o, 0.3, 0.22, 0.14, 0.9)
    W.Label(o, text, 30)
    return o, o:AddComponent(typeof(UI.Button))
  end
  local bagFed = false
  -- Behind the open bag the world stands still as a blurred picture: the main camera takes one,
  -- is then switched off until the bag closes, and draws again after.
  local mainCamera, snapshot
  local function Backdrop(on, canvas)
    if on then
      mainCamera = E.Camera.main
      if not mainCamera then return end
      local o = mainCamera.sceneObject
      snapshot = o:GetComponent(typeof(UICameraSnapshotJ7)) or o:AddComponent(typeof(UICameraSnapshotJ7))
      local camera = mainCamera
      snapshot:SetCloseMainCameraFunc(function() camera.enabled = false end)
      snapshot:SnapShot(canvas.transform:Find("Backdrop").sceneObject:GetComponent(typeof(UI.RawImage)))
    elseif snapshot then
      snapshot:DelSnapShotImg()
      if mainCamera then mainCamera.enabled = true end
    end
  end
  local function ShowBag(on)
    local canvas = bag.canvas
    if not canvas then return end
    if on ~= canvas.activeSelf then Backdrop(on, canvas) end
    canvas:SetActive(on)
    leapObj:SetActive(not on) -- the bag's pages sit where the buttons are
    castObj:SetActive(not on)
    if on and not bagFed then
      bagFed = bag.Open()
      table.insert(World.controls, canvas.transform:Find("Bag"))
    end
  end
  local characterObj, characterButton = Button("CharacterButton", "角色", -230)
  local bagObj, bagButton = Button("BagButton", "背包", -80)
  bagButton:AddClickListener(E.Events.KestoAction(function()
    local on = not (bag.canvas and bag.canvas.activeSelf)
    if on and windows.IsCharacterShown() then windows.ToggleCharacter() end
    ShowBag(on)
  end))
  characterButton:AddClickListener(E.Events.KestoAction(function()
    if windows.ToggleCharacter() then ShowBag(false) end
  end))
  -- Logging out ends this game: the game root starts over from its loading view and login.
  local logoutObj, logoutButton = Button("LogoutButton", "退出", -380)
  logoutButton:AddClickListener(E.Events.KestoAction(function()
    print("sample: logging out")
    GameRoot.Instance:Restart()
  end))
  windows.onOpen = function(chat, character)
    table.insert(World.controls, chat.transform:GetChild(0))
    table.insert(World.controls, character.transform:Find("Frame"))
  end
  World.controls = {stickObj.transform, leapObj.transform, castObj.transform, bagObj.transform,
                    characterObj.transform, logoutObj.transform}
  HudView.name = name
  return {stick = stick, leap = leap}
end

function HudView.Update()
  if not info then return end
  local n = World.OtherCount()
  local text = HudView.name .. (n > 0 and ("  ·  同行 " .. n) or "")
  if info.text ~= text then info.text = text end
end

return HudView

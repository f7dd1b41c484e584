-- The windows over the world, from the scene "windows" of the bundle common: a chat whose lines
-- carry emoji and clickable names, with a field to say something (sent with Enter or the send
-- button, to the other players through the relay), and a character window whose 3D model and
-- particles sit between its panels.
local E = KestoEngine

local WindowsView = {}

local chat, character
local lines = {}
local sayField

-- What the chat holds, oldest first; its last three show. A line's `name`, when it has one, is
-- the player whose name in it (the markup's button 1) can be clicked.
local log = {
  {text = "[smile] <button><1>李逍遥</button>: 大家好! 今天去<color=#7fd7ff>江湖</color>看看 [heart]",
   name = "李逍遥"},
  {text = "<button><1>赵灵儿</button>: Hello <color=#ffcc66>world</color> [star] <line>组队</line>?",
   name = "赵灵儿"},
  {text = "[banner] <flash>系统</flash>: 欢迎来到 Corvath [smile][smile]"},
}
local LOG_KEPT = 20

local function ShowLog()
  for i = 1, #lines do
    local entry = log[#log - #lines + i]
    lines[i].text = entry and entry.text or ""
  end
end

local function Add(entry)
  log[#log + 1] = entry
  if #log > LOG_KEPT then table.remove(log, 1) end
  ShowLog()
end

-- A player's words as chat markup: emoji codes stay, tags become plain brackets, so another
-- player's line cannot add buttons or colours of its own.
local function Said(name, words)
  words = string.gsub(string.gsub(words, "<", "＜"), ">", "＞")
  return "<button><1>" .. string.gsub(string.gsub(name, "<", "＜"), ">", "＞") ..
    "</button>: " .. words
end

local function Tint(o, r, g, b)
  local renderer = o:GetComponent("MeshRenderer")
  renderer.material:SetColor("_Color", Color.New(r, g, b, 1))
end

-- The hero as the character window shows it: a capsule in the hero's blue with fair hair on top,
-- turning slowly.
local function Model(parent)
  local root = E.SceneObject.New("HeroModel")
  root.transform:SetParent(parent.transform, false)
  root.transform.localScale = Vector3.New(100, 100, 100)
  -- Behind the window's plane, so that the panels after it in the hierarchy cover it.
  root.transform.localPosition = Vector3.New(0, -120, 60)
  local body = E.SceneObject.CreatePrimitive(E.PrimitiveType.IntToEnum(1))
  body.transform:SetParent(root.transform, false)
  body.transform.localPosition = Vector3.New(0, 0.9, 0)
  body.transform.localScale = Vector3.New(0.7, 0.9, 0.7)
  Tint(body, 0.25, 0.45, 0.95)
  local hair = E.SceneObject.CreatePrimitive(E.PrimitiveType.Cube)
  hair.transform:SetParent(root.transform, false)
  hair.transform.localPosition = Vector3.New(0, 1.72, 0)
  hair.transform.localScale = Vector3.New(0.56, 0.2, 0.56)
  Tint(hair, 0.95, 0.78, 0.3)
  return root
end

-- Their scene is laid out for a screen held sideways. On one held upright the canvases scale to
-- its width, and the bottom row is the stick's and the buttons': the chat moves up over the
-- stick, and the character window down below the buttons at the top; both grow, or their text
-- would be too small to read on a phone.
local function Upright()
  if E.Screen.height <= E.Screen.width then return end
  local function rect(o, path) return o.transform:Find(path).sceneObject:GetComponent(typeof(E.UIRect)) end
  local panel = rect(chat, "Panel")
  panel.anchoredPosition = Vector2.New(20, 560)
  panel.localScale = Vector3.New(1.6, 1.6, 1)
  local frame = rect(character, "Frame")
  frame.anchoredPosition = Vector2.New(-20, -150)
  frame.localScale = Vector3.New(1.8, 1.8, 1)
end

local function Open(bundle)
  Upright()
  local table_text = bundle:LoadAsset("emoji.txt")
  EmojiTextSpace.EmojiText.BuildEmojiLookUp(table_text.text)
  local panel = chat.transform:Find("Panel")
  for i = 1, 3 do
    lines[i] = panel:Find("Line" .. i).sceneObject:GetComponent(typeof(EmojiTextSpace.EmojiText))
    lines[i]:AddClickListener(System.Action_float_float(function()
      local entry = log[#log - #lines + i]
      local name = entry and entry.name
      if not name then return end
      print("sample: chat name " .. name .. " clicked")
      Add({text = "[heart] 你点了 <color=#ffcc66>" .. name .. "</color>"})
    end), 1)
  end
  ShowLog()
  sayField = panel:Find("Say").sceneObject:GetComponent(typeof(E.UI.InputField))
  local function Send()
    local words = sayField.text
    if words == "" or not WindowsView.onSay then return end
    sayField.text = ""
    local name = WindowsView.onSay(words)
    if name then
      Add({text = Said(name, words), name = name})
      print("sample: said " .. words)
    end
  end
  -- Enter ends the edit and sends; leaving the field by a tap elsewhere keeps what it holds.
  sayField:AddEndEditListener(E.Events.KestoAction_string(function()
    if E.Input.GetKeyDown("return") or E.Input.GetKeyDown("enter") then
      Send()
    end
  end))
  panel:Find("Send").sceneObject:GetComponent(typeof(E.UI.Button)):AddClickListener(
    E.Events.KestoAction(Send))

  local plate = character.transform:Find("Frame/NamePlate/Name").sceneObject
  plate:GetComponent(typeof(E.UI.UIText)).text = WindowsView.playerName or ""
  local modelObj = character.transform:Find("Frame/Model").sceneObject
  local model = modelObj:GetComponent(typeof(UI3DModel))
  model:OnAddGameobject(Model(modelObj))
  model:SetIsSupportClip(true)
  print("sample: windows open")
end

-- Called every frame: the windows' scene loads in the frame after it is asked for.
function WindowsView.Update(bundle)
  if chat then
    local model = character.activeSelf and character.transform:Find("Frame/Model/HeroModel")
    if model then model:Rotate(0, 40 * E.Time.deltaTime, 0) end
    return
  end
  chat = E.SceneObject.Find("ChatWindow")
  character = E.SceneObject.Find("CharacterWindow")
  if chat and character then
    Open(bundle)
    character:SetActive(false) -- until the play screen's button opens it
    if WindowsView.onOpen then WindowsView.onOpen(chat, character) end
  end
end

-- Another player's chat line, as the relay brings it.
function WindowsView.Heard(name, words)
  if not chat then return end
  Add({text = Said(name, words), name = name})
  print("sample: the chat shows " .. name .. "'s line: " .. lines[#lines].text)
end

-- Whether the chat's field has the keyboard, so that keys are text and not the hero's.
function WindowsView.IsTyping()
  return sayField ~= nil and sayField.isFocused
end

function WindowsView.IsCharacterShown()
  return character ~= nil and character.activeSelf
end

-- The character window, shown or hidden; false before the windows are there.
function WindowsView.ToggleCharacter()
  if not character then return false end
  character:SetActive(not character.activeSelf)
  return character.activeSelf
end

return WindowsView

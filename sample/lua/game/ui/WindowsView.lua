-- The windows over the world, from the scene "windows" of the bundle common: a chat whose lines
-- carry emoji and clickable names, and a character window whose 3D model and particles sit
-- between its panels.
local E = KestoEngine

local WindowsView = {}

local chat, character
local lines = {}
local status

local texts = {
  "[smile] <button><1>李逍遥</button>: 大家好! 今天去<color=#7fd7ff>江湖</color>看看 [heart]",
  "<button><2>赵灵儿</button>: Hello <color=#ffcc66>world</color> [star] <line>组队</line>?",
  "[banner] <flash>系统</flash>: 欢迎来到 Corvath [smile][smile]",
}

local function Tint(o, r, g, b)
  local renderer = o:GetComponent("MeshRenderer")
  renderer.material:SetColor("_Color", Color.New(r, g, b, 1))
end

-- The hero as the character window shows it: a capsule with a face, turning slowly.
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
  Tint(body, 0.82, 0.28, 0.2)
  local face = E.SceneObject.CreatePrimitive(E.PrimitiveType.Cube)
  face.transform:SetParent(root.transform, false)
  face.transform.localPosition = Vector3.New(0, 1.45, -0.3)
  face.transform.localScale = Vector3.New(0.35, 0.18, 0.2)
  Tint(face, 0.15, 0.1, 0.08)
  return root
end

-- Their scene is laid out for a screen held sideways. On one held upright the canvases scale to
-- its width, and the bottom row is the stick's and the buttons': the chat moves up over the
-- stick, and the character window down below the buttons at the top.
local function Upright()
  if E.Screen.height <= E.Screen.width then return end
  chat.transform:Find("Panel").sceneObject:GetComponent(typeof(E.UIRect)).anchoredPosition = Vector2.New(20, 560)
  character.transform:Find("Frame").sceneObject:GetComponent(typeof(E.UIRect)).anchoredPosition = Vector2.New(-20, -150)
end

local function Open(bundle)
  Upright()
  local table_text = bundle:LoadAsset("emoji.txt")
  EmojiTextSpace.EmojiText.BuildEmojiLookUp(table_text.text)
  local panel = chat.transform:Find("Panel")
  for i = 1, 3 do
    lines[i] = panel:Find("Line" .. i).sceneObject:GetComponent(typeof(EmojiTextSpace.EmojiText))
    lines[i].text = texts[i]
  end
  status = lines[3]
  for index, name in ipairs({"李逍遥", "赵灵儿"}) do
    lines[index]:AddClickListener(System.Action_float_float(function()
      print("sample: chat name " .. name .. " clicked")
      status.text = "[heart] 你点了 <color=#ffcc66>" .. name .. "</color>"
    end), index)
  end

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

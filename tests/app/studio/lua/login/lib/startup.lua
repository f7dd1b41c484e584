-- A game as a studio ships it: its asset bundle "studio" holds a scene file and a font, and
-- this script checks what the scene's components did as they loaded. Each check prints
-- "studio: ok NAME" or "studio: FAIL NAME: why"; "studio: done" ends the run.
local E = KestoEngine
local frames, loadedAt = 0, nil
local bundle

local function check(name, ok, why)
  print(ok and ("studio: ok " .. name) or ("studio: FAIL " .. name .. ": " .. tostring(why)))
end

local function refuses(f, ...)
  local ok, err = pcall(f, ...)
  return not ok and tostring(err):find("Value cannot be null", 1, true) ~= nil, err
end

local info = AssetBundleManifest and AssetBundleManifest["studio"]
WebGLLoadUtility.DownloadAssetBundle(GameRoot.GetUpdateUrl() .. "/studio_" .. info.md5, 0, info.size,
  function(b)
    bundle = b
    local font = b:LoadAsset("free.ttf")
    check("a font in a bundle loads as a font", font and tostring(font):find("(Font)", 1, true),
      tostring(font))
    E.SceneManagement.SceneManager.LoadScene("studio", E.SceneManagement.LoadSceneMode.Additive)
    loadedAt = frames
  end)

local function Checks()
  local near = E.SceneObject.Find("Main/Models/Near"):GetComponent("MeshRenderer")
  local far = E.SceneObject.Find("Main/Models/Far"):GetComponent("MeshRenderer")
  check("the scene's optimiser culls the far cube", near.isVisible and not far.isVisible,
    tostring(near.isVisible) .. " " .. tostring(far.isVisible))

  local image = E.SceneObject.Find("Ui/Frame"):GetComponent("UIImage")
  check("an image's type is set by the file", image.type == E.UI.UIImage.Type.Sliced, image.type)
  local label = E.SceneObject.Find("Ui/Label"):GetComponent("UIText")
  check("a text draws with the bundle's font", tostring(label.font):find("free.ttf", 1, true),
    tostring(label.font))

  local ui = E.SceneObject.Find("Ui")
  local names = ui:GetComponent("UINameTable")
  local events = ui:GetComponent("UIEventTable")
  local f = function() end
  check("Find(nil) is refused", refuses(names.Find, names, nil))
  check("Add(nil, obj) is refused", refuses(names.Add, names, nil, ui))
  check("ListenEvent(nil, f) is refused",
    refuses(events.ListenEvent, events, nil, Corvath.SignalDelegate(f)))
  check("ClearEvent(nil) is refused", refuses(events.ClearEvent, events, nil))
  check("CacheData(nil, v) is refused", refuses(UtilK3d.CacheData, nil, 5))
  check("GetCacheData(nil) is refused", refuses(UtilK3d.GetCacheData, nil))
  check("Find of an absent name gives nil", names:Find("absent") == nil)

  local canvas = ui:GetComponent("Canvas")
  check("a component prints with its object's name", tostring(canvas) == "Ui (Canvas)",
    tostring(canvas))
  print("studio: done")
end

function GameUpdate()
  frames = frames + 1
  if loadedAt and frames == loadedAt + 3 then Checks() end
end

-- The sample game's start: the login bundle is loaded and the Lua state is running. It fetches
-- the game bundles, then loads the asset bundle "common" named by the manifest and, from it, the
-- terrain scene beside the first one.
print_log("sample: startup.lua runs")

local frames = 0
local state = "downloading"

local function LoadCommon()
  local info = AssetBundleManifest and AssetBundleManifest["common"]
  if not info then
    print_error("sample: the manifest names no bundle common")
    return
  end
  local url = GameRoot.GetUpdateUrl() .. "/common_" .. info.md5
  WebGLLoadUtility.DownloadAssetBundle(url, 0, info.size, function(bundle)
    if bundle == nil then
      print_error("sample: common did not load")
      state = "failed"
      return
    end
    local greeting = bundle:LoadAsset("greeting.txt")
    print("sample: common says " .. tostring(greeting and greeting.text))
    local SM = KestoEngine.SceneManagement
    SM.SceneManager.LoadScene("terrain", SM.LoadSceneMode.Additive)
    state = "ready"
  end)
end

GameRoot.Instance:PreDownloadLuaBundles(function(progress)
  print_log("sample: game bundles " .. math.floor(progress * 100) .. "%")
end, function(ok)
  if not ok then
    print_error("sample: a game bundle failed")
    state = "failed"
    return
  end
  local ui = require("ui.MainView")
  require("ui.LoginView").Open()
  local world = require("world.Terrain")
  print("sample: " .. ui.Title() .. ", " .. world.Describe())
  LoadCommon()
end)

function GameUpdate()
  frames = frames + 1
end

function GameStop()
  print("sample: stopping after " .. frames .. " frames, " .. state)
end

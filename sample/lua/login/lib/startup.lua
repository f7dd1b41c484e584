-- The sample game's start: the login bundle is loaded and the Lua state is running. It fetches
-- the game bundles, then loads the asset bundle "common" named by the manifest and, from it, the
-- terrain scene beside the first one. After login the hero walks that terrain, and the relay
-- shows the other players.
print_log("sample: startup.lua runs")

local frames = 0
local state = "downloading"
local relay
local common
local world, hud, windows

-- The platform: the channel's values come from the settings asset, and the native channel SDK
-- answers on its own thread; the answer reaches the script in the dispatcher's next pass.
print("sample: platform " .. WebGLDevice.platform .. ", channel " .. WebGLChannelAgent.GetChannelID())
ChannelAgent.InitializedEvent = ChannelAgent.InitializedEvent + System.Action_bool(function(ok)
  print("sample: the channel SDK " .. (ok and "started" or "is not on this device"))
end)
ChannelAgent.Initialize()
-- Stored settings outlive the process: each launch on the same data folder counts one more.
local launches = WebGLPlayerPrefs.GetInt("sample.launches") + 1
WebGLPlayerPrefs.SetInt("sample.launches", launches)
print("sample: launch " .. launches .. " on this data folder")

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
    SM.SceneManager.LoadScene("bag", SM.LoadSceneMode.Additive)
    SM.SceneManager.LoadScene("hero", SM.LoadSceneMode.Additive)
    common = bundle
    state = "ready"
  end)
end

local function EnterWorld(name, loginCanvas)
  if not common or world then return end
  loginCanvas:SetActive(false)
  world = require("world.World")
  world.Enter(common)
  hud = require("ui.HudView")
  hud.Open(name)
  relay = require("net.Relay")
  relay.Start(GameRoot.GetUpdateUrl(), name, world.ShowOther)
  windows = require("ui.WindowsView")
  local SM = KestoEngine.SceneManagement
  SM.SceneManager.LoadScene("windows", SM.LoadSceneMode.Additive)
  state = "playing"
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
  local login = require("ui.LoginView")
  login.onLogin = EnterWorld
  login.Open()
  print(string.format("sample: %s, login at %.2f s", ui.Title(), KestoEngine.Time.realtimeSinceStartup))
  LoadCommon()
end)

local bagStowed = false
function GameUpdate()
  frames = frames + 1
  if common and not bagStowed then bagStowed = require("ui.BagView").Stow() end
  if world then
    world.Update(KestoEngine.Time.deltaTime)
    relay.Update(world.HeroPosition())
    hud.Update()
    windows.Update(common)
    require("world.Crowd").Update(KestoEngine.Time.deltaTime, GameRoot.GetUpdateUrl(),
                                  world.HeroPosition(), world.GroundAt)
  end
end

function GameStop()
  if world then world.Leave() end
  print("sample: stopping after " .. frames .. " frames, " .. state ..
    (world and ", hero " .. world.State() .. " at " .. tostring(world.HeroPosition()) or "") ..
    (relay and ", relay " .. relay.State() or ""))
end

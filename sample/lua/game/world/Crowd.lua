-- A busy town square, to see what the engine spends on one: F8 brings the scene "crowd" of the
-- bundle crowd (200 skinned heroes, each with its animator and a name plate, and a list of a
-- thousand lines) and places the heroes on the ground ahead of the player. Then each frame two
-- of them change between standing and running, so that cross-fades go on all the time, and the
-- list scrolls on by itself. sample/input/crowd.json logs in and presses F8.
local E = KestoEngine

local Crowd = {}

local ACTORS = 200
local LINES = 1000
local COLUMNS = 20
local SPACING = 1.4      -- units between neighbours
local SCROLL_SPEED = 180 -- list pixels a second

local state = "off"      -- off, loading, placing, on
local actors = {}
local list, scrollAt = nil, 0
local turn = 0

local function Load(updateUrl)
  local info = AssetBundleManifest and AssetBundleManifest["crowd"]
  if not info then
    print_error("sample: the manifest names no bundle crowd")
    return
  end
  state = "loading"
  WebGLLoadUtility.DownloadAssetBundle(updateUrl .. "/crowd_" .. info.md5, 0, info.size, function(bundle)
    if bundle == nil then
      print_error("sample: crowd did not load")
      state = "off"
      return
    end
    local SM = E.SceneManagement
    SM.SceneManager.LoadScene("crowd", SM.LoadSceneMode.Additive)
    state = "placing"
  end)
end

local function Feed(obj)
  local feed = obj:GetComponent(typeof(ListViewSimpleDelegate))
  list = obj:GetComponent(typeof(VarnelUI.VarnelScroller.VarnelScroller))
  feed.NumberOfCellsDel = ListViewSimpleDelegate.NumberOfCellsDelegate(function() return LINES end)
  feed.CellSizeDel = ListViewSimpleDelegate.CellSizeDelegate(function() return 36 end)
  feed.CellRefreshDel = ListViewSimpleDelegate.CellRefreshDelegate(function(cell, data)
    local label = cell.transform:GetChild(0).sceneObject:GetComponent(typeof(E.UI.UIText))
    label.text = string.format("第 %d 条  悬赏 · 江湖", data + 1)
  end)
  list:ReloadData()
end

-- In rows across the player's view, each on the ground under it; `ground(x, z)` gives the height.
local function Place(origin, yaw, ground)
  local s, c = math.sin(math.rad(yaw)), math.cos(math.rad(yaw))
  for i = 1, ACTORS do
    local o = E.SceneObject.Find("Crowd/A" .. i)
    local col, row = (i - 1) % COLUMNS, math.floor((i - 1) / COLUMNS)
    local across, ahead = (col - (COLUMNS - 1) / 2) * SPACING, 3 + row * SPACING
    local x = origin.x + c * across + s * ahead
    local z = origin.z - s * across + c * ahead
    o.transform.position = Vector3.New(x, ground(x, z), z)
    o.transform.eulerAngles = Vector3.New(0, yaw + 180 + (i * 37) % 60 - 30, 0)
    local animator = o:GetComponent(typeof(E.Animator))
    -- Each starts at its own point of its clip, half of them running.
    animator:Play(i % 2 == 0 and "Run" or "Idle", 0, (i * 0.37) % 1)
    animator:SetFloat("speed", i % 2)
    actors[i] = {animator = animator, running = i % 2 == 0}
  end
end

-- Each frame; `origin` is the player's place, `ground(x, z)` the ground's height there.
function Crowd.Update(dt, updateUrl, origin, ground)
  if state == "off" then
    if E.Input.GetKeyDown(E.KeyCode.F8) and origin then Load(updateUrl) end
    return
  end
  if state == "placing" then
    local listObj = E.SceneObject.Find("CrowdList/List")
    if not listObj then return end -- the scene lands at the end of a frame
    -- Ahead of the camera, across its view.
    Place(origin, E.Camera.main.transform.eulerAngles.y, ground)
    Feed(listObj)
    state = "on"
    print("sample: a crowd of " .. ACTORS .. " came to town")
    return
  end
  if state ~= "on" then return end
  for _ = 1, 2 do
    turn = turn % ACTORS + 1
    local a = actors[turn]
    a.running = not a.running
    a.animator:SetFloat("speed", a.running and 1 or 0)
  end
  scrollAt = scrollAt + SCROLL_SPEED * dt
  if scrollAt > (LINES - 20) * 38 then scrollAt = 0 end
  list.ScrollPosition = scrollAt
end

return Crowd

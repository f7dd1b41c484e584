-- Quality levels and cloned materials, as a game script uses them, judged by pixels.
-- The scene: `flagged` (red, shown at Perfect quality only) on the left; `a` above and `b` below
-- on the right, sharing one red material.

local function red_at(x, y) local r, g, b = read_pixel(x, y); return r > 200 and g < 20 and b < 20 end
local function blue_at(x, y) local r, g, b = read_pixel(x, y); return b > 200 and r < 20 end
local function black_at(x, y) local r, g, b = read_pixel(x, y); return r < 10 and g < 10 and b < 10 end

test("quality levels and cloned materials", function()
  frames(2)
  assert(QualityConfig.QualityLevel == 0)
  assert(red_at(16, 32), "the flagged renderer shows at Perfect")

  -- Low quality installs the low pipeline asset, whose quality tier hides the flag.
  QualityConfig.QualityLevel = 3
  frames(2)
  assert(black_at(16, 32), "the flagged renderer is hidden at Low")
  QualityConfig.QualityLevel = 0
  frames(2)
  assert(red_at(16, 32), "and shows again at Perfect")

  -- Levels by index or by name; a number outside the levels is an error, an unknown name nil.
  local config = QualityConfig.Instance
  assert(config:GetLevel(3) ~= nil and config:GetLevel("Low") ~= nil)
  assert(config:GetLevel("Ultra") == nil)
  assert(not pcall(function() return config:GetLevel(4) end))
  assert(not pcall(function() return config:GetLevel(true) end))

  -- A clone for `a`: its colour changes, its sibling's shared material does not.
  local mgr = MaterialMgr.Instance
  assert(mgr == Corvath.Singleton_MaterialMgr.Instance, "one shared instance, through the base")
  assert(Corvath.Singleton_MaterialMgr.New() ~= mgr and MaterialMgr.New() ~= mgr)
  -- The singleton bases name their class with its generic argument.
  for base, class in pairs({Singleton_MaterialMgr = "MaterialMgr",
                            Singleton_OverrideOrderGroupMgr = "OverrideOrderGroupMgr"}) do
    local ok, err = pcall(Corvath[base].New, 1)
    local want = "invalid arguments to ctor method: Corvath.Singleton<" .. class .. ">.New"
    assert(not ok and err:find(want, 1, true), tostring(err))
  end
  local clone = mgr:GetClonedMaterial(a)
  clone:SetColor("_Color", Color.New(0, 0, 1, 1))
  frames(2)
  assert(blue_at(48, 48), "the clone draws blue")
  assert(red_at(48, 16), "the sibling stays red")
  assert(b.sharedMaterial ~= a.sharedMaterial)
  mgr:ResumeSharedMaterials(a)
  frames(2)
  assert(red_at(48, 48), "the shared material is back")
  assert(a.sharedMaterial == b.sharedMaterial)

  -- Many switches leave no render target, mesh or shader variant behind.
  for i = 1, 4 do
    QualityConfig.QualityLevel = (i % 2 == 1) and 3 or 0
    frames(1)
  end
  local before = gpu_objects()
  for i = 1, 200 do
    QualityConfig.QualityLevel = (i % 2 == 1) and 3 or 0
    frames(1)
  end
  assert(gpu_objects() == before, "GPU objects grew from " .. before .. " to " .. gpu_objects())
end)

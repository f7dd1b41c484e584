-- Tier materials and post effects: two actors share one red material; the left one (x < 48) is
-- greyed, tinted and overridden while the right one and the shared material stay as they were.

local function reds(x0, x1) return count(120, 0, 0, 255, 40, 40, x0, 0, x1, 95) end
local function greys(x0, x1) return count(25, 25, 25, 120, 120, 120, x0, 0, x1, 95) end
local function dark_reds(x0, x1) return count(25, 0, 0, 110, 12, 12, x0, 0, x1, 95) end

test("only the greyed actor of two sharing a material turns grey, also after a tier switch", function()
  local a = spawn_actor(-1, true)
  local b = spawn_actor(1, true)
  a:SetMaterialQuality(ChangeSkin.MATERIAL_QUALITY_HIGH)
  b:SetMaterialQuality(ChangeSkin.MATERIAL_QUALITY_HIGH)
  frames(2)
  assert(reds(0, 47) > 100 and reds(48, 95) > 100, "both actors show red")
  a:SetIsGray(true)
  frames(2)
  assert(reds(0, 47) == 0 and greys(0, 47) > 100, "the left actor is grey: " .. reds(0, 47))
  assert(reds(48, 95) > 100 and greys(48, 95) == 0, "the right actor keeps its red")
  local on, bits = shared_state()
  assert(not on and bits == 0, "the shared material is untouched")
  -- The switch drops the copies that carried the grey; it comes back on the new ones.
  a:SetMaterialQuality(ChangeSkin.MATERIAL_QUALITY_LOW)
  frames(2)
  assert(reds(0, 47) == 0 and greys(0, 47) > 100, "grey again after the tier switch")
  assert(reds(48, 95) > 100, "the right actor is still red")
  on, bits = shared_state()
  assert(not on and bits == 0, "the shared material is still untouched")

  -- Multi-colour wins over grey; its tint multiplies the red down.
  a:SetIsMultiColor(true, Color.New(0.3, 1, 1, 1))
  frames(2)
  assert(greys(0, 47) == 0 and dark_reds(0, 47) > 100, "the left actor is tinted dark red")
  a:SetMaterialQuality(ChangeSkin.MATERIAL_QUALITY_HIGH)
  frames(2)
  assert(dark_reds(0, 47) > 100 and reds(0, 47) == 0, "the tint survives a tier switch")

  -- Under an override material the looks are not put back.
  a:SetRenderOverrideMaterial(red_material())
  frames(2)
  assert(reds(0, 47) > 100, "the override material shows plain red")
  a:SetIsMultiColor(false, Color.New(0.3, 1, 1, 1))
  a:SetIsGray(false)
  a:SetRenderOverrideMaterial(nil)
  frames(2)
  assert(reds(0, 47) > 100 and greys(0, 47) == 0, "plain red once every look is off")

  -- Out-of-range tiers change nothing; tier 2 hides what has no low material (here: none).
  a:SetMaterialQuality(4)
  a:SetMaterialQuality(-1)
  frames(1)
  assert(reds(0, 47) > 100, "an unknown tier leaves the actor as it was")
  assert(a:GetSkinnedMeshRenderers().Length == 2, "body and hair are skinned")
  assert(a:GetRenderList().Length == 2, "two render items")
  -- The list is the component's own: what a script takes out, the component no longer uses.
  local list = a:GetRenderList()
  local hair = list[1]
  list:RemoveAt(1)
  assert(a:GetSkinnedMeshRenderers().Length == 1, "the removal reached the component")
  list:Add(hair)
  assert(a:GetRenderList() == list and a:GetSkinnedMeshRenderers().Length == 2)
end)

-- Render effects on one red actor in the middle of the picture: dissolve, fade (whose callback
-- starts the next fade), rim blink, then a ghost trail as the actor walks away.

local function reds() return count(100, 0, 0, 255, 60, 60) end
local function rims() return count(120, 70, 70, 255, 255, 255) end
local function ghosts() return count(0, 40, 60, 120, 200, 255) end

test("dissolve, fade, blink and ghosts show in the picture", function()
  local r = spawn_actor(0, false)
  r:SetMaterialQuality(ChangeSkin.MATERIAL_QUALITY_HIGH)
  frames(2)
  local full = reds()
  assert(full > 150, "the actor is on screen: " .. full)

  -- Dissolve steps by frame: a mid-grey texture is eaten once the front passes 0.5 (after about
  -- 38 frames), with an orange front just before.
  r:PlayDissolveEffect(flat_texture(0.5))
  frames(20)
  assert(reds() > full * 0.8, "at 0.2 the actor still stands")
  frames(18)
  assert(count(200, 80, 0, 255, 160, 60) > 20, "the front glows orange")
  frames(10)
  assert(reds() == 0, "dissolved")
  r:StopAllRenderEffects()
  frames(2)
  assert(reds() > full * 0.9, "a stop brings it back")

  -- A fade out over 0.5 s whose callback fades back in over 0.5 s.
  local outs, ins = 0, 0
  r:PlayFadeEffect(false, 0.5, function()
    outs = outs + 1
    r:PlayFadeEffect(true, 0.5, function() ins = ins + 1 end)
  end)
  frames(8)
  local _, _, _ = read_pixel(48, 50)
  local mid = read_pixel(48, 50)
  assert(mid > 10 and mid < 200, "half faded: " .. mid)
  wait_until(function() return outs == 1 end, 30)
  frames(2)
  assert(read_pixel(48, 50) < 60, "the fade-in started from the callback begins from nothing")
  wait_until(function() return ins == 1 end, 30)
  frames(2)
  assert(outs == 1 and ins == 1, "each callback once")
  assert(reds() > full * 0.9, "faded in, the shared materials back")
  -- A fade of no time idles and never calls back.
  local never = false
  r:PlayFadeEffect(false, 0, function() never = true end)
  frames(5)
  assert(not never and reds() > full * 0.9, "a fade of 0 does nothing")
  r:StopAllRenderEffects()

  -- The blink rises, holds and falls within 0.3 s.
  assert(rims() < 5, "no rim yet")
  r:PlayBlinkEffect()
  frames(2)
  assert(rims() > 20, "the rim lights up: " .. rims())
  frames(10)
  assert(rims() < 5, "and goes out")

  -- Ghosts: one every 0.1 s as the actor walks right; the first keeps the pose it was made with.
  local ghost = CharacterGhost.Bind(r.sceneObject)
  ghost.Material = ghost_material()
  frames(1)
  ghost:ShowGhost(0, 5, 5, 0.1)
  for i = 1, 9 do
    r.transform.position = Vector3.New(i * 0.15, 0, 0)
    frames(1)
  end
  assert(ghosts() > 30, "ghosts stand behind the actor: " .. ghosts())
  local gx = centre(0, 40, 60, 120, 200, 255)
  local ax = centre(100, 0, 0, 255, 60, 60)
  assert(gx < ax - 4, "the trail is left of the actor")
  local first = KestoEngine.SceneObject.Find("ghost0")
  assert(first, "the first ghost is named by its index")
  frames(15)
  assert(ghosts() == 0, "0.4 s after the start every ghost is gone")
  -- A second run of the same type shows the same objects again, where the actor now is.
  ghost:ShowGhost(0, 5, 5, 0.1)
  frames(2)
  assert(KestoEngine.SceneObject.Find("ghost0") == first, "the first ghost is reused")
  assert(ghosts() > 10, "shown again")
  frames(15)
  ghost:ShowGhost(3, 5, 5, 0.1)
  frames(2)
  assert(ghosts() == 0, "a type past the highest is refused")
  local copy = material_of(first)
  assert(copy and not is_destroyed(copy), "each ghost draws with its own copy")
  KestoEngine.Object.Destroy(r.sceneObject)
  frames(2)
  assert(ghosts() == 0 and reds() == 0, "ghosts go with their owner")
  assert(is_destroyed(first) and is_destroyed(copy), "and so do their material copies")
end)

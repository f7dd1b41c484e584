-- The sample's hero: a short cut-scene (skipped after a second, or at once with Escape), then
-- it idles, runs up to its mark and casts; the cast's release event launches a fireball whose
-- hit plays the hit effect. Then it runs back and does it again.
local Hero = {}

local S  -- the scene's pieces, once the scene is loaded
local V = Vector3

local function component(name, type)
  local o = KestoEngine.SceneObject.Find(name)
  return o and o:GetComponent(typeof(type)), o
end

local function release()
  S.fireball.transform.position = S.hero.transform.position + V.New(0.6, 1.6, 0)
  S.fireballFx:SetActive(true)
  print("sample: the hero casts at frame " .. KestoEngine.Time.frameCount)
  S.fireball:Play(V.New(1, 1, 1), S.target.transform, 0, function()
    print("sample: the fireball hits")
    S.fireballFx:SetActive(false)
    S.hit:Reset()
    S.hit:WaitFinsh(function() print("sample: the hit effect is over") end)
    S.hit:Play()
  end, function()
    S.phase, S.time = "back", 0
  end)
end

local function start()
  local animator, hero = component("Hero", KestoEngine.Animator)
  if not animator then return false end
  S = {hero = hero, animator = animator, phase = "cutscene", time = 0}
  S.fireball = component("Fireball", Projectile)
  S.hit = component("HitFx", EffectControl)
  S.target = KestoEngine.SceneObject.Find("Target")
  S.fireballFx = KestoEngine.SceneObject.Find("Fireball/FireballFx")
  S.fireballFx:SetActive(false)
  S.cg = component("Cutscene", CGController)
  animator:ListenEvent("cast_release", release)
  S.cg:AddActor(hero, "Hero")
  S.cg:SetPlayEndCallback(function()
    print("sample: the cut-scene is over")
    S.phase, S.time = "idle", 0
  end)
  S.cg:Play()
  print("sample: the hero is on stage")
  return true
end

local function step(dt)
  S.time = S.time + dt
  local p = S.hero.transform.position
  if S.phase == "cutscene" then
    if S.time > 1 or KestoEngine.Input.GetKeyDown(KestoEngine.KeyCode.Escape) then S.cg:Skip() end
  elseif S.phase == "idle" and S.time > 0.6 then
    S.phase, S.time = "run", 0
    S.animator:SetFloat("speed", 1)
  elseif S.phase == "run" then
    S.hero.transform.position = V.New(p.x + 2.2 * dt, p.y, p.z)
    if p.x > -0.6 then
      S.animator:SetFloat("speed", 0)
      S.animator:SetTrigger("cast")
      S.phase, S.time = "cast", 0
    end
  elseif S.phase == "back" and S.time > 1.2 then
    S.hero.transform.position = V.New(-2.5, p.y, p.z)
    S.phase, S.time = "idle", 0
  end
end

function Hero.Update(dt)
  if not S and not start() then return end
  step(dt)
end

return Hero

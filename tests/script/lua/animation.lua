-- Animators, effects and projectiles from a script; the pieces come from AnimationFixtures.cpp.
local V = Vector3

test("a parameter set from a script runs the hero, and its step event comes once a loop", function()
  local animator = spawn_hero()
  local steps = {}
  local handle = animator:ListenEvent("step", function(param, state)
    assert(state:IsName("Run") and state.loop and state.length > 0.5)
    steps[#steps + 1] = param
  end)
  frames(2)
  assert(animator:GetCurrentAnimatorStateInfo(0):IsName("Idle"))
  local leg = animator.transform:FindByName("LegL")
  local rest = leg.localRotation
  animator:SetFloat("speed", 1)
  wait_until(function() return animator:GetCurrentAnimatorStateInfo(0):IsName("Run") end, 30)
  frames(5)
  assert(leg.localRotation ~= rest, "the run swings the leg")
  -- The run loops every 0.6 s: about 2.3 loops in 1.4 s, one step event in each.
  frames(42)
  assert(#steps >= 2 and #steps <= 3, table.concat(steps, " "))
  assert(steps[1] == "left", steps[1])
  handle:Dispose()
  animator:SetFloat("speed", 0)
  frames(10)
  assert(animator:GetCurrentAnimatorStateInfo(0):IsName("Idle"))
  assert(animator:GetFloat("nothing") == 0, "an unknown parameter reads 0")
end)

test("a trigger casts once, the waits hear the next cast and the clip lookup by name", function()
  local animator = spawn_hero()
  local started = 0
  animator:WaitEvent("cast_start", function() started = started + 1 end)
  local heard = false
  StartCoroutine(function()
    Yield(animator:WaitEvent("cast_start"))
    heard = true
  end)
  frames(3)
  assert(not heard, "a routine waits for the event")
  animator:SetTrigger("cast")
  wait_until(function() return started == 1 end, 10)
  wait_until(function() return heard end, 3)
  wait_until(function() return animator:GetCurrentAnimatorStateInfo(0):IsName("Idle") end, 60)
  animator:SetTrigger("cast")
  frames(5)
  assert(started == 1, "the one-shot callback heard the first cast only")
  assert(animator:GetAnimationClip("cast").length > 0.8)
  assert(animator:GetAnimationClip("fly") == nil)
  local ok, err = pcall(animator.WaitEvent, animator, "x", nil)
  assert(not ok, "a wait needs its callback")
end)

test("the hit of a projectile plays an effect, and the end comes once all flights are in", function()
  local target = KestoEngine.SceneObject.New("target")
  target.transform.position = V.New(0, 0, 5)
  local projectile = make_projectile(0, 0, 0, 0, 0.3)
  local effect = make_effect(0.2)
  local log = {}
  effect:WaitFinsh(function() log[#log + 1] = "effect done" end)
  projectile:Play(V.New(1, 1, 1), target.transform, 0, function()
    log[#log + 1] = "hit"
    effect:Reset()
    effect:WaitFinsh(function() log[#log + 1] = "effect done" end)
    effect:Play()
  end, function() log[#log + 1] = "complete" end)
  wait_until(function() return #log >= 3 end, 60)
  assert(table.concat(log, ",") == "hit,complete,effect done" or
         table.concat(log, ",") == "hit,effect done,complete", table.concat(log, ","))
  assert(math.abs(effect.Duration - 0.2) < 1e-6)
end)

test("a rebound actor moves in a cut-scene, a muted track does not, and a skip calls back once", function()
  local cg, extra = make_cutscene()
  local hero = spawn_hero().sceneObject
  assert(not cg:AddActor(hero, "Nobody"))
  assert(cg:AddActor(hero, "Hero"))
  cg:SetTrackMute("Extra", true)
  local ended = 0
  cg:SetPlayEndCallback(function() ended = ended + 1 end)
  cg:Play()
  frames(15)  -- half a second of the two
  local z = hero.transform.position.z
  assert(math.abs(z - 1) < 0.2, tostring(z))
  assert(extra.transform.position.z == 0, "the muted track left its object")
  assert(cg:GetPlayableDirector().state == KestoEngine.Timeline.PlayState.Playing)
  cg:Skip()
  frames(3)
  cg:Skip()  -- no longer playing: nothing
  assert(ended == 1)
  -- Stop never calls back; a negative button index fails the call.
  cg:SetPlayEndCallback(function() ended = ended + 10 end)
  cg:Play()
  frames(2)
  cg:Stop()
  frames(2)
  assert(ended == 1)
  local ok, err = pcall(cg.SetOperaBtnCallback, cg, -1, function() end)
  assert(not ok and err:find("negative"), err)
end)

test("an asset reference reaches scripts as a copy of its two names", function()
  local o = KestoEngine.SceneObject.New("attach")
  local point = o:AddComponent(typeof(Game.GameObjectAttach))
  point.Asset = {bundleName = "effects", assetName = "fire"}
  assert(point.BundleName == "effects" and point.AssetName == "fire")
  local asset = point.Asset
  assert(asset.bundleName == "effects" and asset.assetName == "fire")
  asset.assetName = "ice"
  assert(point.AssetName == "fire", "reading gives a copy")
  local holder = o:AddComponent(typeof(ActorAttachEffect))
  holder.EffectAsset = {bundleName = "effects"}
  assert(holder.EffectAsset.bundleName == "effects" and holder.EffectAsset.assetName == "")
  local ok = pcall(function() holder.EffectAsset = "fire" end)
  assert(not ok, "a name alone is not a reference")
end)

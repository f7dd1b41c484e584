-- The hero's look: the skinned model of the scene "hero" in place of the plain shape, its
-- animator running as the hero walks, a short cut-scene on entering (skipped after a second, or
-- at once with Escape), and a cast whose fireball's hit plays the hit effect.
local E = KestoEngine
local V = Vector3

local HeroLook = {}

local S  -- the pieces, once the hero has its model

local function find(name, type)
  local o = E.SceneObject.Find(name)
  return o and o:GetComponent(typeof(type)), o
end

local function release()
  local hand = S.root.transform.position + V.New(0, 1.6, 0) + S.root.transform.forward * 0.5
  S.fireball.transform.position = hand
  S.fireballFx:SetActive(true)
  S.fireball:Play(V.New(1, 1, 1), S.target.transform, 0, function()
    print("sample: the fireball hits")
    S.fireballFx:SetActive(false)
    S.hit.transform.position = S.target.transform.position
    S.hit:Reset()
    S.hit:WaitFinsh(function() print("sample: the hit effect is over") end)
    S.hit:Play()
  end, function() end)
end

-- Puts the model under `root` (the hero's object) and hides `shapes`; false without the scene.
function HeroLook.Attach(root, shapes, targetAt)
  local animator, model = find("HeroModel", E.Animator)
  if not animator then return false end
  model.transform:SetParent(root.transform, false)
  model.transform.localPosition = V.New(0, 0, 0)
  for _, s in ipairs(shapes) do s:SetActive(false) end
  S = {root = root, model = model, animator = animator, time = 0, cutscene = true}
  S.fireball = find("Fireball", Projectile)
  S.fireballFx = E.SceneObject.Find("Fireball/FireballFx")
  S.fireballFx:SetActive(false)
  S.hit = find("HitFx", EffectControl)
  S.target = E.SceneObject.Find("Target")
  S.target.transform.position = targetAt
  animator:ListenEvent("cast_release", release)
  S.cg = find("Cutscene", CGController)
  S.cg:AddActor(model, "Hero")
  S.cg:SetPlayEndCallback(function()
    print("sample: the cut-scene is over")
    S.cutscene = false
    HeroLook.Cast()
  end)
  S.cg:Play()
  return true
end

function HeroLook.Cast()
  if not S or S.cutscene then return end
  S.root.transform:LookAt(V.New(S.target.transform.position.x, S.root.transform.position.y,
                                S.target.transform.position.z))
  S.animator:SetTrigger("cast")
  print("sample: the hero casts")
end

-- Each frame: the run follows the walk; the cut-scene ends after a second or with Escape.
function HeroLook.Update(dt, moving)
  if not S then return end
  S.time = S.time + dt
  if S.cutscene and (S.time > 1 or E.Input.GetKeyDown(E.KeyCode.Escape)) then S.cg:Skip() end
  S.animator:SetFloat("speed", moving and 1 or 0)
end

return HeroLook

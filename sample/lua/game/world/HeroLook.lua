-- The hero's look: the skinned model of the scene "hero" in place of the plain shape, its
-- animator running as the hero walks, a short cut-scene on entering (skipped after a second, or
-- at once with Escape), and a cast whose fireball's hit plays the hit effect. Its ponytail swings
-- on spring bones; a little later it changes its hair and dyes it, leaves a ghost trail as it
-- goes, mounts the steed, and changes hair again. The keys H (hair), J (dye), G (ghosts) and
-- M (mount or dismount) do the same at any time.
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
  HeroLook.Dress(model)
  return true
end

-- The look components of the model: tier, spring bones on the ponytail, ghosts, the steed.
function HeroLook.Dress(model)
  S.render = model:GetComponent(typeof(ActorRender))
  S.render:SetMaterialQuality(ChangeSkin.MATERIAL_QUALITY_HIGH)
  S.skin = model:GetComponent(typeof(ChangeSkin))
  S.hairs = {find("HairA", ActorRender), find("HairB", ActorRender)}
  S.hair = 0
  local head = model.transform:FindByName("Head")
  S.ponytail = head.sceneObject:AddComponent(typeof(Ravelbone))
  S.ponytail:InitRavelbone(RoleType.Man, 60, 0.15, 0.04, 0.05, 0.7, 0.04, 0, -0.004, 0)
  S.ghost = CharacterGhost.Bind(model)
  S.ghost:SetSpeedFactor(1.5)
  S.attachment = model:GetComponent(typeof(ActorAttachment))
  S.steed = E.SceneObject.Find("Steed")
  S.steed.transform:SetParent(S.root.transform, false)
  S.steed.transform.localPosition = V.New(1.4, 0, 0.4)
  S.dye = 0
  -- Seconds after the entrance: what the hero does unasked.
  S.plan = {{2, "hair"}, {2.5, "dye"}, {4, "ghosts"}, {6, "mount"}, {8.5, "hair"}, {9, "dye"}}
end

local DYES = {{"#FFC83C", "#FFFFFF"}, {"#50E6FF", "#FF60C0"}, {"#FFFFFF", "#FFFFFF"}}

local function Do(what)
  if what == "hair" then
    S.hair = S.hair % #S.hairs + 1
    S.skin:ChangeHair(S.hairs[S.hair])
    print("sample: the hero changes its hair")
  elseif what == "dye" then
    S.dye = S.dye % #DYES + 1
    S.skin:ChangePartColor(2, DYES[S.dye][1], DYES[S.dye][2])
    print("sample: the hero dyes its hair " .. DYES[S.dye][1])
  elseif what == "ghosts" then
    S.ghosting = not S.ghosting
    S.nextGhosts = 0
    print("sample: the hero's ghost trail " .. (S.ghosting and "starts" or "stops"))
  elseif what == "mount" then
    if S.attachment:GetMount() then
      S.attachment:RemoveMount()
      S.steed.transform.localPosition = V.New(1.4, 0, 0.4)
      print("sample: the hero dismounts")
    else
      S.steed.transform.localPosition = V.New(0, 0, 0)
      S.steed.transform.localRotation = Quaternion.identity
      S.attachment:AddMount(S.steed)
      print("sample: the hero mounts the steed")
    end
  end
end

function HeroLook.Cast()
  if not S or S.cutscene then return end
  S.root.transform:LookAt(V.New(S.target.transform.position.x, S.root.transform.position.y,
                                S.target.transform.position.z))
  S.animator:SetTrigger("cast")
  print("sample: the hero casts")
end

-- Each frame: the run follows the walk; the cut-scene ends after a second or with Escape. The
-- keys act unless `typing`.
function HeroLook.Update(dt, moving, typing)
  if not S then return end
  S.time = S.time + dt
  if S.cutscene and (S.time > 1 or E.Input.GetKeyDown(E.KeyCode.Escape)) then S.cg:Skip() end
  S.animator:SetFloat("speed", moving and 1 or 0)
  if S.cutscene then return end
  S.since = (S.since or 0) + dt
  while S.plan[1] and S.since >= S.plan[1][1] do Do(table.remove(S.plan, 1)[2]) end
  for key, what in pairs({H = "hair", J = "dye", G = "ghosts", M = "mount"}) do
    if not typing and E.Input.GetKeyDown(E.KeyCode[key]) then Do(what) end
  end
  -- A run of six ghosts every 0.9 s while the trail is on.
  if S.ghosting then
    S.nextGhosts = S.nextGhosts - dt
    if S.nextGhosts <= 0 then
      S.ghost:ShowGhost(0, 6, 6, 0.12)
      S.nextGhosts = 0.9
    end
  end
end

return HeroLook

-- Spring bones: a chain of four bones of 0.25 hangs from "Bone107" through the thigh's capsule
-- (centre (-0.42, 0.97, 0.05) from the rig, along x, radius 0.18) under "Bip001".

local function whites() return count(200, 200, 200, 255, 255, 255) end

local function chain(rig)
  local bones, t = {}, rig.transform:FindByName("Bone107")
  while t do
    bones[#bones + 1] = t
    t = t:FindByName("Bone107_" .. #bones)
  end
  return bones
end

-- Distance from p to the thigh capsule's axis, in the rig's mirrored or plain space.
local function to_axis(rig, p, sx)
  local c = rig.transform.position + Vector3.New(-0.42 * sx, 0.97, 0.05)
  local x = math.max(math.min(p.x - c.x, 0.26), -0.26)
  return (p - Vector3.New(c.x + x, c.y, c.z)):Magnitude()
end

local function check_rig(mirrored)
  local sx = mirrored and -1 or 1
  local rig = spawn_chain(0, mirrored)
  rig:InitRavelbone(RoleType.Man)
  assert(rig.m_BoneRoots.Count == 1, "one chain root: Bone107")
  -- The list is the component's own: what a script puts in stays there.
  rig.m_BoneRoots:Add(nil)
  assert(rig.m_BoneRoots.Count == 2, "the edit reached the component")
  rig.m_BoneRoots:RemoveAt(1)
  assert(rig:GetWeight() == 1, "full weight")
  frames(30)
  local bones = chain(rig)
  assert(#bones == 5, "root and four bones")
  for i = 2, #bones do
    local len = (bones[i].position - bones[i - 1].position):Magnitude()
    assert(math.abs(len - 0.25) < 0.005, "bone " .. i .. " keeps its length: " .. len)
    -- Lengths are restored last, so a particle may dip slightly into the capsule.
    assert(to_axis(rig, bones[i].position, sx) > 0.28 - 0.04,
           "bone " .. i .. " is pushed out of the thigh: " .. to_axis(rig, bones[i].position, sx))
  end
  local pushed = math.abs(bones[3].position.z - 0.03)
  assert(pushed > 0.05, "the chain is pushed aside: " .. pushed)

  -- Moved right by a unit within 4 frames, the chain's cubes lag, then catch up.
  local before = centre(200, 200, 200, 255, 255, 255)
  for i = 1, 4 do
    rig.transform.position = Vector3.New(0.25 * i, 0, 0)
    frames(1)
  end
  local lagging = centre(200, 200, 200, 255, 255, 255) - before
  local tip = bones[#bones].position.x - bones[1].position.x
  assert(tip < -0.05, "the tip hangs back: " .. tip)
  frames(60)
  local settled = centre(200, 200, 200, 255, 255, 255) - before
  assert(lagging < settled - 1.5, "the cubes lag behind: " .. lagging .. " of " .. settled)
  assert(whites() > 10, "the cubes are on screen")
  for i = 2, #bones do
    local len = (bones[i].position - bones[i - 1].position):Magnitude()
    assert(math.abs(len - 0.25) < 0.005, "after the swing bone " .. i .. " keeps its length: " .. len)
  end
  KestoEngine.Object.Destroy(rig.sceneObject)
  frames(1)
end

test("a spring chain lags, keeps its lengths and is pushed aside by the thigh, also mirrored", function()
  check_rig(false)
  check_rig(true)
end)

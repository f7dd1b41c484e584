-- Skin part swaps and mounts. The hair parts are skinned against skeletons whose joints are
-- listed in other orders than the hero's; a swapped part must follow the hero's own bones.

local function greens() return count(0, 90, 0, 60, 255, 60) end
local function green_x() return (centre(0, 90, 0, 60, 255, 60)) end

local function head_of(animator) return animator.transform:FindByName("Head") end

test("a swapped part follows the hero's bones, also flattened; the rider tracks a trotting seat", function()
  local r, skin, animator = spawn_actor(0, false)
  local partB = spawn_part("hair_b.gltf", "HairB")
  local partA = spawn_part("hair_a.gltf", "HairA")
  frames(2)
  assert(greens() == 0, "the parts are out of sight")
  skin:ChangeHair(partB)
  frames(2)
  assert(greens() == 0, "no tier yet: nothing is swapped")
  r:SetMaterialQuality(ChangeSkin.MATERIAL_QUALITY_HIGH)
  skin:ChangeHair(partB)
  frames(2)
  assert(greens() > 10, "the new hair shows: " .. greens())
  local _, gy = centre(0, 90, 0, 60, 255, 60)
  assert(gy > 60, "on the head, not at the hips: " .. gy)
  -- Tilting the head (no clip animates it) takes the hair with it.
  local head = head_of(animator)
  head.localEulerAngles = Vector3.New(0, 0, 40)
  frames(2)
  local left = green_x()
  head.localEulerAngles = Vector3.New(0, 0, -40)
  frames(2)
  local right = green_x()
  assert(math.abs(left - right) > 4, "the hair swings with the head: " .. left .. " " .. right)
  head.localEulerAngles = Vector3.New(0, 0, 0)

  -- Change takes the renderer and the skin type's number.
  local hair = r:GetSkinnedMeshRenderers()[1]  -- lists count from 0: body, hair
  assert(hair.sceneObject.name == "HeroHair", hair.sceneObject.name)
  skin:Change(hair, partA, 2)
  frames(2)
  assert(greens() > 10, "part A by Change")
  skin:ChangeHair(partB)
  frames(2)
  -- Dyeing tints the part's own copy.
  skin:ChangePartColor(2, "#FF00FF")
  frames(2)
  assert(greens() == 0 and count(0, 0, 0, 40, 40, 40, 30, 60, 66, 95) > 20, "dyed green times magenta is dark")
  skin:ChangePartColor(2)
  frames(2)
  assert(greens() > 10, "white dye gives the green back")
  local ok, err = pcall(function() skin:ChangePartColor(2, "#GG0000") end)
  assert(not ok and tostring(err):find("colour"), "a text that is not hexadecimal is an error")

  -- Flattened after the swap, one 0.1 s step later; the hair stays on the running hero's head.
  set_optimized(skin)
  skin:ChangeHair(partA)
  assert(not is_flat(animator), "not yet")
  wait_until(function() return is_flat(animator) end, 10)
  animator:SetFloat("speed", 1)
  -- The head stays a node (it is exposed) and follows its bone: the hair keeps its place above
  -- it on screen while the hero runs.
  local head = head_of(animator)
  frames(4)  -- into the run: the spine leans forward
  local first
  for _ = 1, 12 do
    frames(1)
    local x, y = centre(0, 90, 0, 60, 255, 60)
    local p = KestoEngine.UIRectUtility.WorldToScreenPoint(KestoEngine.Camera.main, head.position)
    assert(x and y > p.y, "the flattened hero's hair is above its head")
    first = first or {x - p.x, y - p.y}
    assert(math.abs(x - p.x - first[1]) < 2 and math.abs(y - p.y - first[2]) < 2,
           "the hair keeps its place on the running head: " .. (x - p.x) .. ", " .. (y - p.y))
  end
  -- A swap on the flattened hero puts the skeleton back, swaps, and flattens it again.
  skin:ChangeHair(partB)
  assert(not is_flat(animator), "put back for the swap")
  wait_until(function() return is_flat(animator) end, 10)
  frames(2)
  local _, y = centre(0, 90, 0, 60, 255, 60)
  assert(y and y > 60, "part B on the head again")
  animator:SetFloat("speed", 0)

  -- The rider sits on the trotting steed's seat, frame by frame.
  local steed, seat = spawn_mount(0)
  local attachment = animator.sceneObject:GetComponent(typeof(ActorAttachment))
  attachment:AddMount(steed)
  assert(attachment:GetMount() == steed, "the mount is kept")
  local low, high, pixelLow, pixelHigh = 1e9, -1e9, 1e9, -1e9
  for _ = 1, 15 do
    frames(1)
    local d = animator.transform.position - seat.position
    assert(d:Magnitude() < 1e-4, "the rider is on the seat: " .. d:Magnitude())
    low = math.min(low, seat.position.y)
    high = math.max(high, seat.position.y)
    local _, y = centre(120, 0, 0, 255, 40, 40)
    pixelLow, pixelHigh = math.min(pixelLow, y), math.max(pixelHigh, y)
  end
  assert(high - low > 0.1, "the seat bobs: " .. (high - low))
  assert(pixelHigh - pixelLow > 1.5, "the rider's pixels bob with it: " .. (pixelHigh - pixelLow))
  assert(count(0, 0, 120, 60, 80, 255) > 50, "the steed is under the rider")
  attachment:RemoveMount()
  frames(1)
  assert(animator.transform.localPosition:Magnitude() < 1e-6, "off the mount the rider is back at its place")
  assert(attachment:GetAttachPoint(-1) == animator.transform, "no such attach point: the model")

  -- A mount destroyed under the rider is passed over by the frame; absent or destroyed
  -- references handed to a call fail that call.
  local gone = spawn_mount(3)
  attachment:AddMount(gone)
  KestoEngine.Object.Destroy(gone)
  frames(2)
  local calls = {
    function() attachment:AddMount(nil) end,
    function() attachment:AddMount(gone) end,
    function() attachment:AddFightMount(gone) end,
    function() CharacterGhost.Bind(gone) end,
    function() CharacterGhost.Bind(nil) end,
  }
  for i, call in ipairs(calls) do
    local ok, err = pcall(call)
    assert(not ok, "call " .. i .. " fails")
    assert(tostring(err):find("ActorAttachment") or tostring(err):find("CharacterGhost")
      or tostring(err):find("destroyed"), "call " .. i .. ": " .. tostring(err))
  end
end)

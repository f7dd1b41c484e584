-- The camera shake moves its transform off its rest pose and back, then calls back.
test("a shake moves the camera and leaves it where it was", function()
  local cam = KestoEngine.SceneObject.New("ShakeCam")
  cam.transform.localPosition = Vector3.New(1, 2, 3)
  local shake = cam:AddComponent(typeof(CameraShake))
  assert(CameraShake.instance == shake)
  local done, moved = false, false
  CameraShake.Shake(4, Vector3.New(1, 1, 1), Vector3.New(1, 1, 1), 0.5, 20, 0.1, 1, true,
                    System.Action(function() done = true end))
  wait_until(function()
    local p = cam.transform.localPosition
    if math.abs(p.x - 1) + math.abs(p.y - 2) + math.abs(p.z - 3) > 1e-3 then moved = true end
    return done
  end, 120)
  assert(moved, "the camera never moved")
  local p = cam.transform.localPosition
  assert(p.x == 1 and p.y == 2 and p.z == 3, tostring(p))
  CameraShake.Shake()
  CameraShake.CancelShake()
  assert(cam.transform.localPosition.x == 1)
  KestoEngine.Object.Destroy(cam)
  frames(1)
  CameraShake.Shake()  -- no instance: nothing happens
end)

-- Any count of shakes at any speed: the swings a frame passes are counted at once, and a shake
-- of a period too small to take off the time ends in the next frame.
test("a shake of any count and speed ends its frame", function()
  local cam = KestoEngine.SceneObject.New("FastCam")
  cam:AddComponent(typeof(CameraShake))
  -- shakes, swings a second, and whether it is over within a few frames
  for _, case in ipairs({{2 ^ 31 - 1, 1e30, true}, {3, 1e30, true}, {2 ^ 31 - 1, 1e6, false}}) do
    local done = false
    CameraShake.Shake(case[1], Vector3.New(1, 1, 1), Vector3.New(1, 1, 1), 0.5, case[2], 0.1, 1,
                      true, System.Action(function() done = true end))
    frames(3)
    assert(done == case[3], case[1] .. " shakes at " .. case[2])
    CameraShake.CancelShake()
    frames(1)
  end
  KestoEngine.Object.Destroy(cam)
  frames(1)
end)

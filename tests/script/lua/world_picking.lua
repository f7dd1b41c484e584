-- A real tap, as raw touches through the gesture recogniser, picks from a script: the nearest
-- clickable part's owner takes it, else the ground listeners hear the walkable hit.
local V = Vector3

local function tap(x, y)
  touch("down", 0, x, y)
  frames(1)
  touch("up", 0, x, y)
  frames(20) -- a simple tap is told once no second tap can follow
end

test("a tap picks the nearest clickable, else the ground", function()
  local near, far = build_world("picking")
  local recogniser = KestoEngine.SceneObject.New("Gestures")
  recogniser:AddComponent(typeof(TouchGestures))
  local eye = KestoEngine.SceneObject.New("WorldCamera")
  eye.transform.position = V.New(0, 10, -10)
  eye.transform:LookAt(V.New(0, 0, 0))
  eye:AddComponent(typeof(KestoEngine.Camera))
  local picker = eye:AddComponent(typeof(ClickManager))
  assert(ClickManager.Instance == picker)

  local heard = {}
  far:SetClickListener(System.Action(function() heard[#heard + 1] = "far" end))
  local ground = ClickManager.ClickGroundDelegate(function(hit)
    heard[#heard + 1] = string.format("ground %.1f", hit.point.y)
  end)
  picker:ListenClickGround(ground)

  -- The screen here is one pixel: its middle is (0.5, 0.5).
  tap(0.5, 0.5)
  assert(#heard == 0, "the near owner has no listener, yet it takes the tap")
  near:SetClickable(false)
  tap(0.5, 0.5)
  assert(heard[1] == "far", table.concat(heard, ","))
  far:SetClickable(false)
  tap(0.5, 0.5)
  assert(heard[2] == "ground 0.0", table.concat(heard, ","))
  picker:UnlistenClickGround(ground)
  tap(0.5, 0.5)
  assert(#heard == 2)
end)

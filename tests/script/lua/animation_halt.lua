-- A hit halt slows the one game clock, so it runs alone in its file (tests of a file run side by
-- side).
local V = Vector3

test("a halt slows an effect but not a walk, for its own real seconds", function()
  build_world("ramp")
  local walker = KestoEngine.SceneObject.New("walker")
  local capsule = walker:AddComponent(typeof(require("KestoEngine.CapsuleCollider")))
  capsule.radius = 0.3
  capsule.height = 1.8
  walker.layer = GameLayers.MainRole
  local mover = walker:AddComponent(typeof(MoveableObject))
  mover:SetPosition(0, 0, -3)
  local effect = make_effect(0.3)
  local finished = false
  effect:WaitFinsh(function() finished = true end)
  effect:Play()
  frames(2)
  local halt = make_halt("hit", 0.5, 0.1)
  local arrived = false
  mover:SetMoveCallback(function(r) arrived = r == 1 end)
  mover:MoveTo(3, 0, -3, 6)  -- three units at six a second: half a second of real time
  dispatch(halt, "hit")
  assert(math.abs(KestoEngine.Time.timeScale - 0.1) < 1e-6)
  frames(16)
  assert(arrived, "the walk runs on real time")
  assert(KestoEngine.Time.timeScale == 1, "the halt is over after its half second")
  assert(not finished, "the effect's half second ran at a tenth of the speed")
  wait_until(function() return finished end, 30)
end)

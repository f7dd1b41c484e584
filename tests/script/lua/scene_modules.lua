-- The scene modules' tables as scripts use them: the follower, the optimiser's front with its
-- optional argument, the minimap, the per-effect component's handlers and the sky dome.
local E = KestoEngine

test("scene module tables", function()
  local target = E.SceneObject.New("target")
  target.transform.position = Vector3.New(0, 0, 0.1)
  local follower = E.SceneObject.New("follower"):AddComponent(typeof(FollowTarget))
  local arrived = 0
  follower:Follow(target.transform, System.Action(function() arrived = arrived + 1 end))
  assert(FollowTarget.Follow ~= nil)

  -- No optimiser in this scene: the front's calls do nothing; the optional argument may go.
  SceneOptimizeMgr.SetCullEnable(false)
  SceneOptimizeMgr.SetCullEnable(false, true)
  SceneOptimizeMgr.SetCullDistanceFactor(2)
  assert(SceneOptimizeMgr.New() ~= nil)
  local ok, err = pcall(SceneOptimizeMgr.SetCullEnable)
  assert(not ok and tostring(err):find("SceneOptimizeMgr.SetCullEnable"), tostring(err))

  assert(MinimapCamera.Instance == nil)
  assert(LimitSceneEffects ~= nil)

  local fx = E.SceneObject.New("fx"):AddComponent(typeof(RAZEffect))
  fx:OnFirstFrame()
  fx:SetOverrideQualityLevel(-1)
  fx:OnDestroy()
  fx:OnDestroy() -- a second call releases nothing twice

  local dome = E.SceneObject.New("dome"):AddComponent(typeof(BackgroundDome))
  assert(dome:GetMaterial() == nil, "no shader or texture: no material")
  dome:ChangeSceneAtmosphere(Color.New(1, 1, 1, 1), 10, 100)
  dome:RecoverSceneAtmosphere()
  assert(dome.Shader == nil)
  frames(3)
  assert(arrived == 0, "without its authored speed curve a follower does not move")
end)

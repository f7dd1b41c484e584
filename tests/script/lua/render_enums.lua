-- The camera's clear mode and the light kind as scripts see them: a subset of values, and
-- IntToEnum for the rest.
test("clear modes and light kinds", function()
  local E = KestoEngine
  local cam = E.SceneObject.New("cam"):AddComponent(typeof(E.Camera))
  assert(E.CameraClearFlags.Color == E.CameraClearFlags.SolidColor)
  assert(E.CameraClearFlags.Skybox == nil, "the sky box is not exported")
  cam.clearFlags = E.CameraClearFlags.Depth
  assert(cam.clearFlags == E.CameraClearFlags.Depth)
  cam.clearFlags = E.CameraClearFlags.IntToEnum(1)
  assert(cam.clearFlags == E.CameraClearFlags.IntToEnum(1))
  assert(cam.clearFlags ~= E.CameraClearFlags.Nothing)
  assert(not pcall(function() cam.clearFlags = E.CameraClearFlags.IntToEnum(9) end))

  assert(E.LightType.Point ~= nil and E.LightType.Directional == nil)
  assert(E.LightType.IntToEnum(1) ~= E.LightType.Point)
  assert(E.LightType.IntToEnum(2) == E.LightType.Point)
end)

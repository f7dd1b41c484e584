-- The reflection probe as scripts reach it: its box size, on a probe added to an object.
test("a reflection probe keeps the box size a script gives it", function()
  local go = KestoEngine.SceneObject.New("probe")
  local probe = go:AddComponent(typeof(KestoEngine.ReflectionProbe))
  assert(probe.size.x == 10 and probe.size.z == 10, "the default box is 10 units wide")
  probe.size = Vector3.New(1, 2, 3)
  assert(probe.size.y == 2)
  assert(go:GetComponent(typeof(KestoEngine.ReflectionProbe)) == probe)
end)

-- Physics from a script: preloaded tables, rays against a character controller, and its moves.
test("the character controller table arrives on require, and rays hit it", function()
  local CC = require("KestoEngine.CharacterController")
  assert(CC == KestoEngine.CharacterController and require("KestoEngine.CharacterController") == CC)
  local o = KestoEngine.SceneObject.New("Walker")
  o.transform.position = Vector3.New(0, 0, 5)
  local cc = o:AddComponent(typeof(CC))
  cc.radius = 0.5
  cc.height = 2
  local hits = KestoEngine.Physics.RaycastAll(Vector3.New(0, 0, 0), Vector3.New(0, 0, 1))
  assert(hits.Length == 1, hits.Length)
  local h = hits[0]
  assert(math.abs(h.distance - 4.5) < 1e-2 and h.collider == cc and h.transform == o.transform)
  local ok, hit = cc:Raycast(Ray.New(Vector3.New(0, 0, 0), Vector3.New(0, 0, 1)), nil, 100)
  assert(ok and math.abs(hit.point.z - 4.5) < 1e-2)
  ok, hit = cc:Raycast(Ray.New(Vector3.New(0, 0, 0), Vector3.New(0, 1, 0)), nil, 100)
  assert(not ok and hit == nil)
  assert(cc:Move(Vector3.New(1, 0, 0)) == 0 and math.abs(o.transform.position.x - 1) < 1e-4)
  assert(KestoEngine.Physics.RaycastAll(Ray.New(Vector3.New(0, 0, 0), Vector3.New(0, 0, 1))).Length == 0)
  local capsule = require("KestoEngine.CapsuleCollider")
  assert(capsule.New ~= nil and KestoEngine.Physics.autoSimulation == true)
end)

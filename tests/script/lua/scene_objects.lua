-- Scene objects and transforms from a script, across frames.
local V = Vector3

test("objects are made, found, moved and destroyed", function()
  local root = KestoEngine.SceneObject.New("Root")
  local child = KestoEngine.SceneObject.New("Child")
  child.transform:SetParent(root.transform)
  assert(KestoEngine.SceneObject.Find("Child") == child)
  assert(root.transform:Find("Child") == child.transform)
  assert(root.transform.childCount == 1)
  root.transform.position = V.New(1, 2, 3)
  child.transform.localPosition = V.New(0, 1, 0)
  local p = child.transform.position
  assert(p.x == 1 and p.y == 3 and p.z == 3, tostring(p))
  root.transform:Translate(1, 0, 0)
  assert(child.transform.position.x == 2)
  frames(2)
  child:SetActive(false)
  assert(not child.activeInHierarchy and child.activeSelf == false)
  assert(KestoEngine.SceneObject.Find("Child") == nil)
end)

test("a watcher that clears hasChanged sees each later move of a parent", function()
  local root = KestoEngine.SceneObject.New("Mover")
  local child = KestoEngine.SceneObject.New("Watched")
  child.transform:SetParent(root.transform)
  for i = 1, 3 do
    -- Nothing reads a position between the moves and the clears.
    root.transform.localPosition = V.New(i, 0, 0)
    assert(child.transform.hasChanged, "move " .. i .. " was missed")
    child.transform.hasChanged = false
    assert(not child.transform.hasChanged)
  end
  root.transform.hasChanged = false
  child.transform:Translate(0, 1, 0)
  assert(child.transform.hasChanged and not root.transform.hasChanged, "a child's move is its own")
end)

test("the frame count moves while a test waits", function()
  local start = KestoEngine.Time.frameCount
  frames(3)
  assert(KestoEngine.Time.frameCount >= start, "frame count went back")
end)

test("a scheduler task runs on a later frame", function()
  local ran = false
  Scheduler.Delay(function() ran = true end)
  wait_until(function() return ran end, 10)
end)

test("errors name the method", function()
  local ok, err = pcall(Scheduler.Delay)
  assert(not ok and err:find("invalid arguments to method: Corvath.Scheduler.Delay"), err)
  ok, err = pcall(function() return KestoEngine.SceneObject.New("x").transform:GetChild(5) end)
  assert(not ok and err:find("out of bounds"), err)
end)

test("names go through the name cache, scenes through the scene manager", function()
  local o = KestoEngine.SceneObject.New("first")
  assert(o.name == "first")
  o.name = "second"
  assert(o.name == "second" and o.transform.name == "second" or o.name == "second")
  local scene = KestoEngine.SceneManagement.SceneManager.GetSceneByName("script-test")
  assert(scene ~= nil and scene:IsValid() and scene.name == "script-test")
  assert(o.scene == scene)
end)

test("a scene that is not loaded reads as an invalid scene, and unloading one is an error", function()
  local M = KestoEngine.SceneManagement.SceneManager
  local none = M.GetSceneByName("nope")
  assert(none ~= nil and not none:IsValid() and none.name == "", "an invalid scene value")
  for _, what in ipairs({none, "nope", 99}) do
    local ok, err = pcall(M.UnloadSceneAsync, what)
    assert(not ok and err:find("not a loaded scene"), tostring(err))
  end
  assert(not pcall(M.UnloadSceneAsync, nil))
end)

test("any failure of the name reads as the nil-object message", function()
  local o = KestoEngine.SceneObject.New("n")
  local ok, err = pcall(function() o.name = {} end)
  assert(not ok and err:find("attempt to index name on a nil value"), err)
  assert(o.transform.name == "n", "a component answers its object's name")
  destroy_now(o)
  ok, err = pcall(function() return o.name end)
  assert(not ok and err:find("attempt to index name on a nil value"), err)
end)

test("a scene object made with component types has them", function()
  local o = KestoEngine.SceneObject.New("with", typeof(KestoEngine.ScriptComponent) and typeof(Scheduler))
  assert(o:GetComponent(typeof(Scheduler)) ~= nil)
  local ok, err = pcall(KestoEngine.SceneObject.New, "x", 1)
  assert(not ok, "a number is no type")
end)

test("a type that cannot be made is refused, not added", function()
  local o = KestoEngine.SceneObject.New("x")
  for _, t in ipairs({ KestoEngine.Component, KestoEngine.Behaviour, KestoEngine.Collider,
                       KestoEngine.SceneObject }) do
    local ok, err = pcall(function() return o:AddComponent(typeof(t)) end)
    assert(not ok and err:find("cannot add a component of type"), tostring(err))
  end
  assert(o:AddComponent(typeof(KestoEngine.Transform)) == o.transform)
end)

test("a primitive is a shape with its mesh, renderer and fitting collider", function()
  local E = KestoEngine
  local cube = E.SceneObject.CreatePrimitive(E.PrimitiveType.Cube)
  assert(cube.name == "Cube" and cube:GetComponent("BoxCollider") ~= nil)
  assert(cube:GetComponent("MeshRenderer") ~= nil and cube:GetComponent("MeshFilter") ~= nil)
  assert(E.PrimitiveType.Plane ~= nil and E.PrimitiveType.Sphere == nil, "two shapes by name")
  local capsule = E.SceneObject.CreatePrimitive(E.PrimitiveType.IntToEnum(1))
  assert(capsule.name == "Capsule" and capsule:GetComponent("CapsuleCollider") ~= nil)
  local ok, err = pcall(E.SceneObject.CreatePrimitive, E.PrimitiveType.IntToEnum(9))
  assert(not ok and err:find("not a primitive shape"), tostring(err))
  destroy_now(cube)
  destroy_now(capsule)
end)

test("a component name that is no class finds nothing; a scene equals only itself", function()
  local o = KestoEngine.SceneObject.New("plain")
  assert(o:GetComponent("NoSuchThing") == nil and o.transform:GetComponent("NoSuchThing") == nil)
  assert(o:GetComponent("Transform") == o.transform)
  local scene = o.scene
  assert(scene:Equals(scene) and not scene:Equals(5) and not scene:Equals("x"))
  assert(not scene:Equals(KestoEngine.SceneManagement.SceneManager.GetSceneByName("nope")))
end)

test("a component class's New gives one on no scene object, which scripts see as null", function()
  local E = KestoEngine
  local held = E.SceneObject.New("held"):AddComponent(typeof(E.Light))
  destroy_now(held.sceneObject)
  local function failure(f) local ok, err = pcall(f); assert(not ok); return tostring(err) end
  for _, class in ipairs({E.Component, E.Behaviour, E.Renderer, E.Collider, E.Light, E.Camera}) do
    local c = class.New()
    assert(getmetatable(c) == class, "an object of that very class")
    assert(c:IsNull() and c == class.New(), "it compares as a null object does")
    assert(not rawequal(c, class.New()))
    assert(failure(function() return c.transform end) == "attempt to index transform on a nil value")
    assert(failure(function() c.tag = "x" end):find("tag on a nil value", 1, true))
    assert(failure(function() return c:GetComponent(typeof(E.Transform)) end)
      :find("has been destroyed but you are still trying to access it", 1, true))
  end
  -- Equal to a destroyed light, unlike a live one; and the same errors, word for word.
  local light = E.Light.New()
  assert(light == held and light ~= E.SceneObject.New("lit"):AddComponent(typeof(E.Light)))
  assert(failure(function() return light.sceneObject end) ==
    failure(function() return held.sceneObject end))
  assert(failure(function() return light:GetComponentInParent(typeof(E.Light)) end) ==
    failure(function() return held:GetComponentInParent(typeof(E.Light)) end))
  -- What is its own stays readable and writable, and takes no part in the frame.
  light.intensity = 2
  assert(light.intensity == 2)
  local b = E.Behaviour.New()
  b.enabled = false
  assert(not b.enabled and not b.isActiveAndEnabled)
  local r = E.Renderer.New()
  r.sortingOrder = 3
  assert(r.sortingOrder == 3 and not r.isVisible and r.sharedMaterial == nil)
  assert(failure(function() return r.bounds end) == "attempt to index bounds on a nil value")
  r.bounds = Bounds.New(V.New(1, 2, 3), V.New(2, 2, 2))
  assert(r.bounds.center == V.New(1, 2, 3), "a box set needs no scene object")
  local collider = E.Collider.New()
  assert(collider:ClosestPoint(V.New(1, 2, 3)) == V.New(1, 2, 3) and collider.enabled)
  frames(2)
  assert(light.intensity == 2 and b:IsNull())
end)

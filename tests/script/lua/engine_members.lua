-- Engine table members from a script: what each one does, seen from where the script stands.
local E = KestoEngine
local UI = KestoEngine.UI

test("the frame-rate sampler's event takes handlers by + and - only", function()
  local s = E.SceneObject.New("fps"):AddComponent(typeof(FPSSampler))
  local f = function() end
  s.FPSEvent = s.FPSEvent + f
  s.FPSEvent = s.FPSEvent - f
  local ok, err = pcall(function() s.FPSEvent = f end)
  assert(not ok and tostring(err):find("The event 'FPSSampler.FPSEvent' can only appear", 1, true),
    tostring(err))
end)

test("a selectable's colour block goes out as a table and comes back", function()
  local o = E.SceneObject.New("b")
  o:AddComponent(typeof(E.UIRect))
  local button = o:AddComponent(typeof(UI.Button))
  local block = button.colors
  assert(block.normalColor == Color.New(1, 1, 1, 1) and block.fadeDuration > 0)
  block.pressedColor = Color.New(1, 0, 0, 1)
  block.fadeDuration = 0
  button.colors = block
  assert(button.colors.pressedColor == Color.New(1, 0, 0, 1) and button.colors.fadeDuration == 0)
  assert(button.colors.normalColor == Color.New(1, 1, 1, 1), "other fields keep their values")
  assert(button.animator == nil)
  local animator = o:AddComponent(typeof(E.Animator))
  assert(button.animator == animator, "the animator on the selectable's object")
end)

test("a scene value: empty from New, its roots as an array or into a list", function()
  local empty = E.SceneManagement.Scene.New(1, 2)
  assert(not empty:IsValid() and empty.name == "" and empty:GetRootGameObjects().Length == 0)
  local o = E.SceneObject.New("root here")
  local scene = o.scene
  local roots = scene:GetRootGameObjects()
  local found = false
  for i = 0, roots.Length - 1 do found = found or roots[i] == o end
  assert(found, "the new object is a root of its scene")
  local list = tolk.List.New()
  list:Add("stale")
  scene:GetRootGameObjects(list)
  assert(list.Count == roots.Length and list[0] ~= "stale", "the list is emptied, then filled")
end)

test("a 3D text mesh from New holds its text and settings", function()
  local t = E.TextMesh.New()
  t.text = "hello"
  t.fontSize = 20
  t.lineSpacing = 1.5
  t.alignment = E.TextAnchor.MiddleCenter
  t.color = Color.New(0, 1, 0, 1)
  assert(t.text == "hello" and t.fontSize == 20 and t.lineSpacing == 1.5)
  assert(t.alignment == E.TextAnchor.MiddleCenter and t.color == Color.New(0, 1, 0, 1))
  assert(t.sceneObject:GetComponent(typeof(require("KestoEngine.MeshRenderer"))) ~= nil,
    "drawn by a mesh renderer on its object")
end)

test("the rectangle test of the UI utilities moves the edges by the offset", function()
  local o = E.SceneObject.New("r")
  local rect = o:AddComponent(typeof(E.UIRect))
  rect.sizeDelta = Vector2.New(100, 100)
  local p = Vector2.New(40, 0)
  assert(E.UIRectUtility.RectangleContainsScreenPoint(rect, p))
  assert(E.UIRectUtility.RectangleContainsScreenPoint(rect, p, nil, Vector4.New(0, 0, 0, 0)))
  assert(not E.UIRectUtility.RectangleContainsScreenPoint(rect, p, nil, Vector4.New(0, 0, 20, 0)))
  assert(E.UIRectUtility.RectangleContainsScreenPoint(rect, Vector2.New(60, 0), nil,
    Vector4.New(0, 0, -20, 0)), "a negative offset moves the edge outwards")
end)

test("a name table's lookup is the runtime's dictionary of names to widgets", function()
  local names = E.SceneObject.New("names"):AddComponent(typeof(UINameTable))
  local w = E.SceneObject.New("widget")
  assert(names:Add("ok", w))
  local lookup = names.Lookup
  assert(lookup.Count == 1 and lookup:ContainsKey("ok") and not lookup:ContainsKey("no"))
  local found, got = lookup:TryGetValue("ok", nil)
  assert(found and got == w)
end)

test("event data: used once a handler uses it, fresh again after a reset", function()
  local data = E.EventSystems.PointerEventData.New(nil)
  assert(not data.used)
  data:Use()
  assert(data.used)
  data:Reset()
  assert(not data.used)
  assert(E.EventSystems.BaseEventData.New(nil).used == false)
end)

test("the UI utilities' screen ray is the camera's, and without one runs along +Z", function()
  local cam = E.SceneObject.New("cam"):AddComponent(typeof(E.Camera))
  local p = Vector2.New(10, 20)
  local a = E.UIRectUtility.ScreenPointToRay(cam, p)
  local b = cam:ScreenPointToRay(Vector3.New(10, 20, 0))
  local function near(u, v) return math.abs(u.x - v.x) + math.abs(u.y - v.y) + math.abs(u.z - v.z) < 1e-4 end
  assert(near(a.origin, b.origin) and near(a.direction, b.direction))
  local flat = E.UIRectUtility.ScreenPointToRay(nil, p)
  assert(flat.origin.x == 10 and flat.origin.y == 20 and flat.direction == Vector3.New(0, 0, 1))
end)

test("a layout rebuilder from New has no rectangle yet", function()
  local r = UI.LayoutRebuilder.New()
  assert(r.transform == nil)
  assert(not pcall(UI.LayoutRebuilder.New, E.SceneObject.New("x"):AddComponent(typeof(E.UIRect))))
end)

test("a component by a name that is no class is nil; a scene equals only itself", function()
  local o = E.SceneObject.New("named")
  assert(o:GetComponent("NoSuchThing") == nil and o.transform:GetComponent("NoSuchThing") == nil)
  assert(o:GetComponent("Transform") == o.transform)
  local scene = o.scene
  assert(scene:Equals(scene) and not scene:Equals(5) and not scene:Equals("x"))
  assert(not scene:Equals(E.SceneManagement.Scene.New()))
end)

test("the anchored-position shake takes a number strength in every shape", function()
  local rect = E.SceneObject.New("shaken"):AddComponent(typeof(E.UIRect))
  for _, t in ipairs({rect:DOShakeAnchorPos(1, 30), rect:DOShakeAnchorPos(1, 30, 5),
                      rect:DOShakeAnchorPos(1, 30, 5, 45), rect:DOShakeAnchorPos(1, 30, 5, 45, true),
                      rect:DOShakeAnchorPos(1, 30, 5, 45, false, false)}) do
    assert(t ~= nil)
    t:Kill()
  end
end)

test("scene render settings compare engine objects", function()
  local o = E.SceneObject.New("eq")
  assert(E.RenderSettings.__eq(o, o) and not E.RenderSettings.__eq(o, E.SceneObject.New("other")))
end)

test("a script component calls one of its methods by name, again and again, while it runs", function()
  local o = E.SceneObject.New("repeated")
  local rect = o:AddComponent(typeof(E.UIRect))
  local image = o:AddComponent(typeof(UI.RawImage))
  image.texture = E.Texture2D.New(32, 16)
  local zero, native = Vector2.New(0, 0), Vector2.New(32, 16)
  local function called() return rect.sizeDelta == native end
  rect.sizeDelta = zero
  local start = E.Time.time
  image:InvokeRepeating("SetNativeSize", 0.5, 0.2)
  assert(not called(), "the first call waits for the next frames")
  local at = {}
  for i = 1, 3 do
    wait_until(called, 60)
    at[i] = E.Time.time
    rect.sizeDelta = zero
  end
  -- Game time, which moves a thirtieth of a second a frame here.
  assert(at[1] - start > 0.499, "not before the first delay: " .. (at[1] - start))
  assert(math.abs(at[3] - at[2] - 0.2) < 0.04, "then at the repeat rate: " .. (at[3] - at[2]))
  -- Disabled, the calls end: enabling again does not bring them back.
  image.enabled = false
  frames(20)
  image.enabled = true
  frames(20)
  assert(not called(), "disabling ended the calls")
  -- So does deactivating the object.
  image:InvokeRepeating("SetNativeSize", 0, 0.1)
  wait_until(called, 10)
  o:SetActive(false)
  rect.sizeDelta = zero
  frames(10)
  o:SetActive(true)
  frames(10)
  assert(not called(), "deactivating ended the calls")
  -- A name must reach a function of its table; the rate must be above 0; and it must be running.
  local function failure(...) local ok, err = pcall(image.InvokeRepeating, image, ...); assert(not ok); return tostring(err) end
  assert(failure("NoSuchMethod", 0, 1):find("RawImage has no method 'NoSuchMethod'", 1, true))
  assert(failure("texture", 0, 1):find("no method 'texture'", 1, true), "a variable is no method")
  assert(failure("SetNativeSize", 0, 0):find("repeat rate", 1, true))
  image.enabled = false
  assert(failure("SetNativeSize", 0, 1):find("not active and enabled", 1, true))
  assert(failure({}, 0, 1):find("string expected", 1, true))
end)

test("modes without a table of their own go in as numbers, checked against their range", function()
  local p = E.ParticleSystem.New()
  p:Play()
  p:Stop(true, 0)
  p:Stop(false, 1)
  local director = E.Timeline.PlayableDirector.New()
  for mode = 0, 2 do director:Play(nil, mode) end
  for _, bad in ipairs({
    {function() p:Stop(true, 2) end, "stopBehavior"},
    {function() p:Stop(true, -1) end, "stopBehavior"},
    {function() director:Play(nil, 3) end, "wrapMode"},
    {function() director:Play(nil, -1) end, "wrapMode"},
  }) do
    local ok, err = pcall(bad[1])
    assert(not ok and tostring(err):find(bad[2], 1, true), tostring(err))
  end
end)

test("a state record is read-only; a camera's culling mask keeps its bits as a signed integer", function()
  local info = E.AnimatorStateInfo.New()
  assert(info.length == 0 and info.loop == false)
  for _, field in ipairs({"length", "speed", "loop"}) do
    assert(not pcall(function() info[field] = field == "loop" and true or 2 end), field)
  end
  local cam = E.SceneObject.New("masked"):AddComponent(typeof(E.Camera))
  assert(cam.cullingMask == -1, "every layer: " .. cam.cullingMask)
  cam.cullingMask = 5
  assert(cam.cullingMask == 5)
  cam.cullingMask = -2147483648
  assert(cam.cullingMask == -2147483648, "the top layer alone: " .. cam.cullingMask)
end)

test("scenes are values: empty ones are equal, others equal by their handle", function()
  local S = E.SceneManagement.Scene
  local empty = S.New()
  assert(empty.handle == 0 and empty:GetHashCode() == 0)
  assert(empty == S.New() and empty:Equals(S.New()))
  local missing = E.SceneManagement.SceneManager.GetSceneByName("nope")
  assert(missing == empty and missing:Equals(empty), "a lookup that finds nothing gives the empty value")
  local scene = E.SceneObject.New("in a scene").scene
  assert(scene.handle ~= 0 and scene:GetHashCode() == scene.handle)
  assert(scene == E.SceneObject.New("beside it").scene and scene ~= empty)
  assert(scene:Equals(E.SceneObject.New("and another").scene) and not scene:Equals(empty))
  assert(not empty:Equals(nil) and not empty:Equals(0))
end)

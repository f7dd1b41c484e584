-- Rendering tables: the two that arrive on require, sprite renderers, and camera rays.
test("mesh renderers and render textures arrive on require", function()
  local E = KestoEngine
  assert(rawget(E, "MeshRenderer") == nil and rawget(E, "RenderTexture") == nil)
  local MR = require("KestoEngine.MeshRenderer")
  assert(MR == E.MeshRenderer and require("KestoEngine.MeshRenderer") == MR)
  local r = E.SceneObject.New("m"):AddComponent(typeof(MR))
  assert(r.sharedMaterial == nil and r.sortingOrder == 0)

  local RT = require("KestoEngine.RenderTexture")
  local t = RT.GetTemporary(16, 8)
  assert(t.width == 16 and t.height == 8)
  RT.ReleaseTemporary(t)
  assert(RT.GetTemporary(16, 8) == t, "a released target is handed out again")
  local copy = RT.New(t)
  assert(copy.width == 16 and copy.height == 8 and copy ~= t)
  assert(RT.New(4, 4, 24).width == 4)
  RT.ReleaseTemporary(copy) -- not from the pool: nothing
  assert(not pcall(RT.GetTemporary, 0, 8))
  assert(not pcall(RT.GetTemporary, 1e9, 8))
  assert(not pcall(RT.New, 16, 16, 7), "no such depth")
end)

test("sprite renderers keep their sprite and colour", function()
  local E = KestoEngine
  local r = E.SceneObject.New("s"):AddComponent(typeof(E.SpriteRenderer))
  assert(r.sprite == nil and r.color.r == 1)
  r.color = Color.New(1, 0, 0, 0.5)
  assert(r.color.g == 0 and r.color.a == 0.5)
  assert(not pcall(E.Sprite.Create, nil, nil, Vector2.New(0, 0)))
end)

test("a screen point becomes a ray from the camera", function()
  local E = KestoEngine
  local cam = E.SceneObject.New("cam"):AddComponent(typeof(E.Camera))
  cam.targetTexture = require("KestoEngine.RenderTexture").New(64, 32, 0)
  local ray = cam:ScreenPointToRay(Vector3.New(32, 16, 0))
  assert(math.abs(ray.direction.z - 1) < 1e-4, "the centre looks straight ahead")
  assert(math.abs(ray.origin.z - cam.nearClipPlane) < 1e-3)
end)

test("a camera's field of view tweens", function()
  local E = KestoEngine
  local cam = E.SceneObject.New("cam"):AddComponent(typeof(E.Camera))
  cam.targetTexture = require("KestoEngine.RenderTexture").New(64, 32, 0)
  -- The ray through the top edge climbs by the tangent of half the vertical field of view.
  local function slope() local d = cam:ScreenPointToRay(Vector3.New(32, 32, 0)).direction; return d.y / d.z end
  cam:DOFieldOfView(30, 5):Complete()
  assert(math.abs(slope() - math.tan(math.rad(15))) < 1e-3, "slope " .. slope())
end)

test("a shader variant collection from a script: made, warmed and cleared", function()
  local c = KestoEngine.ShaderVariantCollection.New()
  c:WarmUp()
  c:Clear()
  assert(c == c and c ~= KestoEngine.ShaderVariantCollection.New())
  assert(not pcall(KestoEngine.ShaderVariantCollection.New, 1))
end)

test("a material whose shader sets no tiling has a main texture scale of one", function()
  local E = KestoEngine
  local o = E.SceneObject.New("img")
  o:AddComponent(typeof(E.UIRect))
  local m = E.Material.New(o:AddComponent(typeof(E.UI.UIImage)).material)
  local s = m.mainTextureScale
  assert(s.x == 1 and s.y == 1, s.x .. "," .. s.y)
  m.mainTextureScale = m.mainTextureScale * 2
  assert(m.mainTextureScale.x == 2 and m.mainTextureScale.y == 2)
end)

test("the longer shapes of sprites, render textures and camera rays", function()
  local E = KestoEngine
  local tex = E.Texture2D.New(32, 16)
  local rect = E.Rect.New(0, 0, 32, 16)
  local pivot = Vector2.New(0.5, 0.5)
  assert(E.Sprite.Create(tex, rect, pivot, 100, 1) ~= nil)
  assert(E.Sprite.Create(tex, rect, pivot, 100, 1, 0) ~= nil)
  assert(E.Sprite.Create(tex, rect, pivot, 100, 1, 0, Vector4.New(4, 4, 4, 4)) ~= nil)
  assert(E.Sprite.Create(tex, rect, pivot, 100, 1, 0, Vector4.New(4, 4, 4, 4), false) ~= nil)
  local ok, err = pcall(E.Sprite.Create, tex, rect, pivot, 100, 1, 0, Vector4.New(20, 0, 20, 0))
  assert(not ok and err:find("border"), tostring(err))

  local RT = require("KestoEngine.RenderTexture")
  assert(RT.New(8, 8, 0, 2).width == 8, "a half-float target")
  local t = RT.GetTemporary(8, 4, 0, 0)
  assert(t.height == 4)
  RT.ReleaseTemporary(t)
  assert(not pcall(RT.New, 8, 8, 0, 99), "no such format")

  local cam = E.SceneObject.New("eyes"):AddComponent(typeof(E.Camera))
  cam.targetTexture = RT.New(64, 32, 0)
  local p = Vector3.New(10, 20, 0)
  local mono, left = cam:ScreenPointToRay(p), cam:ScreenPointToRay(p, 1)
  assert((mono.direction - left.direction):SqrMagnitude() < 1e-12)
  assert(not pcall(cam.ScreenPointToRay, cam, p, 3))
end)

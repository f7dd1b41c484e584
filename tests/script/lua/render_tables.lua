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

test("a shader variant collection from a script: made, filled, warmed and cleared", function()
  local c = KestoEngine.ShaderVariantCollection.New()
  local v = {shader = "Corvath/PbrLit", passType = "RAZForward", keywords = {"_FOG", "_RAIN"}}
  assert(c:Add(v) and not c:Add(v), "a variant is added once")
  assert(c:Contains({shader = "Corvath/PbrLit", passType = "RAZForward", keywords = {"_RAIN", "_FOG"}}),
    "keywords in any order are the same variant")
  assert(not c:Contains({shader = "Corvath/PbrLit", passType = "RAZForward"}))
  assert(not pcall(c.Add, c, "Corvath/PbrLit"), "a variant is a table")
  c:WarmUp()
  assert(c:Remove(v) and not c:Remove(v) and not c:Contains(v))
  c:Add(v)
  c:Clear()
  assert(not c:Contains(v))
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

local function show(args)
  local out = {}
  for i, v in ipairs(args) do out[i] = tostring(v) end
  return table.concat(out, ",")
end

test("a 2D texture's shapes with a format, a mip chain or count, and creation flags", function()
  local T = KestoEngine.Texture2D
  -- RGBA32 is 4, R8G8B8A8_UNorm 8; creation flag 1 asks for a mip chain, 2048 ignores the
  -- quality level's texture limit.
  for _, args in ipairs({{32, 16}, {32, 16, 4, true}, {32, 16, 4, false, true}, {32, 16, 4, 3, false},
                         {32, 16, 4, -1, true}, {32, 16, 8, 1}, {32, 16, 8, 2049}, {32, 16, 8, 3, 0}}) do
    local t = T.New(unpack(args))
    assert(t.width == 32 and t.height == 16, show(args))
  end
  for _, bad in ipairs({
    {{32, 16, 10, true}, "format 10"},        -- a compressed format cannot be made by code
    {{32, 16, 4, 0, false}, "mip count"},
    {{32, 16, 99, 1}, "graphics format 99"},
    {{32, 16, 8, 64}, "creation flags 64"},
    {{32, 16, 4}, "invalid arguments"},
    {{0, 16, 4, true}, "1 to 16384"},
  }) do
    local ok, err = pcall(T.New, unpack(bad[1]))
    assert(not ok and err:find(bad[2], 1, true), show(bad[1]) .. ": " .. tostring(err))
  end
end)

test("a texture's width and height are written: pictures reallocate, targets resize until made", function()
  local t = KestoEngine.Texture2D.New(8, 4)
  t.width = 64
  t.height = 2
  assert(t.width == 64 and t.height == 2)
  assert(not pcall(function() t.width = 0 end))
  assert(not pcall(function() t.height = 16385 end))
  assert(t.width == 64 and t.height == 2, "a refused size leaves the texture as it was")

  local RT = require("KestoEngine.RenderTexture")
  local rt = RT.New(8, 8, 24)
  rt.width, rt.height = 32, 16
  assert(rt.width == 32 and rt.height == 16)
  -- The pool hands a resized target out for its new size.
  local pooled = RT.GetTemporary(4, 4)
  pooled.width = 12
  RT.ReleaseTemporary(pooled)
  assert(RT.GetTemporary(12, 4) == pooled)
  RT.ReleaseTemporary(pooled)
end)

test("render textures from descriptors and from the longer temporary shapes", function()
  local RT = require("KestoEngine.RenderTexture")
  local made = RT.New({width = 16, height = 8, depthBufferBits = 24})
  assert(made.width == 16 and made.height == 8)

  -- A temporary from a descriptor is the pooled target of that size and format: released, it is
  -- what the same request by numbers gets.
  local rows = {
    {{width = 8, height = 8, colorFormat = 2}, {8, 8, 0, 2}},
    {{width = 8, height = 4, depthBufferBits = 16}, {8, 4, 16}},
    {{width = 8, height = 8, sRGB = true}, {8, 8, 0, 0, 2}},
    {{width = 8, height = 8}, {8, 8, 0, 0, 1, 4}},
    {{width = 8, height = 8}, {8, 8, 0, 0, 0, 1, 7}},
    {{width = 8, height = 8}, {8, 8, 0, 0, 0, 2, 0, 1}},
    {{width = 8, height = 8}, {8, 8, 0, 0, 0, 8, 0, 0, true}},
  }
  for i, row in ipairs(rows) do
    local t = RT.GetTemporary(row[1])
    RT.ReleaseTemporary(t)
    local again = RT.GetTemporary(unpack(row[2]))
    assert(again == t, "row " .. i)
    RT.ReleaseTemporary(again)
  end
  local srgb = RT.GetTemporary(8, 8, 0, 0, 2)
  RT.ReleaseTemporary(srgb)
  local plain = RT.GetTemporary(8, 8, 0, 0)
  assert(plain ~= srgb, "an sRGB target is another target")
  RT.ReleaseTemporary(plain)
  assert(RT.New(8, 8, 0, 0, 2).width == 8)

  for _, bad in ipairs({
    {{{width = 8}}, "height: needed"},
    {{{width = 8, height = 8, colour = 1}}, "no field 'colour'"},
    {{{width = 8, height = "8"}}, "height: a number expected"},
    {{{width = 8, height = 8, depthBufferBits = 7}}, "depth bits"},
    {{{width = 8, height = 8, colorFormat = 99}}, "format numbered 99"},
    {{{width = 8, height = 8, msaaSamples = 3}}, "antiAliasing"},
    {{8, 8, 0, 0, 3}, "readWrite"},
    {{8, 8, 0, 0, 0, 3}, "antiAliasing"},
    {{8, 8, 0, 0, 0, 1, 8}, "memorylessMode"},
    {{8, 8, 0, 0, 0, 1, 0, 4}, "vrUsage"},
    {{Vector2.New(8, 8)}, "table of named fields"},
  }) do
    local ok, err = pcall(RT.GetTemporary, unpack(bad[1]))
    assert(not ok and err:find(bad[2], 1, true), bad[2] .. ": " .. tostring(err))
  end
end)

test("material keywords by name or by a keyword value of the material's shader", function()
  local E = KestoEngine
  local o = E.SceneObject.New("img")
  o:AddComponent(typeof(E.UIRect))
  local m = E.Material.New(o:AddComponent(typeof(E.UI.UIImage)).material)
  local function on(k)
    for _, name in ipairs(m.shaderKeywords:ToTable()) do if name == k then return true end end
    return false
  end
  m:EnableKeyword({shader = "UI/Default", name = "UI_CLIP_RECT"})
  assert(on("UI_CLIP_RECT"))
  m:DisableKeyword({shader = "UI/Default", name = "UI_CLIP_RECT"})
  assert(not on("UI_CLIP_RECT"))
  m:EnableKeyword("UI_HIDDEN")
  assert(on("UI_HIDDEN"))
  for _, bad in ipairs({
    {{shader = "UI/Default", name = "NOT_DECLARED"}, "has no keyword 'NOT_DECLARED'"},
    {{shader = "No/Such", name = "UI_HIDDEN"}, "no such shader"},
    {{name = "UI_HIDDEN"}, "LocalKeyword.shader"},
    {{shader = "UI/Default", name = "UI_HIDDEN", global = true}, "no field 'global'"},
  }) do
    local ok, err = pcall(m.EnableKeyword, m, bad[1])
    assert(not ok and err:find(bad[2], 1, true), bad[2] .. ": " .. tostring(err))
  end
end)

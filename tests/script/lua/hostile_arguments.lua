-- What a downloaded script can pass: boundary integers, huge counts, NaN and infinities, and
-- handlers replaced while they run. Each is a clean Lua error that names the member and what it
-- takes, or works; none crashes, hangs or leaks a C++ library's text.
local E = KestoEngine
local T = KestoTween.Tweens
local Core = KestoTween.Core

local function clean(err)
  err = tostring(err)
  for _, word in ipairs({"std::", "vector::", "_M_", "bad_alloc", "basic_string", "__n"}) do
    assert(not err:find(word, 1, true), "a C++ library's text reached the script: " .. err)
  end
  return err
end

-- f must fail, with a message that holds every one of `wants`.
local function refused(label, f, ...)
  local wants = {...}
  local ok, err = pcall(f)
  assert(not ok, label .. " was accepted")
  err = clean(err)
  for _, w in ipairs(wants) do
    assert(err:find(w, 1, true), label .. ": '" .. w .. "' is not in: " .. err)
  end
end

-- Lines and searches take any 32-bit cell: what lies outside the grid is blocked, so a far end
-- answers as a near one in the same direction would, and at once.
test("grid lines and searches take any cell, and outside the grid is blocked", function()
  local e = require("lib.grid_cases").edges
  local g = GridFindWay.New(e.width, e.height)
  g:LoadData(e.width, e.height, e.mask)
  local big, small = 2 ^ 31 - 1, -2 ^ 31
  local function same(label, far, near)
    assert(far[1] == near[1] and far[2] == near[2],
           label .. ": " .. far[1] .. ", " .. far[2] .. " against " .. near[1] .. ", " .. near[2])
  end
  assert(not g:IsWayLine(1, 0, 70000, 0) and not g:IsWayLine(small, 0, 1, 0))
  assert(g:IsWayLine(0, 0, 1, 0))
  same("GetLineEndXY", {g:GetLineEndXY(0, 0, big, 0, nil, nil)}, {g:GetLineEndXY(0, 0, 9, 0, nil, nil)})
  same("GetLineEndXY from outside", {g:GetLineEndXY(small, 0, 0, 0, nil, nil)}, {small, 0})
  same("GetLineEndXY2", {g:GetLineEndXY2(0, 0, big, 0, nil, nil)}, {g:GetLineEndXY2(0, 0, 9, 0, nil, nil)})
  same("GetLineEndXY2 across", {g:GetLineEndXY2(small, 0, big, 0, nil, nil)},
       {g:GetLineEndXY2(-2, 0, 9, 0, nil, nil)})
  same("GetLineEndXY2 past the grid", {g:GetLineEndXY2(small, 100, big, 100, nil, nil)}, {small, 100})
  local dx, dy = g:GetLineEndXY2(small, small, big, big, nil, nil)
  assert(not g:IsBlock(dx, dy), dx .. ", " .. dy)
  local tx, ty, range = g:GetTargetXY(0, 0, big, 0, 5, nil, nil, nil)
  assert(tx == big and ty == 0 and range == 5, tx .. ", " .. ty .. ", " .. range)
  tx, ty, range = g:GetTargetXY(small, 0, 1, 0, big, nil, nil, nil)
  assert(tx == 0 and ty == 0 and range == big - 1, tx .. ", " .. ty .. ", " .. range)
  tx, ty, range = g:GetTargetXY(small, small, big, big, big, nil, nil, nil)
  assert(tx == big and ty == big and range == big)
  same("FindNearestValidPoint", {g:FindNearestValidPoint(big, 0, big, nil, nil)}, {7, 0})
  same("FindNearestValidPoint corner", {g:FindNearestValidPoint(small + 1, small + 1, big, nil, nil)}, {0, 0})
  same("FindNearestValidPoint short", {g:FindNearestValidPoint(small, small, big, nil, nil)}, {small, small})
  same("FindNearestValidPoint wide", {g:FindNearestValidPoint(1, 1, 2 ^ 53, nil, nil)}, {1, 1})
  refused("GetPathPoint", function() g:GetPathPoint(0, nil, nil) end, "GetPathPoint", "index")
end)

test("counts, scales and indices beyond what a member can do are argument errors", function()
  local o = E.SceneObject.New("hostile")
  local tr = o.transform
  refused("DOJump", function() tr:DOJump(Vector3.New(1, 1, 1), 1, 2 ^ 31, 1) end,
          "DOJump", "numJumps takes 0 to 1000")
  refused("DOLocalJump", function() tr:DOLocalJump(Vector3.New(1, 1, 1), 1, 2 ^ 31, 1) end,
          "DOLocalJump", "numJumps takes")
  -- A long shake of many vibrations a second holds a bounded path: made whole, ten thousand a
  -- second for a day would be a billion offsets.
  local shake = tr:DOShakePosition(1e5, 1, 10000)
  assert(shake:IsPlaying())
  shake:Kill()
  refused("timeScale", function() E.Time.timeScale = 2 ^ 31 end,
          "KestoEngine.Time.timeScale", "timeScale takes 0 to 100, not 2147483648")
  refused("NaN timeScale", function() E.Time.timeScale = 0 / 0 end, "timeScale takes")
  assert(E.Time.timeScale == 1)
  refused("LoadSceneAsync", function() E.SceneManagement.SceneManager.LoadSceneAsync(-1) end,
          "LoadSceneAsync", "scene takes 0 to")
  refused("LoadScene", function() E.SceneManagement.SceneManager.LoadScene(2 ^ 31) end,
          "LoadScene", "scene takes 0 to")
  refused("GridFindWay.New", function() GridFindWay.New(2 ^ 31, 1) end,
          "GridFindWay.New", "width takes 0 to 32767, not 2147483647 or more")
  refused("LoadData", function() GridFindWay.New(1, 1):LoadData(1, -1, "") end,
          "LoadData", "height takes 0 to 32767, not -1")
  local line = o:AddComponent(typeof(E.LineRenderer))
  refused("positionCount", function() line.positionCount = 2 ^ 31 end,
          "LineRenderer.positionCount", "positionCount takes 0 to 1048576")
  refused("SetPosition", function() line:SetPosition(0, Vector3.New(0, 0, 0)) end,
          "SetPosition", "index takes no value while there is nothing to reach, not 0")
  frames(1)
  destroy_now(o)
end)

-- A tween moves by the frame time times both scales: NaN or an infinity in either would leave
-- the tween, and what it moves, at NaN for good. A negative scale runs it back to its start.
test("tween time scales take finite numbers, and a negative one runs back", function()
  local o = E.SceneObject.New("scaled")
  local tr = o.transform
  local t = tr:DOMoveX(10, 1)
  for _, bad in ipairs({0 / 0, 1 / 0, -1 / 0, 1e308, 2 ^ 31}) do
    refused("Tweens.timeScale " .. bad, function() T.timeScale = bad end,
            "KestoTween.Tweens.timeScale", "timeScale takes -1000000 to 1000000")
    refused("timeScale " .. bad, function() t.timeScale = bad end,
            "timeScale", "timeScale takes -1000000 to 1000000")
  end
  assert(T.timeScale == 1 and t.timeScale == 1)
  frames(3)
  local x = tr.position.x
  assert(x > 0 and x < 10, x)
  t.timeScale = -1
  wait_until(function() return tr.position.x == 0 end, 120)
  t.timeScale = 1
  T.timeScale = -2
  frames(2)
  T.timeScale = 1
  assert(tr.position.x == 0, tr.position.x)
  t:Kill()
  destroy_now(o)
end)

test("sums of boundary integers wrap and tweens between them stay in range", function()
  local r = E.RectOffset.New(-2 ^ 31 - 1, -2 ^ 31 - 1, 2 ^ 31, 2 ^ 31)
  assert(r.horizontal == 0 and r.vertical == -2, r.horizontal .. " " .. r.vertical)
  local ghost = CharacterGhost.Bind(E.SceneObject.New("ghost"))
  ghost:ShowGhost(1, -2 ^ 31 - 1, 1, 1)
  ghost:ShowGhost(1, 2 ^ 31, 2 ^ 31, 1e30)
  local root = E.SceneObject.New("canvas")
  root:AddComponent(typeof(E.Canvas))
  local text = E.SceneObject.New("number")
  text.transform:SetParent(root.transform, false)
  local label = text:AddComponent(typeof(E.UI.UIText))
  local done = false
  label:DoNumberTo(-1e308, 1e308, 0.1, KestoTween.TweenCallback(function() done = true end))
  wait_until(function() return done end, 30)
  assert(label.text == "9223372036854775807", label.text)
  destroy_now(root)
end)

test("a tween's setter and getter replaced while it runs are held until it lets them go", function()
  local o = E.SceneObject.New("replaced")
  local tr = o.transform
  local v = Vector3.New(5, 5, 5)
  local made = {tr:DOMove(v, 1), tr:DOMoveX(3, 1), tr:DORotate(v, 1), tr:DOShakePosition(1, 1)}
  for _, t in ipairs(made) do t.setter = nil end
  local calls = 0
  local x = 0
  local own = T.To(Core.Getter_float(function() return x end),
                   Core.Setter_float(function(value) x = value; calls = calls + 1 end), 10, 1)
  local inner
  inner = T.To(Core.Getter_float(function() return 0 end), Core.Setter_float(function(value)
    -- The running setter replaces itself, and drops the last reference to itself.
    inner.setter = Core.Setter_float(function() end)
    collectgarbage("collect")
  end), 1, 1)
  -- The running setter replaces itself, lets go of the last reference to itself, and re-enters
  -- the tween, which calls the new setter while the old one is still running.
  local reentered, after = 0, 0
  local again
  again = T.To(Core.Getter_float(function() return 0 end), Core.Setter_float(function(value)
    reentered = reentered + 1
    if reentered == 2 then
      again.setter = Core.Setter_float(function() after = after + 1 end)
      collectgarbage("collect")
      collectgarbage("collect")
      again:Goto(0.5)
      collectgarbage("collect")
    end
  end), 1, 1)
  frames(1)
  own.setter = function() end
  own.getter = nil
  collectgarbage("collect")
  frames(3)
  assert(calls >= 1, "the tween's own setter never ran")
  -- The replaced setters failed their tweens cleanly; the replacing one ran.
  for _, t in ipairs(made) do assert(not t:IsPlaying()) end
  assert(reentered == 2 and after == 1, reentered .. " " .. after)
  own:Kill()
  inner:Kill()
  again:Kill()
  destroy_now(o)
end)

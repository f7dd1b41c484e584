-- Tweens from a script: the library, sequences, shortcuts and the controls, frame by frame.
local T = KestoTween.Tweens
local Core = KestoTween.Core
local Ease = KestoTween.Ease

local function near(a, b, eps) return math.abs(a - b) <= (eps or 1e-4) end

test("a number tween runs from its start to its end and completes once", function()
  local value, completes = nil, 0
  local t = T.To(Core.Setter_float(function(v) value = v end), 2, 10, 0.5)
  t:SetEase(Ease.Linear):OnComplete(KestoTween.TweenCallback(function() completes = completes + 1 end))
  assert(t:IsPlaying() and not t:IsInitialized())
  frames(1)
  assert(value and value > 2 and value < 10, tostring(value))
  wait_until(function() return completes == 1 end, 30)
  assert(value == 10 and not t:IsActive(), tostring(value))
  frames(2)
  assert(completes == 1)
end)

test("64-bit integers keep every bit", function()
  local big = int64.new("9007199254740993")  -- 2^53 + 1 has no double
  local got
  local t = T.To(Core.Getter_long(function() return int64.new(0) end),
                 Core.Setter_long(function(v) got = v end), big, 0.1)
  t:Complete()
  assert(tostring(got) == "9007199254740993", tostring(got))
end)

test("a sequence runs its tweens and timed calls in order", function()
  local log = {}
  local x = 0
  local seq = T.Sequence()
  local a = T.To(Core.Getter_float(function() return x end),
                 Core.Setter_float(function(v) x = v end), 1, 0.2)
  seq:Append(a):AppendCallback(KestoTween.TweenCallback(function() log[#log + 1] = "mid:" .. x end))
  seq:AppendInterval(0.1)
  seq:InsertCallback(0, KestoTween.TweenCallback(function() log[#log + 1] = "start" end))
  seq:OnComplete(KestoTween.TweenCallback(function() log[#log + 1] = "done" end))
  assert(near(seq:Duration(), 0.3), tostring(seq:Duration()))
  wait_until(function() return log[#log] == "done" end, 30)
  assert(table.concat(log, ",") == "start,mid:1,done", table.concat(log, ","))
end)

test("shortcuts move a transform and end with it", function()
  local o = KestoEngine.SceneObject.New("Mover")
  local tr = o.transform
  tr:DOMove(Vector3.New(3, 0, 0), 0.2):SetEase(Ease.Linear)
  tr:DOScale(2, 0.2)
  wait_until(function() return near(tr.position.x, 3) end, 30)
  assert(near(tr.localScale.y, 2))
  local t = tr:DOLocalMoveY(5, 10)
  frames(1)
  KestoEngine.Object.Destroy(o)
  frames(2)
  assert(not t:IsActive(), "a tween outlived its target")
end)

test("controls by id and target count what they touched", function()
  local o = KestoEngine.SceneObject.New("Ctl")
  local key = {}
  local x = 0
  local get = Core.Getter_float(function() return x end)
  local set = Core.Setter_float(function(v) x = v end)
  T.To(get, set, 1, 5):SetId(key)
  T.To(get, set, 1, 5):SetId("other")
  o.transform:DOMoveX(1, 5)
  assert(T.Pause(key) == 1)
  assert(T.Pause(key) == 0, "a paused tween paused again")
  assert(o.transform:DOKill() == 1)
  assert(T.Kill("other") == 1 and T.Kill(key) == 1)
  assert(T.Kill(key) == 0 and T.Kill(nil) == 0)
end)

test("a tween that fails in its setter is killed and logged, the rest go on", function()
  local ok = 0
  local bad = T.To(Core.Setter_float(function() error("boom") end), 0, 1, 1)
  T.To(Core.Setter_float(function() ok = ok + 1 end), 0, 1, 1)
  frames(3)
  assert(not bad:IsActive() and ok >= 2)
end)

test("playing backwards returns to the start; yoyo loops come back", function()
  local x = 0
  local t = T.To(Core.Getter_float(function() return x end),
                 Core.Setter_float(function(v) x = v end), 1, 0.1)
  t:SetAutoKill(false):SetEase(Ease.Linear)
  t:Complete()
  assert(x == 1 and t:IsActive())
  t:PlayBackwards()
  wait_until(function() return x == 0 end, 20)
  local y = 0
  local yo = T.To(Core.Getter_float(function() return y end),
                  Core.Setter_float(function(v) y = v end), 1, 0.1)
  yo:SetLoops(2, KestoTween.LoopType.Yoyo):SetEase(Ease.Linear)
  yo:Complete()
  assert(y == 0, tostring(y))
end)

test("bad arguments are Lua errors", function()
  assert(not pcall(T.To, nil, nil, 1, 1))
  local seq = T.Sequence()
  local t = T.To(Core.Setter_float(function() end), 0, 1, 1)
  seq:Append(t)
  local ok, err = pcall(function() seq:Append(t) end)
  assert(not ok and err:find("already in a sequence"), err)
  assert(not pcall(function() seq:Append(nil) end))
end)

test("a shake with a number strength stays in its plane unless told not to ignore Z", function()
  local V3 = Vector3
  local function samples(...)
    local at = V3.New(0, 0, 0)
    local t = T.Shake(Core.Getter_KestoEngine_Vector3(function() return at end),
                      Core.Setter_KestoEngine_Vector3(function(v) at = v end), ...)
    local maxXY, maxZ = 0, 0
    for i = 1, 19 do
      t:Goto(i / 20)
      maxXY = math.max(maxXY, math.abs(at.x), math.abs(at.y))
      maxZ = math.max(maxZ, math.abs(at.z))
    end
    t:Kill()
    return maxXY, maxZ
  end
  local xy, z = samples(1, 3, 10, 90)
  assert(xy > 0.5 and z == 0, xy .. " " .. z)
  xy, z = samples(1, 3, 10, 90, true, false)
  assert(xy > 0.5 and z == 0, "both flags: ignore Z, then fade out")
  xy, z = samples(1, 3, 10, 90, false)
  assert(z > 0, "Z shakes when it is not ignored")
  xy, z = samples(1, V3.New(0, 0, 2), 10, 90, false)
  assert(xy == 0 and z > 0, "a 3-vector strength sets each axis; its flag is fade out")
end)

test("an animation curve eases tweeners and sequences", function()
  local function at(setEase, position)
    local value
    local t = T.To(Core.Setter_float(function(v) value = v end), 0, 10, 1)
    setEase(t)
    t:Goto(position)
    t:Kill()
    return value
  end
  -- Flat ends make the Hermite segment a smoothstep: 0.15625 at a quarter.
  local smooth = {keys = {{time = 0, value = 0}, {time = 1, value = 1}}}
  assert(near(at(function(t) t:SetEase(smooth) end, 0.25), 1.5625), "named keys")
  -- Keys as {time, value, inTangent, outTangent}: slopes of one make a straight line.
  local line = {keys = {{0, 0, 1, 1}, {1, 1, 1, 1}}}
  assert(near(at(function(t) t:SetEase(line) end, 0.25), 2.5), "positional keys")
  local arch = {keys = {{0, 0}, {0.5, 1}, {1, 0}}}
  assert(near(at(function(t) t:SetEase(arch) end, 0.5), 10), "the curve's own shape")

  local seq = T.Sequence()
  assert(seq:SetEase(line) == seq, "a sequence takes a curve and chains")
  seq:Kill()
  for _, bad in ipairs({
    {{keys = {{0}}}, "a key is {time, value"},
    {{keys = {{time = 0, value = 0, slope = 1}}}, "no field 'slope'"},
    {{keys = {{0, 0}}, postWrapMode = 3}, "no wrap mode numbered 3"},
    {{points = {}}, "no field 'points'"},
  }) do
    local ok, err = pcall(at, function(t) t:SetEase(bad[1]) end, 0.5)
    assert(not ok and err:find(bad[2], 1, true), bad[2] .. ": " .. tostring(err))
  end
  local loop = {keys = {{0, 0, 1, 1}, {0.5, 0.5, 1, 1}}, postWrapMode = KestoEngine.WrapMode.Loop}
  assert(near(at(function(t) t:SetEase(loop) end, 0.75), 2.5), "past its keys a looping curve repeats")
end)

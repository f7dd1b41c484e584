-- Script coroutines as the host keeps them: resume and wrap fail as the library's do, a chain
-- of resumes (or of routines) ends in an error before it runs the C stack out, a script that rewrites their
-- upvalues breaks nothing, and afterwards the host's callbacks run on the thread that runs.

-- The thread a host callback runs on (a quality listener, called from inside an assignment).
local QC = QualityConfig
local function OnHost(fn)
  local node = QC.ListenQualityChanged(System.Action(fn))
  return function() QC.UnlistenQualtiy(node) end
end
local level, fired = QC.QualityLevel, 0
local function Fire()
  fired = fired + 1
  QC.QualityLevel = level + 1 + fired % 2  -- a change each time, so each time a call
end

-- Host errors caught inside compiled loops: the way a thread taken for another one shows.
local function Churn(rounds)
  for i = 1, rounds do
    Fire()
    local s = 0
    for k = 1, 40 do s = s + k % 7 end
    local ok, err = pcall(function() QC.QualityLevel = "high" end)
    assert(not ok and tostring(err):find("number expected", 1, true), tostring(err))
  end
end

test("resume and wrap fail as the library does and leave the running thread right", function()
  local me = coroutine.running()
  local dead = coroutine.create(function() end)
  assert(coroutine.resume(dead))
  local ok, err = coroutine.resume(dead)
  assert(not ok and err == "cannot resume dead coroutine", tostring(err))
  ok, err = coroutine.resume(me)
  assert(not ok and tostring(err):find("cannot resume", 1, true), tostring(err))
  local failed = coroutine.create(function() error({code = 7}) end)
  ok, err = coroutine.resume(failed)
  assert(not ok and type(err) == "table" and err.code == 7)
  assert(coroutine.status(failed) == "dead")
  -- The library's texts: where the caller stands when it is a Lua function that has not
  -- tail-called, error values as they are.
  local once = coroutine.wrap(function() end)
  once()
  local function Inside() error("inside", 0) end
  local self
  self = coroutine.wrap(function() local again = self() return again end)
  local texts = {
    {function() local r = coroutine.resume() return r end,
     "^coroutines.lua:%d+: bad argument #1 to 'resume' %(coroutine expected%)$"},
    {function() local r = coroutine.wrap(1) return r end,
     "^coroutines.lua:%d+: bad argument #1 to 'wrap' %(function expected, got number%)$"},
    {function() return pcall(coroutine.wrap, 1) end, "^bad argument #1 to '%?'"},
    {function() once() end, "^coroutines.lua:%d+: cannot resume dead coroutine$"},
    {once, "^cannot resume dead coroutine$"},
    {function() local r = coroutine.wrap(Inside)() return r end, "^coroutines.lua:%d+: inside$"},
    {function() return coroutine.wrap(Inside)() end, "^inside$"},
    {self, "^coroutines.lua:%d+: cannot resume running coroutine$"},
  }
  for i, case in ipairs(texts) do
    local fine, e = pcall(case[1])
    if fine and e == false then fine, e = false, select(3, pcall(case[1])) end
    assert(not fine and tostring(e):find(case[2]), "case " .. i .. ": " .. tostring(e))
  end
  ok, err = pcall(coroutine.wrap(function() error({code = 8}) end))
  assert(not ok and type(err) == "table" and err.code == 8)
  -- Values go both ways through yields.
  local echo = coroutine.wrap(function(a)
    while true do a = coroutine.yield(a * 2) end
  end)
  assert(echo(2) == 4 and echo(5) == 10)
  -- A chain of coroutines each resuming the next fails with a Lua error at its bottom, long
  -- before it would run the C stack out.
  local depth
  local function Chain(n)
    depth = depth + 1
    if n > 0 then assert(coroutine.resume(coroutine.create(Chain), n - 1)) end
  end
  local function WrapChain(n)
    depth = depth + 1
    if n > 0 then coroutine.wrap(WrapChain)(n - 1) end
  end
  for _, chain in ipairs({Chain, WrapChain}) do
    depth = 0
    ok, err = pcall(chain, 200000)
    assert(not ok and tostring(err):find("C stack overflow", 1, true), tostring(err))
    assert(depth > 100 and depth < 1000, depth)
  end
  -- The host's routines start at once, so a routine that starts one nests the same way; the
  -- innermost ends with the error logged.
  depth = 0
  local function Routines(n)
    depth = depth + 1
    if n > 0 then StartCoroutine(Routines, n - 1) end
  end
  StartCoroutine(Routines, 200000)
  assert(depth > 100 and depth < 1000, depth)
  -- After all of that, callbacks run here again and this thread goes on as itself.
  local seen = {}
  local stop = OnHost(function() seen[#seen + 1] = coroutine.running() end)
  Churn(300)
  stop()
  for i = 1, 300 do assert(seen[i] == me, "callback " .. i .. " ran elsewhere") end
end)

test("a wrapped coroutine survives a script that rewrites its upvalues", function()
  for i = 1, 3 do
    local f = coroutine.wrap(function() return 1 end)
    debug.setupvalue(f, i, 1)
    local ok, err = pcall(f)
    assert(not ok or err == 1, tostring(err))
  end
end)

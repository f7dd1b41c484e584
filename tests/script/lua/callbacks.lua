-- Callbacks made from script functions: identity, self tables, arrays and any-value arguments.
test("one function and one table give equal self-bound callbacks", function()
  local f = function() end
  local T = {}
  assert(Corvath.SignalDelegate(f, T) == Corvath.SignalDelegate(f, T))
  assert(Corvath.SignalDelegate(f, T) ~= Corvath.SignalDelegate(f, {}))
  assert(System.Action(f) == System.Action(f))
  local both = System.Action(f) + function() end
  assert((both - System.Action(f)) ~= nil)
end)

test("arrays come back as the runtime's arrays and any value is printed", function()
  local root = KestoEngine.SceneObject.New("r")
  local a = KestoEngine.SceneObject.New("a")
  local b = KestoEngine.SceneObject.New("b")
  a.transform:SetParent(root.transform)
  b.transform:SetParent(root.transform)
  local found = root:GetComponentsInChildren(typeof(KestoEngine.Transform))
  assert(found.Count == 3 or found.Length == 3 or #found == 3, "three transforms")
  local names = {}
  local it = root.transform:GetEnumerator()
  while it:MoveNext() do names[#names + 1] = it.Current.name end
  assert(table.concat(names, ",") == "a,b", table.concat(names, ","))
  KestoEngine.ScriptComponent.print({1, 2})
  KestoEngine.ScriptComponent.print(nil)
end)

test("a callback type without a row is not made", function()
  local ok, err = pcall(function() return System.Action_int(function() end) end)
  assert(ok, err)
end)

test("a function keeps the adapter of its first callback type", function()
  local f = function() end
  local first = System.Action(f)
  -- Same parameters and result: the second type rides on the first adapter.
  assert(KestoEngine.Events.KestoAction(f) ~= nil)
  -- Other parameters: refused, and the cache still gives the first adapter.
  local ok, err = pcall(System.Action_int, f)
  assert(not ok and tostring(err):find("other parameters", 1, true), tostring(err))
  assert(System.Action(f) == first)
  local ok2 = pcall(System.Action_string, f)
  assert(not ok2)
end)

-- A callback that the host makes while a coroutine runs (a quality listener here, called from
-- inside an assignment) runs on that coroutine, and the coroutine goes on as itself: through
-- compiled loops after the callback and errors that host members raise inside pcall. Made on
-- the main thread instead, the compiled code would resume the coroutine as if it were the main
-- thread, and the next error would escape every pcall.
test("a callback made while a coroutine runs runs on that coroutine", function()
  local QC = QualityConfig
  local level = QC.QualityLevel
  local threads, calls = {}, 0
  local node = QC.ListenQualityChanged(System.Action(function()
    calls = calls + 1
    threads[coroutine.running() or "main"] = true
  end))
  local function body()
    for i = 1, 600 do
      QC.QualityLevel = level + i
      local s = 0
      for k = 1, 60 do s = s + k % 7 end
      local ok, err = pcall(function() QC.QualityLevel = "high" end)
      assert(not ok and tostring(err):find("bad value for 'QualityLevel' (number expected, got string)", 1, true), tostring(err))
    end
    return coroutine.running()
  end
  local co = coroutine.create(body)
  local ok, ran = coroutine.resume(co)
  assert(ok and ran == co, tostring(ran))
  local wrapped = coroutine.wrap(body)
  local inner = wrapped()
  QC.UnlistenQualtiy(node)
  QC.QualityLevel = level
  assert(calls == 1200, calls)
  assert(threads[co] and threads[inner] and not threads.main, "callbacks ran elsewhere")
  -- The wrapped form reports a coroutine's error where its caller stands, as the library does.
  local failing = coroutine.wrap(function() error("inside", 0) end)
  local fine, err = pcall(function() failing() end)
  assert(not fine and tostring(err):find("callbacks.lua:%d+: inside"), tostring(err))
  local _, bad = pcall(function() local r = coroutine.resume(1) return r end)
  assert(tostring(bad):find("bad argument #1 to 'resume' (coroutine expected)", 1, true), bad)
end)

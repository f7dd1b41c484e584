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

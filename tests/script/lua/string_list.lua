-- The runtime's string list, indexed from 0 and searched and sorted with script callbacks.
local L = System.Collections.List_string

test("a string list reads, writes, searches and sorts", function()
  local list = L.New({"pear", "apple", "fig"})
  assert(list.Count == 3 and list[0] == "pear" and list:get_Item(0) == "pear")
  list[1] = "kiwi"
  assert(list[1] == "kiwi")
  list:Add("apple")
  assert(list:Contains("apple") and not list:Contains("plum"))
  local long = System.Predicate_string(function(s) return #s > 3 end)
  assert(list:Exists(long) and list:Find(long) == "pear")
  assert(list:RemoveAll(long) == 3 and list.Count == 1 and list[0] == "fig")
  list:Add("b")
  list:Add("a")
  list:Sort()
  assert(list[0] == "a" and list[2] == "fig")
  list:Sort(System.Comparison_string(function(a, b) return #b - #a end))
  assert(list[0] == "fig")
  local seen = {}
  local it = list:GetEnumerator()
  while it:MoveNext() do seen[#seen + 1] = it.Current end
  assert(#seen == 3, #seen)
  assert(not pcall(function() return list[5] end))
  assert(not pcall(function() list:RemoveAt(-1) end))
  assert(not pcall(L.New, -1))
end)

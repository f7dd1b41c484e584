// Lists, arrays, dictionaries, iterators and the indexer proxy, and the variant rule both ways.
#include <gtest/gtest.h>

#include "TolkFixture.h"
#include "tolk/Collections.h"
#include "tolk/values/Values.h"

namespace tolk_test {

// Insert at 0 moves "a" to index 1, where "b" then replaces it, leaving true, "b" and the vector.
// The text in seen holds the three values from the enumerator, then the indices 0 1 2 from Items.
TEST_F(TolkTest, ListsAreZeroBasedAndIterable) {
  EXPECT_EQ(Run(R"(
    local l = tolk.List.New()
    l:Add("a") l:Add(Vector3.New(1, 2, 3)) l:Insert(0, true)
    l[1] = "b"
    local seen = {}
    local it = l:GetEnumerator()
    while it:MoveNext() do seen[#seen + 1] = tostring(it.Current) end
    for i, v in l:Items() do seen[#seen + 1] = i end
    return l.Count, l[0], l.this[1], getmetatable(l[2]) == Vector3, l:IndexOf("b"), table.concat(seen, " "))"),
            "3,true,b,true,1,true b (1.00, 2.00, 3.00) 0 1 2");
  EXPECT_NE(Error("local l = tolk.List.New() return l[0]").find("Index was out of range"),
            std::string::npos);
  EXPECT_NE(Error("local a = tolk.List.NewArray(2) a:Add(1)").find("fixed size"),
            std::string::npos);
  // A slot that was not set reads as nil, yet still counts in Length.
  EXPECT_EQ(Run("local a = tolk.List.NewArray(2) a.this[1] = 5 return a.Length, a[0], a[1]"),
            "2,nil,5");
}

// Setting "x" again changes its value to 10 but keeps its place before 2. TryGetValue returns the
// found flag and then the value, with nil passed where the out parameter stands. Lua evaluates the
// returned list from left to right, so Count is 2 before Remove and 1 after it.
TEST_F(TolkTest, DictionariesKeepInsertionOrderAndOutParameters) {
  EXPECT_EQ(Run(R"(
    local d = tolk.Dictionary.New()
    d:Add("x", 1) d:Add(2, "two") d:set_Item("x", 10)
    local found, v = d:TryGetValue(2, nil)
    local missing = d:TryGetValue("nope", nil)
    local keys = {}
    for k, val in d:Items() do keys[#keys + 1] = tostring(k) .. "=" .. tostring(val) end
    local it = d:GetEnumerator() it:MoveNext()
    return d.Count, found, v, missing, table.concat(keys, ","), it.Current.Key, d:Remove("x"), d.Count)"),
            "2,true,two,false,x=10,2=two,x,true,1");
  EXPECT_NE(Error("local d = tolk.Dictionary.New() d:Add(1, 1) d:Add(1, 2)").find("same key"),
            std::string::npos);
  // get_Item raises an error for an absent key, where TryGetValue above returns false.
  EXPECT_NE(Error("return tolk.Dictionary.New():get_Item('k')").find("not present"),
            std::string::npos);
}

TEST_F(TolkTest, VariantsRoundTripEveryKind) {
  Run("values = { true, 2.5, 's', Vector2.New(1, 2), Vector3.New(1, 2, 3), Color.red, "
      "Quaternion.identity, int64.new(-7), {}, print }");
  lua_getglobal(L(), "values");
  const int n = static_cast<int>(lua_objlen(L(), -1));
  // The loop needs the values table on top of the stack at the start of each round. A round adds
  // the original, its copy and their two tostring results, and the final pop of 4 uncovers the
  // table again.
  for (int i = 1; i <= n; ++i) {
    lua_rawgeti(L(), -1, i);
    tolk::Variant v = tolk::ToVariant(L(), -1);
    tolk::PushVariant(L(), v);
    lua_getglobal(L(), "tostring");
    lua_pushvalue(L(), -3);
    lua_call(L(), 1, 1);
    lua_getglobal(L(), "tostring");
    lua_pushvalue(L(), -3);
    lua_call(L(), 1, 1);
    const std::string a = lua_tostring(L(), -2), b = lua_tostring(L(), -1);
    // The first eight are compared by their text, as a copy may be a new object. The table and the
    // function, at 9 and 10, must come back as the very same object, so -3 (the copy) is compared
    // with -4 (the original).
    if (i <= 8)
      EXPECT_EQ(a, b) << i;
    else
      EXPECT_TRUE(lua_rawequal(L(), -3, -4)) << i;  // tables and functions by reference
    lua_pop(L(), 4);
  }
  lua_settop(L(), 0);
  // The Ref still holds the object here, so it is the Destroy call, not a freed pointer, that
  // makes it arrive in Lua as nil.
  auto gone = KestoEngine::MakeRef<Thing>();
  gone->Destroy();
  tolk::PushVariant(L(), tolk::Variant(gone.get()));
  EXPECT_TRUE(lua_isnil(L(), -1));
  lua_settop(L(), 0);
}

// Under the leak checker: collections that hold themselves, or each other, are freed when the
// state closes.
TEST_F(TolkTest, CyclesThroughCollectionsEndWithTheState) {
  // The list contains itself and the dictionary, which contains the list. The global keep holds
  // both reachable until the state closes, so the garbage collector cannot take them earlier.
  Run("local l = tolk.List.New() l:Add(l) local d = tolk.Dictionary.New() d:Add('l', l) "
      "l:Add(d) keep = {l, d}");
  state_->Close();
}

}  // namespace tolk_test

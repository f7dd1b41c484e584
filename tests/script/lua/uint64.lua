-- 64-bit helpers from a script: decimal text through eight bytes and back, shifts, ands and
-- joined halves, and the argument rules of ToString.
test("decimal text goes through eight bytes and back", function()
  for _, s in ipairs({"0", "1", "255", "4294967296", "9007199254740993", "18446744073709551615"}) do
    local bytes = LuaUInt64.FromString(s)
    assert(bytes.Length == 8, s)
    assert(LuaUInt64.ToString(bytes) == s, s .. " came back as " .. LuaUInt64.ToString(bytes))
  end
  for _, bad in ipairs({"", "-1", "+1", " 1", "1x", "18446744073709551616", "abc"}) do
    assert(LuaUInt64.ToString(LuaUInt64.FromString(bad)) == "0", "'" .. bad .. "' is no number")
  end
  local b = LuaUInt64.FromString("258")
  assert(b[0] == 2 and b[1] == 1 and b[7] == 0, "least significant first")
end)

test("ands, shifts and joined halves", function()
  local a = LuaUInt64.FromString("18446744073709551615")
  local m = LuaUInt64.FromString("1311768467463790320") -- 0x123456789ABCDEF0
  assert(LuaUInt64.ToString(LuaUInt64.And(a, m)) == "1311768467463790320")
  assert(LuaUInt64.RShift(-8, 1) == -4, "the sign stays")
  assert(LuaUInt64.RShift(1024, 3) == 128)
  assert(LuaUInt64.DAnd(12, 10) == 8 and LuaUInt64.DAnd(-1, 255) == 255)
  assert(LuaUInt64.LongLongToLuaNumber(0, 5) == 5)
  assert(LuaUInt64.LongLongToLuaNumber(4294967295, 4294967295) == -1, "read as signed")
  assert(LuaUInt64.LongLongToLuaNumber(1, 0) == 4294967296)
end)

test("ToString takes exactly bytes or the object", function()
  assert(LuaUInt64.New():ToString() == "LuaUInt64")
  for _, args in ipairs({{}, {1}, {"x", "y"}}) do
    local ok, err = pcall(LuaUInt64.ToString, unpack(args))
    assert(not ok and err:find("invalid arguments to method: LuaUInt64.ToString"), tostring(err))
  end
  -- nil is no array, which the operations cannot read.
  for _, call in ipairs({function() return LuaUInt64.ToString(nil) end,
                         function() return LuaUInt64.And(nil, LuaUInt64.FromString("1")) end}) do
    local ok, err = pcall(call)
    assert(not ok and err:find("Object reference not set", 1, true), tostring(err))
  end
  local ok, err = pcall(LuaUInt64.New, 1)
  assert(not ok and err:find("invalid arguments to ctor method: LuaUInt64.New"), tostring(err))
end)

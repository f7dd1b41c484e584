-- Rectangles are values with value equality; rectangle offsets grow and shrink them.
test("a rectangle is a value: its setters change it, equality compares values", function()
  local R = KestoEngine.Rect
  local r = R.New(1, 2, 4, 6)
  assert(r.center.x == 3 and r.center.y == 5)
  assert(r:Contains(Vector2.New(1, 2)) and not r:Contains(Vector2.New(5, 2)))
  assert(not R.New(0, 0, -2, -2):Contains(Vector3.New(-1, -1, 0), false))
  assert(R.New(0, 0, -2, -2):Contains(Vector3.New(-1, -1, 0), true))
  r.min = Vector2.New(0, 0)
  assert(r.width == 5 and r.height == 8 and r.max.x == 5, "min moves the corner, keeps the max")
  assert(r == R.New(0, 0, 5, 8) and r ~= R.zero)
  assert(R.New(Vector2.New(1, 1), Vector2.New(2, 2)):Equals(R.New(1, 1, 2, 2)))
  assert(not R.zero:Equals("x"))
  r:Set(1, 1, 1, 1)
  assert(r.x == 1 and r.size.y == 1)
  assert(r:ToString() == "(x:1.00, y:1.00, width:1.00, height:1.00)")
  local ok, err = pcall(R.New, "a")
  assert(not ok and err:find("invalid arguments to ctor method: KestoEngine.Rect.New"), err)
end)

test("rectangle offsets add to and remove from a rectangle", function()
  local o = KestoEngine.RectOffset.New(1, 2, 3, 4)
  assert(o.horizontal == 3 and o.vertical == 7)
  local grown = o:Add(KestoEngine.Rect.New(10, 10, 10, 10))
  assert(grown.width == 13 and grown.height == 17)
  local back = o:Remove(grown)
  assert(back == KestoEngine.Rect.New(10, 10, 10, 10), tostring(back))
  assert(KestoEngine.RectOffset.New().left == 0)
end)

test("text forms take the numeric formats, and tostring gives the same text", function()
  local r = KestoEngine.Rect.New(1.3, -2, 1234.4, 0)
  for _, case in ipairs({
    {nil, "(x:1.30, y:-2.00, width:1234.40, height:0.00)"},
    {"F1", "(x:1.3, y:-2.0, width:1234.4, height:0.0)"},
    {"f0", "(x:1, y:-2, width:1234, height:0)"},
    {"F", "(x:1.30, y:-2.00, width:1234.40, height:0.00)"},
    {"N1", "(x:1.3, y:-2.0, width:1,234.4, height:0.0)"},
    {"0.00", "(x:1.30, y:-2.00, width:1234.40, height:0.00)"},
    {"0.#", "(x:1.3, y:-2, width:1234.4, height:0)"},
    {"#,##0", "(x:1, y:-2, width:1,234, height:0)"},
    {"00", "(x:01, y:-02, width:1234, height:00)"},
    {"E2", "(x:1.30E+000, y:-2.00E+000, width:1.23E+003, height:0.00E+000)"},
    {"G", "(x:1.3, y:-2, width:1234.4, height:0)"},
  }) do
    local got = case[1] and r:ToString(case[1]) or r:ToString()
    assert(got == case[2], tostring(case[1]) .. ": " .. got)
  end
  assert(r:ToString("F1", nil) == r:ToString("F1"), "the format provider is not read")
  assert(tostring(r) == r:ToString())
  for _, bad in ipairs({"%s", "F1x", "X2", "0.0.0", "%n%n", "abc"}) do
    local ok, err = pcall(r.ToString, r, bad)
    assert(not ok and tostring(err):find("number format", 1, true), bad .. ": " .. tostring(err))
  end
  local o = KestoEngine.RectOffset.New(1, 2, 3, 40)
  assert(o:ToString() == "RectOffset (l:1 r:2 t:3 b:40)" and tostring(o) == o:ToString())
  assert(o:ToString("F1") == "RectOffset (l:1.0 r:2.0 t:3.0 b:40.0)", o:ToString("F1"))
end)

-- Real Chinese glyphs laid in vertical columns, read back as pixels.
local function lit(x0, y0)
  local n = 0
  for x = x0 + 2, x0 + 17 do
    for y = y0 + 2, y0 + 17 do
      local r, g, b = read_pixel(x, y)
      if r > 150 and g > 150 and b > 150 then n = n + 1 end
    end
  end
  return n
end

test("eight characters fill the first column of five and three of the second", function()
  frames(3)
  -- Cells of 20 x 20 from the top: column 0 at x 0, column 1 at x 20.
  for row = 0, 4 do
    assert(lit(0, 80 - 20 * row) > 8, "column 0, row " .. row .. " shows a glyph")
  end
  for row = 0, 2 do
    assert(lit(20, 80 - 20 * row) > 8, "column 1, row " .. row .. " shows a glyph")
  end
  for row = 3, 4 do
    assert(lit(20, 80 - 20 * row) == 0, "column 1, row " .. row .. " is empty")
  end
  -- Nothing spills to the right of the two columns.
  assert(lit(40, 80) == 0 and lit(60, 80) == 0)
end)

-- Checks of the last frame's pixels, read with read_pixel(x, y) -> r, g, b.
local M = {}

-- Fails with `what` unless every channel of the pixel at (x, y) is within `tolerance` (12 when
-- not given) of (er, eg, eb).
function M.expect(x, y, er, eg, eb, what, tolerance)
  tolerance = tolerance or 12
  x, y = math.floor(x), math.floor(y)
  local r, g, b = read_pixel(x, y)
  local ok = math.abs(r - er) <= tolerance and math.abs(g - eg) <= tolerance
      and math.abs(b - eb) <= tolerance
  assert(ok, string.format("%s at %d,%d: got %d %d %d, want %d %d %d", what, x, y, r, g, b, er, eg, eb))
end

return M

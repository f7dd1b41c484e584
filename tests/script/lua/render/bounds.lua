-- A renderer's bounds set from a script: culling takes the box that was set, wherever the
-- renderer itself is. The scene: `quad`, red, straight ahead of the camera.

local function red_at(x, y) local r, g, b = read_pixel(x, y); return r > 200 and g < 20 and b < 20 end
local V = Vector3

test("a box set on a renderer is what culling uses", function()
  frames(2)
  assert(red_at(32, 32) and quad.isVisible, "drawn by its own box")
  local own = quad.bounds
  -- A box behind the camera culls the quad, although the quad is in view.
  quad.bounds = Bounds.New(V.New(0, 0, -20), V.New(1, 1, 1))
  assert(quad.bounds.center == V.New(0, 0, -20))
  frames(2)
  assert(not quad.isVisible and not red_at(32, 32), "culled by the box set")
  -- The box stays where it was set when the renderer moves.
  quad.transform.position = V.New(0, 0, 5)
  assert(quad.bounds.center == V.New(0, 0, -20))
  -- A box in view passes the quad again; moved behind the camera, it passes still (and draws
  -- nothing there).
  quad.bounds = own
  frames(2)
  assert(quad.isVisible and red_at(32, 32), "drawn again")
  quad.transform.position = V.New(0, 0, -5)
  frames(2)
  assert(quad.isVisible and not red_at(32, 32))
end)

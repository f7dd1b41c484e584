-- The sample hero seen from its side (the camera at x 3 looks back along -x), skinned on the
-- GPU. Its legs fill the lower half of the picture; running swings them.

local function red_mask()
  local mask = {}
  for y = 0, 31, 2 do
    for x = 0, 63, 2 do
      local r = read_pixel(x, y)
      mask[#mask + 1] = r > 128 and "1" or "0"
    end
  end
  return table.concat(mask)
end

local function differ(a, b)
  local n = 0
  for i = 1, #a do
    if a:sub(i, i) ~= b:sub(i, i) then n = n + 1 end
  end
  return n
end

test("a parameter set from the script moves skinned pixels, with a step event each loop", function()
  local animator = spawn_hero()
  frames(3)
  local standing = red_mask()
  assert(standing:find("1"), "the hero is on screen")
  frames(3)
  assert(differ(standing, red_mask()) < 4, "idle barely moves the legs")
  local steps = 0
  animator:ListenEvent("step", function() steps = steps + 1 end)
  animator:SetFloat("speed", 1)
  local most = 0
  for _ = 1, 36 do  -- 1.2 s: two loops of the run
    frames(1)
    most = math.max(most, differ(standing, red_mask()))
  end
  assert(most > 20, "the swinging legs cover other pixels: " .. most)
  assert(steps == 2, "one step event a loop, not " .. steps)
end)

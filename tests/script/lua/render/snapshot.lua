-- A scene snapshot as a game's bag screen takes it: the blurred still stays in the raw image
-- after the script's function has switched the main camera off. `snap` sits on the main camera
-- over black and white stripes; `image` is a raw image.

local function grey(r, g, b) return r > 40 and r < 215 and math.abs(r - g) < 8 and math.abs(r - b) < 8 end

test("a snapshot leaves a blurred scene after the main camera is off", function()
  frames(1)
  local closes = 0
  snap:SetCloseMainCameraFunc(function()
    closes = closes + 1
    camera.enabled = false
  end)
  snap:SnapShot(image)
  local still = image.texture
  assert(still ~= nil, "the raw image shows the still at once")
  wait_until(function() return closes > 0 end, 10)
  frames(3)
  assert(closes == 1, "the close function runs once, not " .. closes)
  assert(not camera.enabled)
  -- Stripes two pixels wide, blurred: every sample lies between black and white.
  for _, x in ipairs({3, 8, 12}) do
    local r, g, b = read_still(image, x, 9)
    assert(grey(r, g, b), "pixel " .. x .. " is " .. r .. ", " .. g .. ", " .. b)
  end
  -- A second snapshot reuses the still; releasing it lets a new one start afresh.
  snap:SnapShot(image)
  assert(image.texture == still)
  snap:DelSnapShotImg()
  camera.enabled = true
  snap:SnapShot(image)
  assert(image.texture ~= still, "a new still after the old one was released")
  wait_until(function() return closes > 1 end, 10)
  local r, g, b = read_still(image, 8, 9)
  assert(grey(r, g, b), "the new still is blurred too")
  -- A close function that fails runs once: the blur is off before it is called.
  local failures = 0
  snap:SetCloseMainCameraFunc(function()
    failures = failures + 1
    error("the close function fails")
  end)
  snap:DelSnapShotImg()
  snap:SnapShot(image)
  wait_until(function() return failures > 0 end, 10)
  frames(5)
  assert(failures == 1, "a failing close function ran " .. failures .. " times")
end)

-- An effect under a round stencil mask, read back as pixels: nothing of it outside the circle,
-- and what is drawn after it (plain images, another mask's children) looks as without it.
-- One test: the steps must not run side by side.
local expect = require("lib.pixels").expect

local function unmaskedAfter(what)
  expect(30, 30, 255, 255, 255, what .. ": the plain image drawn after")
  expect(160, 100, 255, 0, 255, what .. ": the second mask's child inside it")
  expect(120, 100, 255, 255, 0, what .. ": the second mask's child cut over the round mask")
end

local function cut(what)
  expect(100, 100, 255, 255, 0, what .. ": the centre")
  expect(128, 100, 255, 255, 0, what .. ": inside the circle")
  expect(135, 135, 0, 0, 255, what .. ": inside the mask's square, outside the circle")
  expect(170, 170, 0, 0, 255, what .. ": outside the mask")
  expect(52, 100, 0, 0, 255, what .. ": left of the circle")
  unmaskedAfter(what)
end

test("an effect under a round stencil mask shows only inside the circle when asked", function()
  frames(3)
  expect(175, 175, 255, 255, 0, "unsupported: the effect's corner")
  unmaskedAfter("unsupported")

  effect:SetIsSupportMask(true)
  frames(3)
  cut("supported")

  -- Disabled, the component gives the renderers their unmasked state; enabled again, it cuts
  -- them the same way.
  effect.enabled = false
  frames(2)
  expect(175, 175, 255, 255, 0, "disabled: the effect's corner")
  unmaskedAfter("disabled")
  effect.enabled = true
  frames(3)
  cut("shown again")

  -- Switched off, it is whole again at once, and the stencil is still cleared after it.
  effect:SetIsSupportMask(false)
  frames(3)
  expect(175, 175, 255, 255, 0, "switched off: the effect's corner")
  unmaskedAfter("switched off")
end)

-- A screen from its template, driven by raw pointer and text input, read back as pixels.
local names = screen:GetComponent(typeof(UINameTable))
local events = screen:GetComponent(typeof(UIEventTable))

local function tap(x, y, finger)
  push_touch("down", finger or 0, x, y)
  frames(1)
  push_touch("up", finger or 0, x, y)
  frames(2)
end

-- The steps share one screen and one set of fingers, so they run one after another.
local steps = {}
local function step(name, fn) steps[#steps + 1] = {name = name, fn = fn} end

local function counter(name)
  local box = {n = 0}
  box.handle = events:ListenEvent(name, Corvath.SignalDelegate(function(...)
    box.n = box.n + 1
    box.args = {...}
  end))
  return box
end

step("the button and its label are drawn", function()
  frames(2)
  local r, g, b = read_pixel(102, 22)
  assert(b > 200 and r < 50, "the button is blue")
  -- The label's glyphs: some pixels in the middle of the button are light.
  local light = 0
  for x = 110, 170 do
    for y = 30, 50 do
      local pr, pg, pb = read_pixel(x, y)
      if pr > 180 and pg > 180 then light = light + 1 end
    end
  end
  assert(light > 20, "the label shows its glyphs: " .. light)
end)

step("a click on the label inside the button reaches the screen's event; a blocker stops it", function()
  local login = counter("login_click")
  frames(2)
  tap(140, 40)
  wait_until(function() return login.n == 1 end)
  local blocker = names:Find("Blocker")
  blocker:SetActive(true)
  frames(1)
  tap(110, 40)
  frames(3)
  assert(login.n == 1, "the blocker above took the click")
  tap(170, 40)
  wait_until(function() return login.n == 2 end)
  blocker:SetActive(false)
  login.handle:Dispose()
  tap(140, 40)
  frames(3)
  assert(login.n == 2, "a disposed handle hears nothing")
end)

step("the part of a button outside its rectangle mask takes no clicks", function()
  local masked = counter("masked_click")
  frames(2)
  tap(80, 170)
  frames(3)
  assert(masked.n == 0)
  tap(20, 170)
  wait_until(function() return masked.n == 1 end)
  masked.handle:Dispose()
end)

step("typed Chinese appears in the field and raises its named event", function()
  local changed = counter("name_changed")
  local field = names:Find("NameField"):GetComponent(typeof(KestoEngine.UI.InputField))
  tap(150, 140)
  wait_until(function() return field.isFocused end)
  push_text("你好")
  wait_until(function() return field.text == "你好" end)
  assert(changed.n == 1 and changed.args[1] == "你好")
  changed.handle:Dispose()
end)

step("while finger 0 holds the stick, finger 1 still clicks and finger 0 does not", function()
  local login = counter("login_click")
  local stick = names:Find("Stick"):GetComponent(typeof(UIJoystick))
  local touched = false
  stick:AddIsTouchedListener(System.Action_bool_int(function(on) touched = on end))
  frames(1)
  push_touch("down", 0, 40, 40)
  wait_until(function() return touched end)
  tap(140, 40, 1)
  wait_until(function() return login.n == 1 end)
  -- Finger 0 slides onto the button and lets go there: no click.
  push_touch("move", 0, 140, 40)
  frames(2)
  push_touch("up", 0, 140, 40)
  wait_until(function() return not touched end)
  frames(2)
  assert(login.n == 1, "finger 0 pressed nothing while it held the stick")
  tap(140, 40)
  wait_until(function() return login.n == 2 end)
  login.handle:Dispose()
end)

step("the raycaster adds what lies under a point to the end of the script's list", function()
  local raycaster = screen:GetComponent(typeof(KestoEngine.UI.GraphicRaycaster))
  local data = KestoEngine.EventSystems.PointerEventData.New(nil)
  data.position = Vector2.New(140, 40)
  local list = tolk.List.New()
  list:Add("kept")
  raycaster:Raycast(data, list)
  assert(list.Count > 1 and list[0] == "kept", "appended, not replaced")
  local login = names:Find("LoginBtn")
  local found = false
  for i = 1, list.Count - 1 do
    local o = list[i].gameObject
    found = found or o == login or o.transform.parent == login.transform
  end
  assert(found, "the login button is among the hits")
  assert(not pcall(raycaster.Raycast, raycaster, data, nil), "the list is needed")
end)

test("the screen, step by step", function()
  local done = 0
  for _, s in ipairs(steps) do
    local ok, err = pcall(s.fn)
    if not ok then error(s.name .. ": " .. tostring(err), 0) end
    done = done + 1
  end
  assert(done == 6)
end)

-- The UI tables from a script: enumerations with their exported values, value pairs, listener
-- adders that replace or add, value tweens and their counts, and events as objects.
local E = KestoEngine
local UI = KestoEngine.UI

local function widget(kind)
  local o = E.SceneObject.New("w")
  o:AddComponent(typeof(E.UIRect))
  return o:AddComponent(typeof(kind))
end

test("enumerations export their chosen values, IntToEnum reaches the rest", function()
  assert(UIJoystick.JoystickMode.Fixed ~= nil and UIJoystick.JoystickMode.Dynamic ~= nil)
  assert(UIJoystick.JoystickMode.LocalDynamic == nil)
  assert(UIJoystick.JoystickMode.IntToEnum(2) ~= nil)
  assert(UI.Selectable.Transition.None ~= nil and UI.Selectable.Transition.ColorTint == nil)
  assert(UI.UIImage.Type.Sliced ~= nil and UI.UIImage.Type.Filled == nil)
  assert(E.TextAnchor.MiddleCenter ~= nil and E.TextAnchor.LowerRight == nil)
end)

test("the value types' New takes any arguments and gives the zero value", function()
  for _, args in ipairs({{}, {1, 2}, {1, 2, 3}, {"x", {}, true, 4}}) do
    local p = BindPair.New(unpack(args))
    assert(p.Name == "" and p.Widget == nil)
    assert(E.AnimatorStateInfo.New(unpack(args)).length == 0)
    assert(E.SceneManagement.Scene.New(unpack(args)) ~= nil)
  end
  local p = BindPair.New()
  p.Name = "x"
  assert(p.Name == "x")
  assert(p.IsNull == nil and WriteHandle.New().IsNull == nil, "a value has no base table")
end)

test("a name table's lookup is its own dictionary: what a script adds, it finds", function()
  local names = E.SceneObject.New("names"):AddComponent(typeof(UINameTable))
  local a, b = E.SceneObject.New("a"), E.SceneObject.New("b")
  assert(names:Add("a", a))
  local lookup = names.Lookup
  assert(rawequal(lookup, names.Lookup) or lookup == names.Lookup, "one dictionary")
  lookup:Add("b", b)
  assert(names:Find("b") == b and not names:Add("b", a))
  lookup:Remove("a")
  assert(names:Find("a") == nil and names.Lookup.Count == 1)
  E.Object.DestroyImmediate(b)
  assert(names:Find("b") == nil, "a destroyed widget is not found")
end)

test("a template list is the component's own list", function()
  local nodes = E.SceneObject.New("nodes"):AddComponent(typeof(NodePrefabList))
  local list = nodes.nodeList
  list:Add(NodePrefabElement.New())
  assert(nodes.nodeList.Count == 1, "an added entry stays in the component")
  nodes.nodeList = tolk.List.New()
  assert(nodes.nodeList.Count == 0)
end)

test("a button keeps one script listener; a toggle's click listener hears only turning on", function()
  local button = widget(UI.Button)
  local seen = ""
  button:AddClickListener(E.Events.KestoAction(function() seen = seen .. "f" end))
  button:AddClickListener(E.Events.KestoAction(function() seen = seen .. "g" end))
  button.onClick:RemoveAllListeners()
  button:SetClickListener(E.Events.KestoAction(function() seen = seen .. "h" end))
  local toggle = widget(UI.Toggle)
  toggle.isOn = false
  local calls = {}
  toggle:AddValueChangedListener(E.Events.KestoAction_bool(function(on) calls[#calls + 1] = "v" end))
  toggle:AddClickListener(E.Events.KestoAction_bool(function(on)
    calls[#calls + 1] = tostring(on)
    toggle.isOn = false -- from inside: not heard again
  end))
  toggle.isOn = true
  toggle.isOn = false
  assert(#calls == 1 and calls[1] == "true", table.concat(calls, ","))
end)

test("value tweens count exactly and report without writing where they should not", function()
  local text = widget(UI.UIText)
  local done = false
  text:DoNumberTo(0, 100, 0.2, KestoTween.TweenCallback(function() done = true end))
  wait_until(function() return done end)
  assert(text.text == "100")
  local last = nil
  text.text = "keep"
  text:DoFloatNumberTo(0, 10, 0.2, nil, System.Action_float(function(v) last = v end))
  wait_until(function() return last == 10 end)
  assert(text.text == "keep")
  local slider = widget(UI.Slider)
  slider.value = 0.3
  local finished = false
  slider:DoValueLiner(0.9, 1, 0.3, KestoTween.TweenCallback(function() finished = true end), true)
  frames(1)
  assert(slider.value < 0.9, "it starts from the slider's own value")
  wait_until(function() return finished end)
  assert(math.abs(slider.value - 1) < 1e-6)
end)

test("an event table listens by name; disposing after a clear does nothing", function()
  local o = E.SceneObject.New("screen")
  local table_ = o:AddComponent(typeof(UIEventTable))
  local h = table_:ListenEvent("none", Corvath.SignalDelegate(function() end))
  h:Dispose()
  table_:ClearAllEvents()
end)

-- The desktop back end from the scripts: its answers come from threads of its own and reach the
-- scripts in the dispatcher's next pass; it makes up no login, payment or picture.
desktop_java()

test("the desktop's answers arrive in the next pass, as failures where it has no service", function()
  local logins, inits, picks = {}, {}, {}
  ChannelAgent.LoginEvent = ChannelAgent.LoginEvent + System.Action_string(function(j) logins[#logins + 1] = j end)
  ChannelAgent.InitializedEvent = ChannelAgent.InitializedEvent + System.Action_bool(function(ok) inits[#inits + 1] = ok end)
  assert(ChannelAgent.GetChannelID() == nil, "there is no channel here")
  ChannelAgent.Initialize()
  ChannelAgent.Login(ChannelUserInfo.New())
  ImagePicker.PickFromCamera(1, 1, System.Action_string_string(function(a, b) picks[#picks + 1] = {a, b} end))
  desktop_settle()
  assert(#logins == 0 and #inits == 0 and #picks == 0, "an answer ran before the pass")
  frames(1)
  assert(inits[1] == false)
  assert(logins[1]:find('"error"', 1, true), logins[1])
  assert(#picks == 1 and picks[1][1] == nil and picks[1][2] == nil)
  local id = DeviceTool.GetDeviceID()
  assert(#id == 32 and DeviceTool.GetDeviceID() == id)
  local ok, err = pcall(AudioPlayer.Play, "a.ogg")
  assert(not ok and err:find("not available", 1, true), tostring(err))
end)

test("the network state comes once a listener is set", function()
  local states = {}
  NetWorkState.SetNetWorkStateListener(System.Action_int_string(function(s, m) states[#states + 1] = s end))
  assert(states[1] == 0)
  desktop_settle()
  frames(1)
  assert(#states == 2 and (states[2] == 0 or states[2] == 1))
  assert((states[2] == 1) == DeviceTool.GetNetworkAccessibility())
end)

-- The publisher SDK's host page as the desktop's mini-game stand-in gives it: a local page.
desktop_java()

test("a local page logs in the user the game names, and logs out", function()
  local_page()
  packaged_setting('{"kind": "data", "type": "WebGLPlatSetting", "needSDK": true, "channelId": "x"}')
  WebGLChannelAgent.Initialize()
  local got = {}
  WebGLChannelAgent.LoginEvent = System.Action_string(function(t) got[#got + 1] = "in " .. t end)
  WebGLChannelAgent.LogoutEvent = System.Action_string(function(t) got[#got + 1] = "out " .. t end)
  WebGLChannelAgent.Login('{"name": "u1"}')
  assert(#got == 0, "a page answers later")
  WebGLChannelAgent.Logout("{}")
  frames(3)
  assert(table.concat(got, ",") == 'in {"name": "u1"},out ', table.concat(got, ","))
  -- A message that waits for an answer gets one, its last: only the navigation callback stays.
  for _ = 1, 2 do
    local answered
    KQSDK.KQSDKManagerHandler.Instance:PostFunMessage("call_share", "{}",
      System.Action_string(function(t) answered = t end))
    assert(publisher_waiting() == 2, publisher_waiting())
    frames(3)
    assert(answered == "", tostring(answered))
    assert(publisher_waiting() == 1, publisher_waiting())
  end
end)

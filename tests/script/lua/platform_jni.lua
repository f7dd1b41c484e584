-- Every facade of the native bridge driven through the JNI back end against the Java double:
-- the class, method and arguments Java saw (Chinese and emoji included), what came back, and
-- answers from Java threads reaching the scripts in the dispatcher's next pass.
if not java_double() then
  test("the Java double needs a JDK in this build", function() end)
  return
end

local user = ChannelUserInfo.New()
user.ZoneID = 7
user.RoleName = "李\"雷\\😀"
user.CreateTime = 42
local json = '{"ZoneID": 7, "ZoneName": "", "RoleID": 0, "RoleName": "李\\"雷\\\\😀", ' ..
  '"RoleLevel": 0, "Currency": 0, "Diamond": 0, "VIP": 0, "GuildName": "", "UserID": "", ' ..
  '"CreateTime": "42","ProductName": "", "ProductDesc": "", "Ratio": "", "paramStr": "", ' ..
  '"roleCapability": ""}'
local agent = "ChannelAgent.getInstance()\nChannelAgent.setEventListener(L:com.corvath.channel.ChannelListener)\n"

local cases = {
  {function() return ChannelAgent.GetChannelID() end, agent .. "ChannelAgent.getChannelID()", "渠道-🎮"},
  {function() return ChannelAgent.GetAgentID() end, "ChannelAgent.getAgentID()", "agent-7"},
  {function() return ChannelAgent.GetInitUrl() end, "ChannelAgent.getInitUrl()", "http://127.0.0.1:6001/init-query.php"},
  {function() return ChannelAgent.GetInitData() end, "ChannelAgent.getInitData()", "数据=1"},
  {function() ChannelAgent.Initialize() end, "ChannelAgent.initialize()"},
  {function() ChannelAgent.Reserve("预约🎫") end, "ChannelAgent.reserve(S:预约🎫)"},
  {function() ChannelAgent.Logout(user) end, "ChannelAgent.logout(S:" .. json .. ")"},
  {function() ChannelAgent.Pay(user, "订单1", "p-2", 6.5) end, "ChannelAgent.pay(S:" .. json .. ", S:订单1, S:p-2, D:6.5)"},
  {function() ChannelAgent.ReportEnterZone(user) end, "ChannelAgent.reportEnterZone(S:" .. json .. ")"},
  {function() ChannelAgent.ReportCreateRole(user) end, "ChannelAgent.reportCreateRole(S:" .. json .. ")"},
  {function() ChannelAgent.ReportLoginRole(user) end, "ChannelAgent.reportLoginRole(S:" .. json .. ")"},
  {function() ChannelAgent.ReportLogoutRole(user) end, "ChannelAgent.reportLogoutRole(S:" .. json .. ")"},
  {function() ChannelAgent.ReportLevelUp(user) end, "ChannelAgent.reportLevelUp(S:" .. json .. ")"},
  {function() return DeviceTool.GetDeviceID() end, "DeviceTool.getDeviceID()", "设备-📱-1"},
  {function() return DeviceTool.GetNetworkAccessibility() end, "DeviceTool.getNetworkAccessibility()", true},
  {function() DeviceTool.Quit() end, "DeviceTool.finish()"},
  {function() DeviceTool.SetScreenBrightness(0.25) end, "DeviceTool.setScreenBrightness(F:0.25)"},
  {function() return DeviceTool.GetScreenBrightness() end, "DeviceTool.getScreenBrightness()", 0.5},
  {function() return DeviceTool.IsEmulator() end, "DeviceTool.isEmulator()", false},
  {function() return DeviceTool.UpdateApk('{"版本": 2}') end, 'DeviceTool.UpdateApk(S:{"版本": 2})', true},
  {function() NetWorkState.SetNetWorkStateListener() end, "NetWorkState.setListener(L:com.corvath.android.NetWorkStateReceiverListener)"},
  {function() WebView.Open("https://例子.test/?q=😀") end, "GameWebView.open(S:https://例子.test/?q=😀)"},
  {function() return AudioRecorder.Start() end, "AudioRecorder.setListener(L:com.corvath.android.AudioRecorderListener)\nAudioRecorder.start()", true},
  {function() return AudioRecorder.Stop() end, "AudioRecorder.stop()", "/录音/1.amr"},
  {function() return AudioRecorder.StartRecorder() end, "AudioRecorder.startRecorder()", false},
  {function() AudioRecorder.StopRecorder() end, "AudioRecorder.stopRecorder()"},
  {function() AudioGVoice.InitFeesVoice("app", "key", "玩家😀") end, "AudioGvoice.setListener(L:com.corvath.android.AudioGvoiceListener)\nAudioGvoice.initGvoice(S:app, S:key, S:玩家😀, S:, I:0)"},
  {function() AudioGVoice.InitFeesVoice("app", "key", "o", "srv", 2) end, "AudioGvoice.initGvoice(S:app, S:key, S:o, S:srv, I:2)"},
  {function() AudioGVoice.StartRecorder() end, "AudioGvoice.startRecorder()"},
  {function() return AudioGVoice.StartRecorder2() end, "AudioGvoice.startRecorder2()", true},
  {function() AudioGVoice.StopRecorder() end, "AudioGvoice.stopRecorder()"},
  {function() AudioGVoice.StartPlay("文件1") end, "AudioGvoice.startPlay(S:文件1)"},
  {function() AudioGVoice.StopPlay() end, "AudioGvoice.stopPlay()"},
  {function() AudioPlayer.Play("声音.mp3") end, "AudioPlayer.setListener(L:com.corvath.android.AudioPlayerListener)\nAudioPlayer.play(S:声音.mp3)"},
  {function() AudioPlayer.Stop() end, "AudioPlayer.stop()"},
  {function() ImagePicker.PickFromCamera(512, 128, System.Action_string_string(function() end)) end, "ImagePicker.pickFromCamera(I:512, I:128, L:com.corvath.android.ImagePickListener)"},
  {function() ImagePicker.PickFromPhoto(64, 32, System.Action_string_string(function() end)) end, "ImagePicker.pickFromPhoto(I:64, I:32, L:com.corvath.android.ImagePickListener)"},
  {function() LocalNotification.SendNotification(1, 1700000000123, "标题", "消息😀") end, "LocalNotification.SetNotification(I:1, J:1700000000123, S:标题, S:消息😀, S:消息😀)"},
  {function() LocalNotification.SendRepeatingNotification(2, 5, CalendarUnit.IntToEnum(8), "t", "m") end, "LocalNotification.SetRepeatingNotification(I:2, J:5, J:900000, S:t, S:m, S:m)"},
  {function() LocalNotification.SendRepeatingNotification(3, 5, CalendarUnit.Week, "t", "m") end, "LocalNotification.SetRepeatingNotification(I:3, J:5, J:604800000, S:t, S:m, S:m)"},
  {function() LocalNotification.SendRepeatingNotification(4, 5, CalendarUnit.IntToEnum(9), "t", "m") end, "LocalNotification.SetRepeatingNotification(I:4, J:5, J:0, S:t, S:m, S:m)"},
  {function() LocalNotification.CancelAllNotifications() end, "LocalNotification.CancelAllNotifications(I:50)"},
  {function() LocalNotification.CancelAllNotifications(9) end, "LocalNotification.CancelAllNotifications(I:9)"},
  {function() ClipboardTool.CopyTextToClipboard("复制📋") end, "ClipboardTool.copyTextToClipboard(S:复制📋)"},
  {function() return ClipboardTool.GetTextClipboard() end, "ClipboardTool.getTextClipboard()", "复制📋"},
  {function() return ImageTool.IsPhotoPurview() end, "ImageTool.isPhotoPurview()", true},
  {function() ImageTool.RequestPhotoPurview(System.Action_bool_string(function() end)) end, "ImageTool.requestPhotoPurview(L:com.corvath.android.CallBack)"},
  {function() ImageTool.AddToPhoto("/图/a.png", System.Action_bool_string(function() end)) end, "ImageTool.addToPhoto(S:/图/a.png, L:com.corvath.android.CallBack)"},
}

test("each facade makes its Java call and hands back Java's result", function()
  java_calls()
  for i, case in ipairs(cases) do
    local result = case[1]()
    local calls = java_calls()
    assert(calls == case[2], ("case %d: Java saw\n%s\nnot\n%s"):format(i, calls, case[2]))
    assert(result == case[3], ("case %d: result %s, not %s"):format(i, tostring(result), tostring(case[3])))
  end
end)

test("answers from Java threads reach the scripts only in the dispatcher's next pass", function()
  local got = {}
  local onLogin = System.Action_string(function(j) got[#got + 1] = j end)
  ChannelAgent.LoginEvent = ChannelAgent.LoginEvent + onLogin
  -- A second listener after one that fails still hears the answer.
  java_emit("com.corvath.channel.ChannelListener", "onLogin", "S:甲")
  java_emit("com.corvath.channel.ChannelListener", "onLogin", "S:乙😀")
  assert(#got == 0, "an answer ran on the Java thread or before the pass")
  frames(1)
  assert(#got == 2 and got[1] == "甲" and got[2] == "乙😀", table.concat(got, ","))
  ChannelAgent.Login(user)
  java_settle()
  assert(#got == 2)
  frames(1)
  assert(got[3] == '{"token": "t-1", "user": ' .. json .. '}', got[3])
  ChannelAgent.LoginEvent = ChannelAgent.LoginEvent - onLogin
  ChannelAgent.LoginEvent = ChannelAgent.LoginEvent - onLogin  -- not there any more: no change
  local ok, err = pcall(function() ChannelAgent.LoginEvent = function() end end)
  assert(not ok and err:find("The event 'Corvath.ChannelAgent.LoginEvent' can only appear", 1, true), err)
  local ok2, err2 = pcall(ChannelAgent.Login, nil)
  assert(not ok2 and err2:find("userInfo", 1, true), tostring(err2))
  java_calls()
end)

test("shared slots are read when the answer is dispatched", function()
  frames(2)
  local seen = {}
  local function note(tag) return function(...) seen[#seen + 1] = tag .. ":" .. table.concat({tostring(select(1, ...)), tostring(select(2, ...)), tostring(select(3, ...))}, "|") end end
  local voice = "com.corvath.android.AudioGvoiceListener"
  AudioGVoice.StartPlay("f1", System.Action_bool_string_string(note("play")))
  java_emit(voice, "onPlayerCallback")
  frames(1)
  assert(seen[1] == "play:true|0|0", seen[1])
  -- The recorder's error arrives after StartPlay took the shared error slot.
  AudioGVoice.StopRecorder(System.Action_bool_string_string(note("stop")))
  AudioGVoice.StartPlay("f2", System.Action_bool_string_string(note("play2")))
  java_emit(voice, "onErrorCallback", "S:12\nS:失败")
  frames(1)
  assert(seen[2] == "play2:false|12|失败", seen[2])
  AudioGVoice.InitFeesVoice("a", "k", "玩家", "", 0, System.Action_bool_string_string(note("init")))
  java_emit(voice, "onInitCallback", "Z:true\nN:")
  -- A completion left out is skipped.
  AudioGVoice.StartPlay("f3")
  java_emit(voice, "onPlayerCallback")
  frames(1)
  assert(seen[3] == "init:true|玩家|nil" and #seen == 3, table.concat(seen, " / "))

  local photo = 0
  ImageTool.RequestPhotoPurview(System.Action_bool_string(function(ok, j) photo = photo + 1 end))
  java_emit("com.corvath.android.CallBack", "onCallback", "Z:true\nS:{}")
  java_emit("com.corvath.android.CallBack", "onCallback", "Z:true\nS:{}")
  frames(1)
  assert(photo == 1, "the one-shot slot answered " .. photo)

  local rec
  AudioRecorder.Start(System.Action_bool_int_string(function(s, e, m) rec = {s, e, m} end))
  java_emit("com.corvath.android.AudioRecorderListener", "onComplete", "Z:false\nI:3\nS:占用")
  frames(1)
  assert(rec[1] == false and rec[2] == 3 and rec[3] == "占用")

  local picks = {}
  ImagePicker.PickFromPhoto(1, 1, System.Action_string_string(function(a, b) picks[#picks + 1] = {a, b} end))
  java_emit("com.corvath.android.ImagePickListener", "onPick", "O:\nO:")
  java_emit("com.corvath.android.ImagePickListener", "onPick", "B:/原图.png\nB:/小.png")
  frames(1)
  assert(picks[1][1] == nil and picks[1][2] == nil)
  assert(picks[2][1] == "/原图.png" and picks[2][2] == "/小.png")

  local net = {}
  NetWorkState.SetNetWorkStateListener(System.Action_int_string(function(s, m) net[#net + 1] = s .. ":" .. m end))
  assert(net[1] == "0:", "the cached state goes out at once: " .. tostring(net[1]))
  java_emit("com.corvath.android.NetWorkStateReceiverListener", "onComplete", "I:2\nS:wifi")
  local second = {}
  frames(1)
  NetWorkState.SetNetWorkStateListener(System.Action_int_string(function(s, m) second[#second + 1] = s .. ":" .. m end))
  java_emit("com.corvath.android.NetWorkStateReceiverListener", "onComplete", "I:0\nS:无")
  frames(1)
  assert(#net == 2 and net[2] == "2:wifi", table.concat(net, ","))
  assert(second[1] == "2:wifi" and second[2] == "0:无", table.concat(second, ","))
  java_calls()
end)

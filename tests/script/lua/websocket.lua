-- The game-message client from a script, against a python3-websockets peer on loopback.
local peer = require("lib.ws_peer")
local start_server, await = peer.start, peer.await

local function connect(client, port, opened)
  client:Connect("127.0.0.1", port, false,
    RazEngine.WebGL.WebSocketNetClient.ConnectDelegate(function(ok)
      assert(ok == true)
      opened.n = opened.n + 1
    end))
end

test("10,000 payloads come back whole and in order", function()
  local port, stop = start_server("echo")
  local client = WebSocketNetClient.New()
  local opened, got, bad = {n = 0}, 0, nil
  local sent = {}
  client:ListenMessage(WebSocketNetClientExtensions.ReceiveMessageDelegate(function(msg, len)
    got = got + 1
    if #msg ~= len or msg ~= sent[got] then bad = bad or got end
  end))
  connect(client, port, opened)
  await(function() return opened.n == 1 end)
  math.randomseed(11)
  for i = 1, 10000 do
    local n = math.random(0, 120)
    local bytes = {}
    for j = 1, n do bytes[j] = string.char(math.random(0, 255)) end
    sent[i] = tostring(i) .. ":" .. table.concat(bytes)
    client:SendMsg(sent[i])
  end
  await(function() return got >= 10000 end)
  assert(bad == nil, "payload " .. tostring(bad) .. " differs")
  assert(got == 10000)
  client:Disconnect()
  client:Clear()
  stop()
end)

test("SendMsg takes a string or a byte array; nil is no array", function()
  local port, stop = start_server("echo")
  local client, opened, got = WebSocketNetClient.New(), {n = 0}, {}
  client:ListenMessage(WebSocketNetClientExtensions.ReceiveMessageDelegate(function(msg)
    got[#got + 1] = msg
  end))
  connect(client, port, opened)
  await(function() return opened.n == 1 end)
  client:SendMsg("text")
  client:SendMsg(LuaUInt64.FromString("258"))
  local ok, err = pcall(client.SendMsg, client, nil)
  assert(not ok and err:find("Value cannot be null", 1, true), tostring(err))
  for _, bad in ipairs({42, {1, 2}, true}) do
    assert(not pcall(client.SendMsg, client, bad), "no bytes: " .. tostring(bad))
  end
  await(function() return #got == 2 end)
  assert(got[1] == "text" and got[2] == "\2\1\0\0\0\0\0\0", got[2])
  client:Disconnect()
  client:Clear()
  stop()
end)

test("Clear, reconnect and restart from inside handlers", function()
  local port, stop = start_server("echo")
  -- Clear from the receive handler: the rest of the tick's frames are not dispatched.
  local a, opened, calls = WebSocketNetClient.New(), {n = 0}, 0
  a:ListenMessage(WebSocketNetClientExtensions.ReceiveMessageDelegate(function()
    calls = calls + 1
    a:Clear()
  end))
  connect(a, port, opened)
  await(function() return opened.n == 1 end)
  for i = 1, 50 do a:SendMsg("m" .. i) end
  await(function() return calls >= 1 end)
  frames(10)
  assert(calls == 1)
  a:Clear()

  -- Reconnect from the disconnect handler, then from the receive handler.
  local b, bopened, drops, echoes = WebSocketNetClient.New(), {n = 0}, 0, 0
  b:ListenDisconnect(RazEngine.WebGL.WebSocketNetClient.DisconnectDelegate(function()
    drops = drops + 1
    if drops == 1 then connect(b, port, bopened) end
  end))
  b:ListenMessage(WebSocketNetClientExtensions.ReceiveMessageDelegate(function(msg)
    echoes = echoes + 1
    if msg == "again" then connect(b, port, bopened) end
  end))
  connect(b, port, bopened)
  await(function() return bopened.n == 1 end)
  b:Disconnect()
  await(function() return bopened.n == 2 end)
  b:SendMsg("again")
  await(function() return bopened.n == 3 end)
  b:SendMsg("last")
  await(function() return echoes == 2 end)
  assert(drops == 1)
  b:Clear()
  collectgarbage()
  stop()
end)

test("a refused connection gives one disconnect and no connect call", function()
  local c, opened, drops = WebSocketNetClient.New(), {n = 0}, 0
  c:ListenDisconnect(RazEngine.WebGL.WebSocketNetClient.DisconnectDelegate(function()
    drops = drops + 1
  end))
  connect(c, 1, opened)
  await(function() return drops == 1 end)
  frames(5)
  assert(drops == 1 and opened.n == 0)
  c:SendMsg("dropped")
  c:Clear()
  c:Clear()
  local fresh = WebSocketNetClient.New()
  fresh:SendMsg("no socket")
  fresh:SendMsg(nil)  -- without a socket nothing is read: the same log line, no error
  fresh:StartReceive()
  fresh:SetReadMsgMaxCount(1, 5)
end)

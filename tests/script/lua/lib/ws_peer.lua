-- Game-message peers for script tests: python3-websockets servers on loopback
-- (tests/net/ws_server.py) and a client that counts what happens to it.
local M = {}

-- Starts the peer in `mode` (with `dir` for its certificates); returns its port and a function
-- that stops it.
function M.start(mode, dir)
  local p = io.popen("exec /usr/bin/python3 tests/net/ws_server.py " .. mode .. " " .. (dir or ""))
  local port, pid = p:read("*l"):match("^(%d+) (%d+)")
  return tonumber(port), function()
    os.execute("kill " .. pid)
    p:close()
  end
end

-- How many protocol violations the peer knows.
function M.violations()
  local p = io.popen("/usr/bin/python3 tests/net/ws_server.py count")
  local n = tonumber(p:read("*l"))
  p:close()
  return n
end

-- Waits for cond, letting the peer work between frames.
function M.await(cond)
  wait_until(function()
    if cond() then return true end
    os.execute("sleep 0.002")
    return false
  end, 1500)
end

-- A client whose opens, disconnects and payloads are counted in the returned record.
function M.client()
  local c = {client = WebSocketNetClient.New(), opened = 0, drops = 0, got = {}}
  c.client:ListenDisconnect(RazEngine.WebGL.WebSocketNetClient.DisconnectDelegate(function()
    c.drops = c.drops + 1
  end))
  c.client:ListenMessage(WebSocketNetClientExtensions.ReceiveMessageDelegate(function(msg, len)
    assert(#msg == len)
    c.got[#c.got + 1] = msg
  end))
  function c.connect(host, port, wss)
    c.client:Connect(host, port, wss or false,
      RazEngine.WebGL.WebSocketNetClient.ConnectDelegate(function(ok)
        assert(ok == true)
        c.opened = c.opened + 1
      end))
  end
  return c
end

return M

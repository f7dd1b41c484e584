-- The game-message client from a script against peers that use TLS, stop reading or break the
-- protocol.
local peer = require("lib.ws_peer")

test("wss verifies the certificate against a test authority and the host name", function()
  local dir = os.tmpname()
  os.remove(dir)
  os.execute("mkdir -p " .. dir)
  local port, stop = peer.start("tls", dir)
  trust_authority(dir .. "/ca.pem")
  local good, wrongName = peer.client(), peer.client()
  good.connect("127.0.0.1", port, true)
  wrongName.connect("localhost", port, true)  -- the certificate names only 127.0.0.1
  peer.await(function() return good.opened == 1 and wrongName.drops == 1 end)
  good.client:SendMsg("over tls")
  peer.await(function() return #good.got == 1 end)
  assert(good.got[1] == "over tls")
  frames(20)
  assert(wrongName.opened == 0 and wrongName.drops == 1)
  assert(good.drops == 0)
  trust_authority("")
  good.client:Disconnect()
  peer.await(function() return good.drops == 1 end)
  good.client:Clear()
  wrongName.client:Clear()
  stop()
  os.execute("rm -rf " .. dir)
end)

test("a peer that stops reading stalls no frame", function()
  local port, stop = peer.start("stall")
  local c = peer.client()
  c.connect("127.0.0.1", port)
  peer.await(function() return c.opened == 1 end)
  local chunk = string.rep("s", 256 * 1024)
  -- Far more than the socket buffers hold: each call returns and the next frame comes.
  for _ = 1, 200 do
    c.client:SendMsg(chunk)
    frames(1)
  end
  assert(c.drops == 0)
  c.client:Clear()
  stop()
end)

test("every protocol violation ends in one disconnect", function()
  for v = 0, peer.violations() - 1 do
    local port, stop = peer.start("violate:" .. v)
    local c = peer.client()
    c.connect("127.0.0.1", port)
    peer.await(function() return c.drops >= 1 end)
    frames(10)
    assert(c.drops == 1, "violation " .. v .. " gave " .. c.drops .. " disconnects")
    assert(#c.got == 0)
    c.client:Clear()
    stop()
  end
end)

-- The sample's game messages: connects to the relay of the server the game came from (the
-- update URL's host and port), sends a greeting and prints what comes back. The relay sends
-- every message to all of its clients, the sender included.
local Relay = {}

local client
local state = "idle"

function Relay.Start(updateUrl)
  local host, port = string.match(updateUrl or "", "^%a+://([^:/]+):(%d+)")
  if not host then
    print_error("sample: no host and port in the update URL " .. tostring(updateUrl))
    state = "failed"
    return
  end
  client = WebSocketNetClient.New()
  client:ListenMessage(WebSocketNetClientExtensions.ReceiveMessageDelegate(function(msg, len)
    print("sample: the relay sent back " .. len .. " bytes: " .. msg)
    state = "answered"
    client:Disconnect()
  end))
  client:ListenDisconnect(RazEngine.WebGL.WebSocketNetClient.DisconnectDelegate(function()
    print_log("sample: the relay connection ended")
    if state ~= "answered" then state = "failed" end
    client:Clear()
  end))
  state = "connecting"
  client:Connect(host, tonumber(port), false,
    RazEngine.WebGL.WebSocketNetClient.ConnectDelegate(function()
      state = "open"
      client:SendMsg("hello from the sample")
    end))
end

function Relay.State()
  return state
end

return Relay

-- The sample's game messages: connects to the relay of the server the game came from (the
-- update URL's host and port). The relay sends every message to all of its clients, the sender
-- included; each client tells its place a few times a second and shows the others.
--   hello|ID|NAME          on connecting
--   at|ID|NAME|X|Z         where a player stands
--   say|ID|NAME|WORDS      a chat line (WORDS may hold "|")
local Relay = {}

local client
local state = "idle"
local id, name
local onPlayer
local onSaid
local lastSent, sendEvery = -10, 0.25
local heard = 0

local function Split(msg)
  local out = {}
  for part in string.gmatch(msg, "[^|]+") do out[#out + 1] = part end
  return out
end

-- `onPlayerHeard(id, name, x, z)` and `onChatHeard(name, words)` hear the other players.
function Relay.Start(updateUrl, playerName, onPlayerHeard, onChatHeard)
  local host, port = string.match(updateUrl or "", "^%a+://([^:/]+):(%d+)")
  if not host then
    print_error("sample: no host and port in the update URL " .. tostring(updateUrl))
    state = "failed"
    return
  end
  name = string.gsub(playerName, "|", "")
  -- Two players may start in the same second, with the same game time: the process's own
  -- clock tells them apart.
  math.randomseed(os.time() + math.floor(os.clock() * 1e6))
  id = string.format("%08x", math.random(0, 0x7fffffff))
  onPlayer = onPlayerHeard
  onSaid = onChatHeard
  client = WebSocketNetClient.New()
  client:ListenMessage(WebSocketNetClientExtensions.ReceiveMessageDelegate(function(msg, len)
    local f = Split(msg)
    heard = heard + 1
    if f[1] == "hello" then
      if f[2] ~= id then print("sample: " .. tostring(f[3]) .. " joined") end
    elseif f[1] == "say" then
      local from, who, words = string.match(msg, "^say|([^|]+)|([^|]+)|(.+)$")
      if from and from ~= id and onSaid then onSaid(who, words) end
    elseif f[1] == "at" and #f == 5 and f[2] ~= id then
      local x, z = tonumber(f[4]), tonumber(f[5])
      if x and z and onPlayer then onPlayer(f[2], f[3], x, z) end
    end
  end))
  client:ListenDisconnect(RazEngine.WebGL.WebSocketNetClient.DisconnectDelegate(function()
    print_log("sample: the relay connection ended")
    state = "closed"
    client:Clear()
  end))
  state = "connecting"
  client:Connect(host, tonumber(port), false,
    RazEngine.WebGL.WebSocketNetClient.ConnectDelegate(function()
      state = "open"
      client:SendMsg("hello|" .. id .. "|" .. name)
    end))
end

-- Called every frame with the hero's place (nil before there is a hero).
function Relay.Update(position)
  if state ~= "open" or not position then return end
  local t = KestoEngine.Time.realtimeSinceStartup
  if t - lastSent < sendEvery then return end
  lastSent = t
  client:SendMsg(string.format("at|%s|%s|%.2f|%.2f", id, name, position.x, position.z))
end

-- Sends a chat line; the player's name when it went out, nil while there is no connection.
function Relay.Say(words)
  if state ~= "open" then return nil end
  client:SendMsg("say|" .. id .. "|" .. name .. "|" .. words)
  return name
end

function Relay.State()
  return state .. ", " .. heard .. " messages"
end

return Relay

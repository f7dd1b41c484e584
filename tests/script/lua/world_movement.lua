-- Actors walking and leaping from a script: a mesh ramp, a bridge over tunnel cells, water, and
-- leaps with their state notices. The ground comes from build_world (WorldFixtures.cpp).
local cases = require("lib.grid_cases")
local V = Vector3

local function actor(name, x, y, z)
  local o = KestoEngine.SceneObject.New(name)
  o.layer = GameLayers.MainRole
  local capsule = o:AddComponent(typeof(require("KestoEngine.CapsuleCollider")))
  capsule.radius = 0.3
  capsule.height = 1.8
  capsule.center = V.New(0, 0.9, 0)
  o.transform.position = V.New(x, y, z)
  return o:AddComponent(typeof(MoveableObject)), o
end

local function results(m)
  local heard = {}
  m:SetMoveCallback(System.Action_int(function(r) heard[#heard + 1] = r end))
  return heard
end

test("layers, states and the leap asset from a script", function()
  assert(GameLayers.Default == 0 and GameLayers.MainRole == 10 and GameLayers.Invisible == 27)
  assert(QingGongState.Down == QingGongState.IntToEnum(2) and QingGongState.Stop ~= nil)
  local leap = ActorQingGongObject.New()
  assert(leap.Time == 0)
  local ok, err = pcall(ActorQingGongObject.New, 1)
  assert(not ok and err:find("invalid arguments to ctor method: ActorQingGongObject.New"), err)
  assert(math.abs(leap_asset(5, 0.4).Time - 0.4) < 1e-6)
end)

test("an actor walks up a mesh ramp onto the plateau and arrives on the spot", function()
  build_world("ramp")
  local m, o = actor("Walker", 0, 7, 0)
  m:SetPosition(0, 7, 0)
  assert(math.abs(o.transform.position.y) < 1e-3, "placed on the ground")
  local heard = results(m)
  m:MoveTo(25, 0, 1, 12)
  local last = -1
  while #heard == 0 do
    frames(1)
    local p = o.transform.position
    assert(p.y >= last - 1e-3, "the walk never drops on the way up")
    last = p.y
  end
  local p = o.transform.position
  assert(heard[1] == 1 and p.x == 25 and p.z == 1 and math.abs(p.y - 3) < 1e-3, tostring(p))
  m:StopMove()
  assert(heard[2] == 0, "a stop without a move still calls back")
  -- A move or turn in the air is ignored.
  m.enableQingGong = true
  m:JumpFormAir(20, V.New(25, 0, 10), leap_asset(0, 0.01))
  assert(not m.IsOnGround)
  m:MoveTo(0, 0, 0, 5)
  assert(#heard == 3 and heard[3] == 0, "leaving the ground stops the walk once")
end)

test("with leaps on, a building deck is too steep to walk onto, unless the cells are a tunnel", function()
  build_world("bridge")
  local grid = GridFindWay.New(40, 40)
  grid:LoadData(40, 40, cases.tunnel.mask)
  MoveableObject.SetLogicMap(-10, -10, 1, 1)
  local m, o = actor("Under", -4, 0, 0)
  m.enableQingGong = true
  local heard = results(m)
  m:MoveTo(8, 0, 0, 10)
  wait_until(function() return #heard > 0 end, 120)
  assert(heard[1] == 2 and o.transform.position.x < 0, "stopped before the deck")
  MoveableObject.SetGridFindWay(grid)
  m:MoveTo(8, 0, 0, 10)
  wait_until(function() return #heard > 1 end, 120)
  assert(heard[2] == 1 and math.abs(o.transform.position.y) < 1e-3, "under the bridge in the tunnel")
  -- On the deck the tunnel keeps the actor on the deck.
  local top, t = actor("Over", 1, 4, 0)
  top.enableQingGong = true
  local heardTop = results(top)
  top:MoveTo(8, 0, 0, 10)
  wait_until(function() return #heardTop > 0 end, 120)
  assert(heardTop[1] == 1 and math.abs(t.transform.position.y - 4) < 1e-3, tostring(t.transform.position))
  MoveableObject.SetGridFindWay(nil)
end)

test("deep water puts the actor on its surface, and the water callback hears the changes", function()
  build_world("water")
  local m, o = actor("Swimmer", 0, 0, 0)
  m.CheckWater = true
  m.WaterHeight = 1
  local wet = {}
  m:SetEnterWaterCallBack(System.Action_bool(function(b) wet[#wet + 1] = b end))
  assert(#wet == 1 and wet[1] == false, "told the state at once")
  local heard = results(m)
  m:MoveTo(10, 0, 0, 10)
  wait_until(function() return #heard > 0 end, 120)
  assert(wet[2] == true and #wet == 2 and math.abs(o.transform.position.y - 1.5) < 1e-3)
  m.WaterHeight = 2 -- shallower than the rule now: back to the ground
  assert(wet[3] == false and math.abs(o.transform.position.y) < 1e-3)
end)

test("a leap rises, falls and lands; one into a wall stops at the wall", function()
  build_world("ramp")
  local m, o = actor("Leaper", 0, 0, 0)
  m.enableQingGong = true
  local states = {}
  m:SetStateChangeCallBack(System.Action_QingGongState(function(s) states[#states + 1] = s end))
  m:Jump(leap_asset(6, 0.3))
  wait_until(function() return states[#states] == QingGongState.OnGround end, 200)
  local names = {}
  for _, s in ipairs(states) do names[#names + 1] = tostring(s) end
  local seen = table.concat(names, " ")
  assert(states[1] == QingGongState.Up and states[2] == QingGongState.Down, seen)
  assert(states[3] == QingGongState.ReadyToGround and states[4] == QingGongState.OnGround, seen)
  assert(m.IsOnGround and math.abs(o.transform.position.y) < 0.1, tostring(o.transform.position))

  -- Toward the wall at x -6: the forward speed carries it into the wall, which holds it.
  o.transform.rotation = Quaternion.LookRotation(V.New(-1, 0, 0))
  states = {}
  m:Jump(leap_asset(4, 0.3, 20))
  wait_until(function() return states[#states] == QingGongState.OnGround end, 300)
  assert(o.transform.position.x > -5.8, tostring(o.transform.position))
  local ok, err = pcall(m.Jump, m, nil)
  assert(not ok and err:find("qinggongObject"), err)
end)

-- The sample's leap ends its upward curve at a speed of exactly 0: the hero must fall from there
-- and stand on the ground, not land in mid-air at the top.
test("the sample's leap lands on the ground", function()
  build_world("ramp")
  local m, o = actor("Hero", -30, 0, -30)  -- clear of the other tests' actors, which run beside
  m.enableQingGong = true
  local states = {}
  m:SetStateChangeCallBack(System.Action_QingGongState(function(s) states[#states + 1] = s end))
  m:Jump(sample_leap())
  wait_until(function() return states[#states] == QingGongState.OnGround end, 400)
  assert(math.abs(o.transform.position.y) < 0.1, tostring(o.transform.position))
  frames(30)
  assert(math.abs(o.transform.position.y) < 0.1, tostring(o.transform.position))
end)

test("with nothing below, an offset actor keeps its height while it walks, leaps on or off", function()
  build_world("ramp") -- the ground ends at x 50
  for _, leaps in ipairs({false, true}) do
    local m, o = actor("Beyond", 80, 5, 0)
    m.enableQingGong = leaps
    m:SetOffset(V.New(0, 0.5, 0))
    m:SetOffset(V.New(0, 0.5, 0))
    assert(math.abs(o.transform.position.y - 5) < 1e-4, tostring(o.transform.position))
    local heard = results(m)
    m:MoveTo(84, 0, 0, 10)
    wait_until(function() return #heard > 0 end, 120)
    local p = o.transform.position
    assert(heard[1] == 1 and math.abs(p.y - 5) < 1e-4, tostring(leaps) .. " " .. tostring(p))
    KestoEngine.Object.Destroy(o)
  end
end)

-- The sample's world: the hero on the terrain, rocks that paths go round, the follow camera,
-- walking by stick or by tapping the ground, leaps, and the other players the relay reports.
local E = KestoEngine
local V = Vector3
local data = require("world.WorldData")
local look = require("world.HeroLook")

local World = {controls = {}}  -- the play screen's controls: UI rectangles that taps don't pass

local WALKABLE = 8      -- the project's layer "Walkable" (content/settings/layers.json)
local BUILDING = 14     -- "BigBuilding": rocks stop a walk, and a leap lands on them
local WALK_SPEED = 6
local STICK_REACH = 1.5 -- how far ahead of the hero a stick push aims, in units

local hero, mover, follow, picker, grid, leap
local mainCamera -- the camera kept from start-up
local path, pathIndex = nil, 0
local stickHeld = false
local onSwipe, onPinch -- the gesture handlers, kept to be taken off
local others = {}
local status = "idle"

local function Tint(o, r, g, b)
  local renderer = o:GetComponent("MeshRenderer")
  renderer.material:SetColor("_Color", Color.New(r, g, b, 1))
end

-- A body: a capsule standing on its object's origin, with a little cube for a face, so one
-- sees where it looks. The root carries the collider that the leaps use.
local function Body(name, r, g, b)
  local root = E.SceneObject.New(name)
  root.layer = GameLayers.MainRole
  local capsule = root:AddComponent(typeof(require("KestoEngine.CapsuleCollider")))
  capsule.radius = 0.35
  capsule.height = 1.8
  capsule.center = V.New(0, 0.9, 0)
  local shape = E.SceneObject.CreatePrimitive(E.PrimitiveType.IntToEnum(1))
  shape:GetComponent("CapsuleCollider").enabled = false
  shape.transform:SetParent(root.transform, false)
  shape.transform.localPosition = V.New(0, 0.9, 0)
  shape.transform.localScale = V.New(0.7, 0.9, 0.7)
  Tint(shape, r, g, b)
  local face = E.SceneObject.CreatePrimitive(E.PrimitiveType.Cube)
  face:GetComponent("BoxCollider").enabled = false
  face.transform:SetParent(root.transform, false)
  face.transform.localPosition = V.New(0, 1.45, 0.3)
  face.transform.localScale = V.New(0.35, 0.18, 0.2)
  Tint(face, 0.15, 0.1, 0.08)
  local m = root:AddComponent(typeof(MoveableObject))
  return root, m, {shape, face}
end

local function CellOf(x, z)
  return math.floor(x - data.originX), math.floor(z - data.originZ)
end

local function CentreOf(cx, cy)
  return cx + data.originX + 0.5, cy + data.originZ + 0.5
end

local function PlaceRocks()
  for i, r in ipairs(data.rocks) do
    local x, z, w, d, h = r[1] + r[3] / 2, r[2] + r[4] / 2, r[3], r[4], r[5]
    local ground = mover:Height(WALKABLE, V.New(x, 0, z))
    local rock = E.SceneObject.CreatePrimitive(E.PrimitiveType.Cube)
    rock.name = "Rock" .. i
    rock.layer = BUILDING
    -- Sunk one unit, so it stands on a slope without a gap under it.
    rock.transform.position = V.New(x, ground + h / 2 - 1, z)
    rock.transform.localScale = V.New(w, h + 2, d)
    Tint(rock, 0.52, 0.5, 0.47)
  end
end

local function WalkNext()
  if not path then return end
  pathIndex = pathIndex + 1
  if pathIndex > #path then
    path = nil
    status = "arrived"
    return
  end
  local p = path[pathIndex]
  mover:MoveTo(p[1], 0, p[2], WALK_SPEED)
end

-- Walks to a ground point by the grid's waypoints, round the rocks.
function World.WalkTo(x, z)
  if not mover or not mover.IsOnGround then return false end
  local p = hero.transform.position
  -- A hero beside a rock, or a tap on one, starts or ends on the nearest open cell.
  local hx, hy = CellOf(p.x, p.z)
  local tx, ty = CellOf(x, z)
  local sx, sy = grid:FindNearestValidPoint(hx, hy, 3, nil, nil)
  local ex, ey = grid:FindNearestValidPoint(tx, ty, 4, nil, nil)
  if not grid:FindWay(sx, sy, ex, ey) then
    print("sample: no way from " .. sx .. "," .. sy .. " to " .. ex .. "," .. ey)
    return false
  end
  grid:GenerateInflexPoints(1)
  path, pathIndex = {}, 0
  for i = 1, grid:GetPathLenth() - 1 do -- point 0 is where the hero stands
    local cx, cy = grid:GetPathPoint(i, nil, nil)
    local wx, wz = CentreOf(cx, cy)
    path[#path + 1] = {wx, wz}
  end
  if ex ~= tx or ey ~= ty then
    -- Only as near as the open cell.
    x, z = CentreOf(ex, ey)
  end
  path[#path] = {x, z}
  status = "walking " .. #path .. " legs"
  print(string.format("sample: walking to %.1f, %.1f in %d legs", x, z, #path))
  WalkNext()
  return true
end

-- A push of the stick: x and y as the stick reports them, turned by the camera's heading.
function World.Stick(x, y)
  if not mover or not mover.IsOnGround then return end
  local len = math.sqrt(x * x + y * y)
  if len < 1 then return end
  -- Camera.main is nil while the open bag has the camera switched off.
  local f = mainCamera.transform.forward
  local fl = math.sqrt(f.x * f.x + f.z * f.z)
  if fl < 1e-4 then return end
  local fx, fz = f.x / fl, f.z / fl -- forward on the ground
  local rx, rz = fz, -fx            -- right of it
  local dx, dz = (rx * x + fx * y) / len, (rz * x + fz * y) / len
  local p = hero.transform.position
  path = nil
  mover:MoveTo(p.x + dx * STICK_REACH, 0, p.z + dz * STICK_REACH, WALK_SPEED)
  status = "stick"
end

function World.StickHeld(held)
  stickHeld = held
  if not held and mover and not path then mover:StopMove() end
end

function World.Leap()
  if not mover or not mover.IsOnGround then return end
  path = nil
  mover:Jump(leap)
end

-- The world after login: the terrain scene is loaded; `bundle` is the asset bundle "common".
function World.Enter(bundle)
  leap = bundle:LoadAsset("leap")
  grid = GridFindWay.New(data.width, data.height)
  grid:LoadData(data.width, data.height, data.mask)
  MoveableObject.SetGridFindWay(grid)
  MoveableObject.SetLogicMap(data.originX, data.originZ, data.width, data.height)

  local shapes
  hero, mover, shapes = Body("Hero", 0.82, 0.28, 0.2)
  mover.enableQingGong = true
  mover.checkBuilding = true
  mover:SetPosition(0, 0, 0)
  mover:SetMoveCallback(System.Action_int(function(result)
    if result == 1 then
      WalkNext()
    elseif result == 2 then
      path = nil
      status = "blocked"
    end
  end))
  mover:SetStateChangeCallBack(System.Action_QingGongState(function(s)
    local name = tostring(s)
    for _, n in ipairs({"Up", "Down", "ReadyToGround", "OnGround", "Stop"}) do
      if s == QingGongState[n] then name = n end
    end
    status = "leap " .. name
    print("sample: " .. status)
    if name == "OnGround" then
      local at = hero.transform.position
      local above = at.y - mover:Height(WALKABLE, V.New(at.x, 0, at.z))
      print(math.abs(above) < 0.05 and "sample: the hero stands on the ground after the leap"
        or string.format("sample: the hero landed %.2f above the ground", above))
    end
  end))
  PlaceRocks()
  -- The skinned hero and its cast's target, a few steps ahead on the ground.
  look.Attach(hero, shapes, V.New(3, mover:Height(WALKABLE, V.New(3, 0, 4)) + 0.8, 4))

  -- The terrain's small things (the beacon, the corner markers) stop drawing past the camera's
  -- culling distance from the hero.
  SceneOptimizeMgr.SetCenterPoint(hero.transform)

  local camera = E.Camera.main
  mainCamera = camera
  follow = camera.sceneObject:AddComponent(typeof(CameraFollow))
  follow.Target = hero.transform
  follow.TargetOffset = V.New(0, 1.4, 0)
  follow.MaxDistance = 16
  follow.Distance = 11
  follow:ChangeAngle(Vector2.New(28, 20))
  follow:SyncImmediate()

  local gestures = E.SceneObject.New("Gestures")
  gestures:AddComponent(typeof(TouchGestures))
  -- The gesture events are the engine's and outlive this game: World.Leave takes these off.
  onSwipe = TouchGestures.SwipeHandler(function(g)
    if stickHeld then return end
    follow:Swipe(g.deltaPosition.x, g.deltaPosition.y)
  end)
  onPinch = TouchGestures.PinchHandler(function(g)
    follow:Pinch(g.deltaPinch)
  end)
  TouchGestures.On_Swipe = TouchGestures.On_Swipe + onSwipe
  TouchGestures.On_Pinch = TouchGestures.On_Pinch + onPinch
  picker = camera.sceneObject:AddComponent(typeof(ClickManager))
  picker:ListenClickGround(ClickManager.ClickGroundDelegate(function(hit)
    if stickHeld then return end
    -- The tap's place on the screen is where the ground point shows: a tap on a control of
    -- the play screen is not a walk.
    local w = E.UIRectUtility.WorldToScreenPoint(camera, hit.point)
    local p = Vector2.New(w.x, w.y)
    for _, r in ipairs(World.controls) do
      -- A window drawn by the UI camera is hit through that camera.
      local canvas = r:GetComponentInParent(typeof(E.Canvas))
      local eye = canvas and canvas.worldCamera
      if r.sceneObject.activeInHierarchy and E.UIRectUtility.RectangleContainsScreenPoint(r, p, eye) then
        return
      end
    end
    World.WalkTo(hit.point.x, hit.point.z)
  end))
  status = "entered"
end

function World.Cast()
  look.Cast()
end

-- Each frame: the hero's look follows its walk; `typing` while keys go to a text field.
function World.Update(dt, typing)
  look.Update(dt, path ~= nil or stickHeld, typing)
end

function World.HeroPosition()
  return hero and hero.transform.position
end

-- The height of the walkable ground at x, z.
function World.GroundAt(x, z)
  return mover:Height(WALKABLE, V.New(x, 0, z))
end

function World.HeroYaw()
  return hero and hero.transform.eulerAngles.y or 0
end

-- Another player, as the relay reports: made on first sight, then walked to each new place.
function World.ShowOther(id, name, x, z)
  if not hero then return end
  local o = others[id]
  if not o then
    local root, m = Body("Player " .. name, 0.22, 0.45, 0.85)
    m:SetPosition(x, 0, z)
    o = {root = root, mover = m}
    others[id] = o
    print("sample: " .. name .. " came into view")
    return
  end
  local p = o.root.transform.position
  if (p.x - x) ^ 2 + (p.z - z) ^ 2 > 0.01 then
    if not o.moved then print("sample: " .. name .. " is on the move") end
    o.moved = true
    o.mover:MoveTo(x, 0, z, WALK_SPEED * 1.2)
  end
end

function World.OtherCount()
  local n = 0
  for _ in pairs(others) do n = n + 1 end
  return n
end

function World.State()
  return status
end

-- The game ends: what the engine keeps past it lets go of this game's functions.
function World.Leave()
  if onSwipe then TouchGestures.On_Swipe = TouchGestures.On_Swipe - onSwipe end
  if onPinch then TouchGestures.On_Pinch = TouchGestures.On_Pinch - onPinch end
  onSwipe, onPinch = nil, nil
end

return World

-- Vector2, Vector3 and Vector4: plain tables with x, y, z, w fields and the usual arithmetic.
local sqrt, acos, min, max = math.sqrt, math.acos, math.min, math.max
local rawget, setmetatable, type = rawget, setmetatable, type

local function class(name)
  local T = {}
  T.__index = T
  T.__name = name
  setmetatable(T, { __call = function(t, ...) return t.New(...) end })
  return T
end

-- Vector3 ---------------------------------------------------------------------------------
Vector3 = class("Vector3")
local V3 = Vector3

function V3.New(x, y, z)
  return setmetatable({ x = x or 0, y = y or 0, z = z or 0 }, V3)
end
local new3 = V3.New

function V3:Set(x, y, z) self.x, self.y, self.z = x or 0, y or 0, z or 0 end
function V3:Get() return self.x, self.y, self.z end
function V3:Clone() return new3(self.x, self.y, self.z) end
function V3:SqrMagnitude() return self.x * self.x + self.y * self.y + self.z * self.z end
function V3:Magnitude() return sqrt(self.x * self.x + self.y * self.y + self.z * self.z) end
function V3:Normalized()
  local m = self:Magnitude()
  if m > 1e-5 then return new3(self.x / m, self.y / m, self.z / m) end
  return new3(0, 0, 0)
end
function V3:Normalize()
  local n = self:Normalized()
  self.x, self.y, self.z = n.x, n.y, n.z
  return self
end
function V3.Dot(a, b) return a.x * b.x + a.y * b.y + a.z * b.z end
function V3.Cross(a, b)
  return new3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x)
end
function V3.Distance(a, b)
  local x, y, z = a.x - b.x, a.y - b.y, a.z - b.z
  return sqrt(x * x + y * y + z * z)
end
function V3.Lerp(a, b, t)
  t = min(max(t, 0), 1)
  return new3(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t)
end
-- Degrees between two directions, 0..180.
function V3.Angle(a, b)
  local d = a:Magnitude() * b:Magnitude()
  if d < 1e-15 then return 0 end
  return acos(min(max(V3.Dot(a, b) / d, -1), 1)) * 57.29577951308232
end
function V3.Scale(a, b) return new3(a.x * b.x, a.y * b.y, a.z * b.z) end
function V3.Max(a, b) return new3(max(a.x, b.x), max(a.y, b.y), max(a.z, b.z)) end
function V3.Min(a, b) return new3(min(a.x, b.x), min(a.y, b.y), min(a.z, b.z)) end
function V3.Project(v, n)
  local sq = n:SqrMagnitude()
  if sq < 1e-15 then return new3(0, 0, 0) end
  return n * (V3.Dot(v, n) / sq)
end

V3.__add = function(a, b) return new3(a.x + b.x, a.y + b.y, a.z + b.z) end
V3.__sub = function(a, b) return new3(a.x - b.x, a.y - b.y, a.z - b.z) end
V3.__mul = function(a, b)
  if type(a) == "number" then return new3(b.x * a, b.y * a, b.z * a) end
  if type(b) == "number" then return new3(a.x * b, a.y * b, a.z * b) end
  return new3(a.x * b.x, a.y * b.y, a.z * b.z)
end
V3.__div = function(a, b) return new3(a.x / b, a.y / b, a.z / b) end
V3.__unm = function(a) return new3(-a.x, -a.y, -a.z) end
V3.__eq = function(a, b)
  local x, y, z = a.x - b.x, a.y - b.y, a.z - b.z
  return x * x + y * y + z * z < 1e-10
end
V3.__tostring = function(a) return string.format("(%.2f, %.2f, %.2f)", a.x, a.y, a.z) end

-- Constants are made afresh on each read, so a script that edits one edits its own copy.
local consts3 = {
  zero = { 0, 0, 0 }, one = { 1, 1, 1 }, up = { 0, 1, 0 }, down = { 0, -1, 0 },
  forward = { 0, 0, 1 }, back = { 0, 0, -1 }, right = { 1, 0, 0 }, left = { -1, 0, 0 },
}
getmetatable(V3).__index = function(_, k)
  local c = consts3[k]
  if c then return new3(c[1], c[2], c[3]) end
end

-- Vector2 ---------------------------------------------------------------------------------
Vector2 = class("Vector2")
local V2 = Vector2
function V2.New(x, y) return setmetatable({ x = x or 0, y = y or 0 }, V2) end
local new2 = V2.New
function V2:Set(x, y) self.x, self.y = x or 0, y or 0 end
function V2:Get() return self.x, self.y end
function V2:Clone() return new2(self.x, self.y) end
function V2:SqrMagnitude() return self.x * self.x + self.y * self.y end
function V2:Magnitude() return sqrt(self.x * self.x + self.y * self.y) end
function V2:Normalized()
  local m = self:Magnitude()
  if m > 1e-5 then return new2(self.x / m, self.y / m) end
  return new2(0, 0)
end
function V2.Dot(a, b) return a.x * b.x + a.y * b.y end
function V2.Distance(a, b) return (a - b):Magnitude() end
function V2.Lerp(a, b, t)
  t = min(max(t, 0), 1)
  return new2(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t)
end
V2.__add = function(a, b) return new2(a.x + b.x, a.y + b.y) end
V2.__sub = function(a, b) return new2(a.x - b.x, a.y - b.y) end
V2.__mul = function(a, b)
  if type(a) == "number" then return new2(b.x * a, b.y * a) end
  if type(b) == "number" then return new2(a.x * b, a.y * b) end
  return new2(a.x * b.x, a.y * b.y)
end
V2.__div = function(a, b) return new2(a.x / b, a.y / b) end
V2.__unm = function(a) return new2(-a.x, -a.y) end
V2.__eq = function(a, b) return (a - b):SqrMagnitude() < 1e-10 end
V2.__tostring = function(a) return string.format("(%.2f, %.2f)", a.x, a.y) end
local consts2 = { zero = { 0, 0 }, one = { 1, 1 }, up = { 0, 1 }, down = { 0, -1 },
                  right = { 1, 0 }, left = { -1, 0 } }
getmetatable(V2).__index = function(_, k)
  local c = consts2[k]
  if c then return new2(c[1], c[2]) end
end

-- Vector4 ---------------------------------------------------------------------------------
Vector4 = class("Vector4")
local V4 = Vector4
function V4.New(x, y, z, w) return setmetatable({ x = x or 0, y = y or 0, z = z or 0, w = w or 0 }, V4) end
local new4 = V4.New
function V4:Get() return self.x, self.y, self.z, self.w end
function V4:SqrMagnitude() return V4.Dot(self, self) end
function V4:Magnitude() return sqrt(V4.Dot(self, self)) end
function V4.Dot(a, b) return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w end
function V4.Lerp(a, b, t)
  t = min(max(t, 0), 1)
  return a + (b - a) * t
end
V4.__add = function(a, b) return new4(a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w) end
V4.__sub = function(a, b) return new4(a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w) end
V4.__mul = function(a, b)
  if type(a) == "number" then a, b = b, a end
  return new4(a.x * b, a.y * b, a.z * b, a.w * b)
end
V4.__div = function(a, b) return new4(a.x / b, a.y / b, a.z / b, a.w / b) end
V4.__unm = function(a) return new4(-a.x, -a.y, -a.z, -a.w) end
V4.__eq = function(a, b) return (a - b):SqrMagnitude() < 1e-10 end
V4.__tostring = function(a) return string.format("(%.2f, %.2f, %.2f, %.2f)", a.x, a.y, a.z, a.w) end
getmetatable(V4).__index = function(_, k)
  if k == "zero" then return new4(0, 0, 0, 0) elseif k == "one" then return new4(1, 1, 1, 1) end
end

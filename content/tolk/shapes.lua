-- Color, Ray, Bounds, RaycastHit and Touch.
local setmetatable, type, min, max = setmetatable, type, math.min, math.max

local function class(name, fields)
  local T = { __name = name }
  T.__index = T
  setmetatable(T, { __call = function(t, ...) return t.New(...) end, __index = fields })
  return T
end

-- Color -----------------------------------------------------------------------------------
local named = {
  red = { 1, 0, 0, 1 }, green = { 0, 1, 0, 1 }, blue = { 0, 0, 1, 1 }, white = { 1, 1, 1, 1 },
  black = { 0, 0, 0, 1 }, yellow = { 1, 0.92156863, 0.015686275, 1 }, cyan = { 0, 1, 1, 1 },
  magenta = { 1, 0, 1, 1 }, gray = { 0.5, 0.5, 0.5, 1 }, clear = { 0, 0, 0, 0 },
}
Color = class("Color", function(_, k)
  local c = named[k]
  if c then return Color.New(c[1], c[2], c[3], c[4]) end
end)
local C = Color
function C.New(r, g, b, a) return setmetatable({ r = r or 0, g = g or 0, b = b or 0, a = a or 1 }, C) end
function C:Get() return self.r, self.g, self.b, self.a end
function C.Lerp(a, b, t)
  t = min(max(t, 0), 1)
  return C.New(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t)
end
C.__add = function(a, b) return C.New(a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a) end
C.__sub = function(a, b) return C.New(a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a) end
C.__mul = function(a, b)
  if type(a) == "number" then a, b = b, a end
  if type(b) == "number" then return C.New(a.r * b, a.g * b, a.b * b, a.a * b) end
  return C.New(a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a)
end
C.__div = function(a, d) return C.New(a.r / d, a.g / d, a.b / d, a.a / d) end
C.__eq = function(a, b)
  local dr, dg, db, da = a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a
  return dr * dr + dg * dg + db * db + da * da < 1e-10
end
C.__tostring = function(c) return string.format("RGBA(%.3f, %.3f, %.3f, %.3f)", c.r, c.g, c.b, c.a) end

-- Ray -------------------------------------------------------------------------------------
Ray = class("Ray")
function Ray.New(origin, direction)
  return setmetatable({ origin = origin:Clone(), direction = direction:Normalized() }, Ray)
end
function Ray.Get(r) return r.origin, r.direction end
function Ray:GetPoint(distance) return self.origin + self.direction * distance end
Ray.__tostring = function(r) return "Origin: " .. tostring(r.origin) .. ", Dir: " .. tostring(r.direction) end

-- Bounds ----------------------------------------------------------------------------------
Bounds = class("Bounds")
function Bounds.New(center, size)
  return setmetatable({ center = center:Clone(), extents = size * 0.5 }, Bounds)
end
function Bounds.Get(b) return b.center, b.extents * 2 end
function Bounds:GetSize() return self.extents * 2 end
function Bounds:GetMin() return self.center - self.extents end
function Bounds:GetMax() return self.center + self.extents end
function Bounds:Contains(p)
  local lo, hi = self:GetMin(), self:GetMax()
  return p.x >= lo.x and p.x <= hi.x and p.y >= lo.y and p.y <= hi.y and p.z >= lo.z and p.z <= hi.z
end
function Bounds:Intersects(o)
  local a0, a1, b0, b1 = self:GetMin(), self:GetMax(), o:GetMin(), o:GetMax()
  return a0.x <= b1.x and a1.x >= b0.x and a0.y <= b1.y and a1.y >= b0.y and a0.z <= b1.z and a1.z >= b0.z
end
function Bounds:Encapsulate(p)
  local lo, hi = Vector3.Min(self:GetMin(), p), Vector3.Max(self:GetMax(), p)
  self.center = (lo + hi) * 0.5
  self.extents = (hi - lo) * 0.5
end
Bounds.__tostring = function(b) return "Center: " .. tostring(b.center) .. ", Extents: " .. tostring(b.extents) end

-- RaycastHit and Touch -------------------------------------------------------------------
RaycastHit = class("RaycastHit")
function RaycastHit.New(point, normal, distance)
  return setmetatable({ point = point, normal = normal, distance = distance or 0 }, RaycastHit)
end

Touch = class("Touch")
function Touch.New(fingerId, position, deltaPosition, phase, tapCount)
  return setmetatable({ fingerId = fingerId or 0, position = position or Vector2.New(),
                        deltaPosition = deltaPosition or Vector2.New(), phase = phase or 0,
                        tapCount = tapCount or 0 }, Touch)
end

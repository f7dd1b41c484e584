-- Quaternion: rotations. Euler angles are degrees applied Z, then X, then Y, read back in
-- [0, 360). Space is left-handed with Y up and +Z forward; a positive pitch looks down.
local sin, cos, asin, atan2, sqrt, acos = math.sin, math.cos, math.asin, math.atan2, math.sqrt, math.acos
local min, max, abs = math.min, math.max, math.abs
local setmetatable, type = setmetatable, type
local rad, deg = math.pi / 180, 180 / math.pi

Quaternion = {}
local Q = Quaternion
Q.__index = Q
Q.__name = "Quaternion"

function Q.New(x, y, z, w)
  return setmetatable({ x = x or 0, y = y or 0, z = z or 0, w = w or 1 }, Q)
end
local new = Q.New
setmetatable(Q, {
  __call = function(_, ...) return new(...) end,
  __index = function(_, k) if k == "identity" then return new(0, 0, 0, 1) end end,
})

function Q:Get() return self.x, self.y, self.z, self.w end
function Q:Clone() return new(self.x, self.y, self.z, self.w) end

local function mul(a, b)
  return new(a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
             a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
             a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x,
             a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z)
end

-- Rotation of `angle` degrees about `axis`.
function Q.AngleAxis(angle, axis)
  local n = axis:Normalized()
  local h = angle * rad * 0.5
  local s = sin(h)
  return new(n.x * s, n.y * s, n.z * s, cos(h))
end

function Q.Euler(x, y, z)
  if type(x) == "table" then x, y, z = x.x, x.y, x.z end
  local hx, hy, hz = x * rad * 0.5, y * rad * 0.5, z * rad * 0.5
  local qx = new(sin(hx), 0, 0, cos(hx))
  local qy = new(0, sin(hy), 0, cos(hy))
  local qz = new(0, 0, sin(hz), cos(hz))
  return mul(mul(qy, qx), qz)
end

local function wrap(a)
  a = a % 360
  if a < 0 then a = a + 360 end
  if a >= 360 - 1e-4 then a = 0 end
  return a
end

-- Euler angles in degrees, each in [0, 360).
function Q:ToEulerAngles()
  local x, y, z, w = self.x, self.y, self.z, self.w
  local sx = 2 * (w * x - y * z)
  local ex, ey, ez
  if abs(sx) < 0.99999 then
    ex = asin(sx)
    ey = atan2(2 * (w * y + x * z), 1 - 2 * (x * x + y * y))
    ez = atan2(2 * (w * z + x * y), 1 - 2 * (x * x + z * z))
  else  -- looking straight up or down: put all yaw into Y
    ex = sx > 0 and math.pi / 2 or -math.pi / 2
    ey = atan2(-2 * (x * z - w * y), 1 - 2 * (y * y + z * z))
    ez = 0
  end
  return Vector3.New(wrap(ex * deg), wrap(ey * deg), wrap(ez * deg))
end

function Q.Dot(a, b) return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w end

function Q.Inverse(q)
  local n = Q.Dot(q, q)
  if n < 1e-15 then return new(0, 0, 0, 1) end
  return new(-q.x / n, -q.y / n, -q.z / n, q.w / n)
end

function Q:Normalized()
  local n = sqrt(Q.Dot(self, self))
  if n < 1e-15 then return new(0, 0, 0, 1) end
  return new(self.x / n, self.y / n, self.z / n, self.w / n)
end

-- Degrees between two rotations, 0..180.
function Q.Angle(a, b)
  local d = min(abs(Q.Dot(a, b)), 1)
  return acos(d) * 2 * deg
end

function Q.Slerp(a, b, t)
  t = min(max(t, 0), 1)
  local d = Q.Dot(a, b)
  local bx, by, bz, bw = b.x, b.y, b.z, b.w
  if d < 0 then d, bx, by, bz, bw = -d, -bx, -by, -bz, -bw end
  local ka, kb
  if d > 0.9995 then
    ka, kb = 1 - t, t
  else
    local th = acos(d)
    local s = sin(th)
    ka, kb = sin((1 - t) * th) / s, sin(t * th) / s
  end
  return new(a.x * ka + bx * kb, a.y * ka + by * kb, a.z * ka + bz * kb, a.w * ka + bw * kb):Normalized()
end

-- The rotation that turns +Z to `forward` with Y as near `up` as possible.
function Q.LookRotation(forward, up)
  up = up or Vector3.New(0, 1, 0)
  local f = forward:Normalized()
  if f:SqrMagnitude() < 1e-10 then return new(0, 0, 0, 1) end
  local r = Vector3.Cross(up, f):Normalized()
  if r:SqrMagnitude() < 1e-10 then r = Vector3.New(1, 0, 0) end
  local u = Vector3.Cross(f, r)
  -- Columns r, u, f form the rotation matrix.
  local m00, m11, m22 = r.x, u.y, f.z
  local tr = m00 + m11 + m22
  local x, y, z, w
  if tr > 0 then
    local s = sqrt(tr + 1) * 2
    w = 0.25 * s
    x = (u.z - f.y) / s
    y = (f.x - r.z) / s
    z = (r.y - u.x) / s
  elseif m00 > m11 and m00 > m22 then
    local s = sqrt(1 + m00 - m11 - m22) * 2
    w = (u.z - f.y) / s
    x = 0.25 * s
    y = (u.x + r.y) / s
    z = (f.x + r.z) / s
  elseif m11 > m22 then
    local s = sqrt(1 + m11 - m00 - m22) * 2
    w = (f.x - r.z) / s
    x = (u.x + r.y) / s
    y = 0.25 * s
    z = (f.y + u.z) / s
  else
    local s = sqrt(1 + m22 - m00 - m11) * 2
    w = (r.y - u.x) / s
    x = (f.x + r.z) / s
    y = (f.y + u.z) / s
    z = 0.25 * s
  end
  return new(x, y, z, w):Normalized()
end

-- q * q composes (right operand first); q * v rotates a vector.
Q.__mul = function(a, b)
  if getmetatable(b) == Q then return mul(a, b) end
  local x, y, z, w = a.x, a.y, a.z, a.w
  local vx, vy, vz = b.x, b.y, b.z
  local tx = 2 * (y * vz - z * vy)
  local ty = 2 * (z * vx - x * vz)
  local tz = 2 * (x * vy - y * vx)
  return Vector3.New(vx + w * tx + (y * tz - z * ty),
                     vy + w * ty + (z * tx - x * tz),
                     vz + w * tz + (x * ty - y * tx))
end
Q.__eq = function(a, b) return abs(Q.Dot(a, b)) > 1 - 1e-6 end
Q.__tostring = function(q) return string.format("(%.3f, %.3f, %.3f, %.3f)", q.x, q.y, q.z, q.w) end

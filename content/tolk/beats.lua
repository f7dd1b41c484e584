-- The three beats and the routines they resume.
local setmetatable, select, unpack = setmetatable, select, unpack
local cocreate, coresume, costatus, yield = coroutine.create, coroutine.resume, coroutine.status, coroutine.yield
local traceback = debug.traceback

-- A beat is an immutable handler list replaced on every edit, so a run walks the list it
-- started with whatever its handlers add or remove.
local Beat = {}
Beat.__index = Beat

local function newBeat(name) return setmetatable({ name = name, list = {} }, Beat) end

function Beat:Add(fn, self_)
  local list, n = {}, #self.list
  for i = 1, n do list[i] = self.list[i] end
  list[n + 1] = { fn = fn, self = self_ }
  self.list = list
end

-- Removes the last handler added with the same function and self.
function Beat:Remove(fn, self_)
  local old = self.list
  for i = #old, 1, -1 do
    local h = old[i]
    if h.fn == fn and h.self == self_ then
      local list = {}
      for j = 1, #old do if j ~= i then list[#list + 1] = old[j] end end
      self.list = list
      return
    end
  end
end

function Beat:Count() return #self.list end

function Beat:Run(...)
  local list = self.list
  for i = 1, #list do
    local h = list[i]
    if h.self ~= nil then h.fn(h.self, ...) else h.fn(...) end
  end
end

UpdateBeat = newBeat("UpdateBeat")
LateUpdateBeat = newBeat("LateUpdateBeat")
FixedUpdateBeat = newBeat("FixedUpdateBeat")

-- Routines -------------------------------------------------------------------------------
local waiting = {}  -- routine -> { kind = "frame" | "time" | "fixed" | "late", at = seconds }
local clock = 0     -- scaled seconds since start

local function resume(co, ...)
  local ok, err = coresume(co, ...)
  if not ok then
    waiting[co] = nil
    error(traceback(co, tostring(err)), 0)
  end
  if costatus(co) == "dead" then waiting[co] = nil end
end

function StartRoutine(fn, ...)
  local co = cocreate(fn)
  waiting[co] = { kind = "running" }
  resume(co, ...)
  return co
end

local function wait(kind, at)
  local co = coroutine.running()
  if not co or not waiting[co] then error("this function can only be called inside a routine", 2) end
  waiting[co] = { kind = kind, at = at }
  return yield()
end

function WaitSeconds(s) return wait("time", clock + (s or 0)) end
function WaitFixedStep() return wait("fixed") end
function WaitFrameEnd() return wait("late") end
function YieldValue(v)
  local co = coroutine.running()
  if not co or not waiting[co] then error("this function can only be called inside a routine", 2) end
  waiting[co] = { kind = "frame" }
  return yield(v)
end
function StopRoutine(co) if co then waiting[co] = nil end end

-- Resumes every routine that waits for `kind` and is due; ones started during the pass wait
-- for the next.
local function resumeDue(kind)
  local due = {}
  for co, w in pairs(waiting) do
    if w.kind == kind and (kind ~= "time" or w.at <= clock) then due[#due + 1] = co end
  end
  for i = 1, #due do
    local co = due[i]
    local w = waiting[co]
    if w and (w.kind == kind) then
      w.kind = "running"
      resume(co)
    end
  end
end

tolk = tolk or {}

function tolk.Update(dt, unscaledDt)
  clock = clock + dt
  UpdateBeat:Run(dt, unscaledDt)
  resumeDue("frame")
  resumeDue("time")
end

function tolk.LateUpdate()
  LateUpdateBeat:Run()
  resumeDue("late")
end

function tolk.FixedUpdate(fixedDt)
  FixedUpdateBeat:Run(fixedDt)
  resumeDue("fixed")
end

-- Forgets every routine: what the host calls when the owner of the routines goes away.
function tolk.StopAllRoutines()
  for co in pairs(waiting) do waiting[co] = nil end
end

-- The number of routines that still wait (for tests and leak checks).
function tolk.RoutineCount()
  local n = 0
  for _ in pairs(waiting) do n = n + 1 end
  return n
end

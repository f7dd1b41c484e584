-- Routines and beats as a game script uses them, over real frames.
tests = {}
local frames = 0
UpdateBeat:Add(function() frames = frames + 1 end)

function tests.yield_waits_one_frame_each()
  local start = frames
  YieldValue()
  YieldValue()
  assert(frames == start + 2, "frames: " .. frames - start)
end

function tests.wait_seconds_counts_scaled_time()
  local start = frames
  WaitSeconds(0.5)
  -- 60 frames a second: due on the 30th frame (within rounding)
  assert(frames - start >= 29 and frames - start <= 31, "frames: " .. frames - start)
end

function tests.fixed_step_then_frame_end()
  local order = {}
  FixedUpdateBeat:Add(function() order[#order + 1] = "fixed" end)
  WaitFixedStep()
  order[#order + 1] = "after fixed"
  WaitFrameEnd()
  order[#order + 1] = "after late"
  assert(order[1] == "fixed" and order[#order] == "after late", table.concat(order, ","))
end

function tests.stopped_routine_never_resumes()
  local reached = false
  local r = StartRoutine(function() YieldValue() reached = true end)
  StopRoutine(r)
  YieldValue()
  YieldValue()
  assert(not reached)
end

function tests.values_survive_frames()
  local v = Vector3.New(1, 0, 0)
  local q = Quaternion.Euler(0, 90, 0)
  YieldValue()
  local r = q * v
  assert(r == Vector3.New(0, 0, -1), tostring(r))
end

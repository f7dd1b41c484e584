-- The test harness: test("name", fn) runs fn as a coroutine, one step a frame.
__tests_results = {}
local running = {}

function test(name, fn)
  running[#running + 1] = {name = name, co = coroutine.create(fn), wait = 0}
end

-- Waits n frames (1 when n is nil).
function frames(n)
  for _ = 1, (n or 1) do coroutine.yield() end
end

-- Waits until cond() holds; fails after `limit` frames (600 when nil).
function wait_until(cond, limit)
  for _ = 1, (limit or 600) do
    if cond() then return end
    coroutine.yield()
  end
  error("condition not reached", 2)
end

function __tests_step()
  local still = {}
  for _, t in ipairs(running) do
    local ok, err = coroutine.resume(t.co)
    if not ok then
      __tests_results[#__tests_results + 1] = {name = t.name, failure = tostring(err) .. "\n" .. debug.traceback(t.co)}
    elseif coroutine.status(t.co) == "dead" then
      __tests_results[#__tests_results + 1] = {name = t.name}
    else
      still[#still + 1] = t
    end
  end
  running = still
  return #running > 0
end

-- The tests still running when the runner stops stepping fail, by name.
function __tests_stop(frames)
  for _, t in ipairs(running) do
    __tests_results[#__tests_results + 1] = {name = t.name, failure = "still running after " .. frames .. " frames"}
  end
  running = {}
end

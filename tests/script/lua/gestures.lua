-- The gesture events from a script: only the swipe and pinch handlers can be made.
test("swipe and pinch handlers can be added and removed; simple taps cannot be heard", function()
  local swipe = TouchGestures.SwipeHandler(function() end)
  TouchGestures.On_Swipe = TouchGestures.On_Swipe + swipe
  TouchGestures.On_Swipe = TouchGestures.On_Swipe - swipe
  local pinch = KestoGestures.TouchGestures.PinchHandler(function() end)
  TouchGestures.On_Pinch = TouchGestures.On_Pinch + pinch
  TouchGestures.On_Pinch = TouchGestures.On_Pinch - pinch
  -- The refusal names the handler type as scripts know it.
  for ctor, name in pairs({[TouchGestures.SimpleTapHandler] = "SimpleTapHandler",
                           [KestoGestures.TouchGestures.DoubleTapHandler] = "DoubleTapHandler"}) do
    local ok, err = pcall(ctor, function() end)
    local want = "Delegate KestoGestures.TouchGestures." .. name .. " not register"
    assert(not ok and tostring(err):find(want, 1, true), tostring(err))
  end
  assert(not pcall(function() TouchGestures.On_SimpleTap = TouchGestures.On_SimpleTap + swipe end))
  -- A function that already backs a live handler of the same shape is taken as it is.
  local heard = function() end
  local kept = TouchGestures.SwipeHandler(heard)
  assert(pcall(TouchGestures.SimpleTapHandler, heard) and kept)
  assert(TouchGestures.SwipeDirection.Left ~= nil and TouchGestures.SwipeDirection.UpLeft == nil)
end)

test("gesture records are plain values scripts can make and clone", function()
  local g = Gesture.New()
  g.swipeVector = Vector2.New(3, 4)
  g.deltaPinch = 2
  g.fingerIndex = 1
  local c = g:Clone()
  assert(c.swipeVector.x == 3 and c.deltaPinch == 2 and c.fingerIndex == 1)
  local f = KestoGestures.Finger.New()
  assert(f.fingerIndex == -1)
end)

-- The skeletal runtime's tables from a script.
local K = KestoSkeletal

test("track entries take settings and handlers; a state needs its data", function()
  local e = K.TrackEntry.New()
  e.Loop = true
  e.Delay = 0.5
  assert(e.Loop and e.Delay == 0.5 and e.Animation == "" and e.Next == nil)
  local f = K.AnimationState.TrackEntryDelegate(function() end)
  e.Start = e.Start + f
  e.Start = e.Start - f
  e.Event = e.Event + K.AnimationState.TrackEntryEventDelegate(function() end)
  e:Reset()
  assert(not e.Loop)
  assert(not pcall(K.AnimationState.New, nil))
  assert(not pcall(function() e.Start = function() end end))
end)

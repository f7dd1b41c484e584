-- The skeletal runtime's tables from a script.
local K = KestoSkeletal

test("track entries take settings and handlers; a state needs its data", function()
  local e = K.TrackEntry.New()
  e.Loop = true
  e.Delay = 0.5
  assert(e.Loop and e.Delay == 0.5 and e.Animation == nil and e.Next == nil)
  local f = K.AnimationState.TrackEntryDelegate(function() end)
  e.Start = e.Start + f
  e.Start = e.Start - f
  e.Event = e.Event + K.AnimationState.TrackEntryEventDelegate(function() end)
  e:Reset()
  assert(not e.Loop)
  assert(not pcall(K.AnimationState.New, nil))
  assert(not pcall(function() e.Start = function() end end))
end)

test("a skeleton graphic from a script: settings, its state and the bone-update constructor", function()
  local o = KestoEngine.SceneObject.New("skeleton")
  o:AddComponent(typeof(KestoEngine.UIRect))
  local g = o:AddComponent(typeof(K.Engine.SkeletonGraphic))
  assert(not g.IsValid and g.AnimationState == nil, "no skeleton file: nothing to pose")
  g.timeScale = 2
  g.freeze = true
  assert(g.timeScale == 2 and g.freeze and not g.unscaledTime)
  g:Initialize(true)
  g:Update()
  g:Update(0.5)
  g:LateUpdate()
  g:Clear()
  assert(not pcall(g.Update, g, "x"))
  local heard = K.Engine.UpdateBonesDelegate(function() end)
  assert(heard ~= nil)
  destroy_now(o)
end)

test("a track entry's animation is the animation object, which sets a track of its own skeleton", function()
  local state = make_skeleton_state()
  local a = state:SetAnimation(0, "wave", true).Animation
  assert(a ~= nil and type(a) ~= "string")
  local e = state:SetAnimation(1, a, false)
  assert(e.Animation == a, "the same animation object")
  assert(e:ToString() == "wave" and state:GetCurrent(1) == e, e:ToString())
  local other = make_skeleton_state()
  local ok, err = pcall(other.SetAnimation, other, 0, a, true)
  assert(not ok and err:find("not of this skeleton"), tostring(err))
  assert(not pcall(state.SetAnimation, state, 0, nil, true))
end)

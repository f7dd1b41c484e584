-- Device facts read from the system, and quality levels switched by index.
test("system information reads the device", function()
  local S = KestoEngine.SystemInfo
  assert(S.processorCount >= 1)
  assert(S.systemMemorySize > 0)
  assert(type(S.operatingSystem) == "string" and #S.operatingSystem > 0)
  assert(S.batteryLevel == -1 or (S.batteryLevel >= 0 and S.batteryLevel <= 1))
  assert(type(S.deviceName) == "string" and type(S.deviceModel) == "string")
  assert(not pcall(function() S.processorCount = 3 end), "the facts are read-only")
end)

test("quality settings switch levels by index and name them", function()
  local Q = KestoEngine.QualitySettings
  local names = Q.names
  assert(names.Length >= 1, "at least one level")
  local was = Q.GetQualityLevel()
  Q.SetQualityLevel(names.Length - 1, true)
  assert(Q.GetQualityLevel() == names.Length - 1)
  Q.SetQualityLevel(was)
  assert(Q.GetQualityLevel() == was)
end)

test("the skin weights enumeration registers on its first require", function()
  local mt = require("KestoEngine.SkinWeights")
  assert(mt ~= nil)
  local W = KestoEngine.SkinWeights
  assert(W.IntToEnum(4) == W.IntToEnum(4))
  assert(rawget(W, "FourBones") == nil, "no value is exported")
end)

test("tracked references compare by identity; an animation state is one", function()
  local T = KestoEngine.TrackedReference
  local state = require("KestoEngine.ClipState") and KestoEngine.ClipState.New()
  local other = KestoEngine.ClipState.New()
  assert(T.Equals(state, state) and not T.Equals(state, other))
  assert(state == state and state ~= other)
  assert(state:GetHashCode() ~= other:GetHashCode())
  assert(T.Equals(nil, nil))
end)

-- Scene loads and unloads with the load parameters and unload options; in a file of its own,
-- as its loads replace the test scene.
local M = KestoEngine.SceneManagement.SceneManager
local Mode = KestoEngine.SceneManagement.LoadSceneMode

local function alive(o) return (pcall(function() return o.name end)) end

test("load parameters pick the load mode, and an unload takes its options", function()
  local kept = KestoEngine.SceneObject.New("kept")
  local op = M.LoadSceneAsync("script-test", {loadSceneMode = Mode.Additive, localPhysicsMode = 2})
  wait_until(function() return op.isDone end)
  assert(alive(kept), "an additive load keeps the loaded scenes")

  op = M.UnloadSceneAsync(kept.scene, 1)
  wait_until(function() return op.isDone end)
  frames(1)
  assert(not alive(kept), "the unloaded scene's objects are gone")

  local replaced = KestoEngine.SceneObject.New("replaced")
  assert(alive(replaced))
  M.LoadScene("script-test", {loadSceneMode = Mode.Single})
  frames(2)
  assert(not alive(replaced), "a single load replaces the loaded scenes")
  M.LoadScene("script-test", {})  -- single by default
  frames(1)

  for _, bad in ipairs({
    {M.LoadScene, {"script-test", {loadSceneMode = 5}}, "0 (single) or 1 (additive)"},
    {M.LoadSceneAsync, {"script-test", {localPhysicsMode = 3}}, "localPhysicsMode"},
    {M.LoadScene, {"script-test", {mode = 1}}, "no field 'mode'"},
    {M.UnloadSceneAsync, {"script-test", 2}, "unload options"},
    {M.UnloadSceneAsync, {"nope", 1}, "not a loaded scene"},
  }) do
    local ok, err = pcall(bad[1], unpack(bad[2]))
    assert(not ok and err:find(bad[3], 1, true), bad[3] .. ": " .. tostring(err))
  end
end)

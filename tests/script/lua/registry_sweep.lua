-- Calls every function and touches every variable of the live registry with values of every
-- kind, in every position: nothing may crash the host; errors are fine.
local cjson = require "cjson"

-- Members whose job is to quit, restart, touch files, open a URL or reach the network.
local skip = {
  LoadFromFile = true, LoadFromFileAsync = true, GetMD5FromFile = true, Restart = true,
  RequestGet = true, RequestPost = true, Download = true, Upload = true, Step = true,
  DownloadAssetBundle = true, DeleteDirectory = true, TryWriteWebRequestData = true,
}

local function resolve(path)
  local t = _G
  for part in path:gmatch("[^%.]+") do
    t = type(t) == "table" and rawget(t, part) or (type(t) == "table" and t[part] or nil)
    if t == nil then return nil end
  end
  return t
end

local function pool()
  local gone = KestoEngine.SceneObject.New("gone")
  gone:SetActive(false)
  local alive = KestoEngine.SceneObject.New("alive")
  local list = tolk and tolk.List and tolk.List.New and pcall(tolk.List.New) and tolk.List.New() or {}
  local values = {
    false, true, 0, -1, 2.7, 1e300, 0 / 0, math.huge, -math.huge, "", "x", "3", {},
    function() end, coroutine.create(function() end), Vector3.New(1, 2, 3),
    Quaternion.New(0, 0, 0, 1), alive, alive.transform, gone, KestoEngine.Space.World,
    System.Action(function() end), System.Action_int(function() end),
    KestoEngine.SceneManagement.LoadSceneMode.Additive, typeof and typeof(KestoEngine.Transform) or 0,
    Corvath.SignalDelegate(function() end, {}), io and io.stdout or 0, list,
    setmetatable({}, {__index = function() error("x") end}),
  }
  return values, gone
end

test("every member survives every kind of argument", function()
  local tables = cjson.decode(API_JSON)
  local values, gone = pool()
  -- A destroyed object too: it must read as gone, never crash.
  local dead = KestoEngine.SceneObject.New("dead")
  local deadTransform = dead.transform
  destroy_now(dead)
  values[#values + 1] = dead
  values[#values + 1] = deadTransform
  local n = #values
  local calls = 0
  local function try(f, ...)
    calls = calls + 1
    pcall(f, ...)
  end
  for _, t in ipairs(tables) do
    local tbl = resolve(t.path)
    if type(tbl) == "table" then
      for _, name in ipairs(t.functions) do
        local f = not skip[name] and rawget(tbl, name) or nil
        if type(f) ~= "function" then f = not skip[name] and tbl[name] or nil end
        if type(f) == "function" then
          try(f)
          for i = 1, n do
            try(f, values[i])
            try(f, values[i], nil)
            for j = 1, n do
              try(f, values[i], values[j])
              try(f, values[i], values[j], values[(i * 7 + j) % n + 1])
              try(f, values[j], values[i], values[(i + j) % n + 1], values[(i * j) % n + 1])
            end
          end
        end
      end
      for name, _ in pairs(t.variables) do
        for i = 1, n do
          local v = values[i]
          try(function() return v[name] end)
          try(function() return tbl[name] end)
          for j = 1, n do try(function() v[name] = values[j] end) end
          try(function() tbl[name] = values[i] end)
        end
      end
    end
  end
  -- Every module callback constructor, with anything as its function and its self.
  for _, t in ipairs(tables) do
    if t.kind == "constructor" then
      local f = resolve(t.path)
      assert(type(f) == "function", t.path .. " is not a function")
      try(f)
      for i = 1, n do
        try(f, values[i])
        for j = 1, n do try(f, values[i], values[j]) end
      end
    end
  end
  -- Every metamethod of every runtime metatable, reached directly with anything in any place.
  local seen = {}
  local function sweepMeta(mt)
    if type(mt) ~= "table" or seen[mt] then return end
    seen[mt] = true
    for _, f in pairs(mt) do
      if type(f) == "function" then
        try(f)
        for i = 1, n do
          try(f, values[i])
          for j = 1, n do
            try(f, values[i], values[j])
            try(f, values[i], values[j], values[(i + j) % n + 1])
          end
        end
      end
    end
  end
  for i = 1, n do sweepMeta(debug.getmetatable(values[i])) end
  for _, t in ipairs(tables) do
    local tbl = resolve(t.path)
    if tbl ~= nil then sweepMeta(debug.getmetatable(tbl)) end
  end
  -- The runtime's own tables, which the reference does not list.
  local runtime = {HostObject, KestoEngine.Object, Delegate, EventObject}
  for _, v in pairs(tolk or {}) do
    if type(v) == "table" then runtime[#runtime + 1] = v end
  end
  for _, tbl in pairs(runtime) do
    if type(tbl) == "table" then
      sweepMeta(debug.getmetatable(tbl))
      for _, f in pairs(tbl) do
        if type(f) == "function" and f ~= tolk.StopAllRoutines then
          for i = 1, n do
            try(f, values[i])
            for j = 1, n do try(f, values[i], values[j]) end
          end
        end
      end
    end
  end
  -- Five values, for the longest shapes.
  for _, t in ipairs(tables) do
    local tbl = resolve(t.path)
    if type(tbl) == "table" then
      for _, name in ipairs(t.functions) do
        local f = not skip[name] and tbl[name] or nil
        if type(f) == "function" then
          for i = 1, n do
            try(f, values[i], values[(i + 1) % n + 1], values[(i + 2) % n + 1],
                values[(i + 3) % n + 1], values[(i * 5) % n + 1])
            try(f, values[i], 1, 2, 3, values[(i * 3) % n + 1])
          end
        end
      end
    end
  end
  frames(2)  -- the tasks some calls left behind run too
  assert(calls > 10000, "the sweep reached too little: " .. calls)
end)

-- Calls every function and touches every variable of the live registry with values of every
-- kind, in every position: nothing may crash the host; errors are fine.
local cjson = require "cjson"
local hostObjects = require "lib.host_objects"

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

-- The reference's tables that resolve to a table, each with that table.
local function eachTable(tables, fn)
  for _, t in ipairs(tables) do
    local tbl = resolve(t.path)
    if type(tbl) == "table" then fn(t, tbl) end
  end
end

-- The functions a table holds under the names its reference entry lists, but those in `skip`.
local function eachFunction(t, tbl, skip, fn)
  for _, name in ipairs(t.functions) do
    local f = not skip[name] and rawget(tbl, name) or nil
    if type(f) ~= "function" then f = not skip[name] and tbl[name] or nil end
    if type(f) == "function" then fn(f) end
  end
end

-- Texts that only a C++ library writes: none may reach a script as an error.
local libraryWords = {"std::", "vector::", "basic_string", "_M_", "bad_alloc", "stoi", "stod",
                      "json.exception", "bad_function_call", "bad_weak_ptr", "out_of_range"}
local leaked = {}
local function libraryText(err)
  local text = tostring(err)
  for _, w in ipairs(libraryWords) do
    if text:find(w, 1, true) then return text end
  end
end
local function note(label, ok, err)
  local text = not ok and libraryText(err)
  if text and #leaked < 20 then leaked[#leaked + 1] = label .. ": " .. text end
end
local function noLibraryText()
  assert(#leaked == 0, "C++ library text reached scripts:\n" .. table.concat(leaked, "\n"))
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
    note("a call", pcall(f, ...))
  end
  eachTable(tables, function(t, tbl)
    eachFunction(t, tbl, skip, function(f)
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
    end)
    for name, _ in pairs(t.variables) do
      for i = 1, n do
        local v = values[i]
        try(function() return v[name] end)
        try(function() return tbl[name] end)
        for j = 1, n do try(function() v[name] = values[j] end) end
        try(function() tbl[name] = values[i] end)
      end
    end
  end)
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
  eachTable(tables, function(t, tbl)
    eachFunction(t, tbl, skip, function(f)
      for i = 1, n do
        try(f, values[i], values[(i + 1) % n + 1], values[(i + 2) % n + 1],
            values[(i + 3) % n + 1], values[(i * 5) % n + 1])
        try(f, values[i], 1, 2, 3, values[(i * 3) % n + 1])
      end
    end)
  end)
  frames(2)  -- the tasks some calls left behind run too
  assert(calls > 10000, "the sweep reached too little: " .. calls)
  noLibraryText()
end)

-- ---- live objects of every class, and what their members make ---------------------------------

local boundaries = {-2 ^ 31 - 1, 2 ^ 31, 2 ^ 53, 1e308, -1e308, 0 / 0, math.huge, -math.huge}

local function tableOf(path) return resolve(path) end

-- Every table's own and inherited functions and writable variables.
local function members(tables)
  local byPath = {}
  for _, t in ipairs(tables) do byPath[t.path] = t end
  local out = {}
  for _, t in ipairs(tables) do
    local fns, vars, reads, seen = {}, {}, {}, {}
    local at = t
    while at and not seen[at.path] do
      seen[at.path] = true
      for _, name in ipairs(at.functions or {}) do
        if not skip[name] and name ~= "New" and name:sub(1, 2) ~= "__" then fns[#fns + 1] = name end
      end
      for name, access in pairs(at.variables or {}) do
        if access:find("w") then vars[#vars + 1] = name end
        if access:find("r") then reads[#reads + 1] = name end
      end
      at = at.base ~= "" and byPath[at.base] or nil
    end
    out[t.path] = {functions = fns, variables = vars, reads = reads}
  end
  return out
end

-- Objects of every class a script can make: by "New" with nothing or ones, as a component on a
-- live object, and whatever members called with plausible values give back (tweens, handles).
local function liveObjects(tables, all)
  local objects = {}  -- {object, path}
  local seen = {}
  local function keep(o)
    if type(o) ~= "userdata" or seen[o] then return end
    local mt = getmetatable(o)
    if not mt then return end
    seen[o] = true
    objects[#objects + 1] = o
  end
  local holders = {}
  for _, t in ipairs(tables) do
    local tbl = tableOf(t.path)
    if t.kind == "class" and type(tbl) == "table" then
      local new = rawget(tbl, "New")
      if type(new) == "function" then
        for _, args in ipairs({{}, {1}, {1, 1}, {1, 1, 1}, {1, 1, 1, 1}}) do
          local ok, o = pcall(new, unpack(args))
          if ok then keep(o) end
        end
      end
      if typeof then
        local holder = KestoEngine.SceneObject.New("holder " .. t.path)
        holders[#holders + 1] = holder
        local ok, c = pcall(function() return holder:AddComponent(typeof(tbl)) end)
        if ok then keep(c) end
      end
    end
  end
  local alive = KestoEngine.SceneObject.New("producer")
  keep(alive)
  keep(alive.transform)
  local v = Vector3.New(1, 2, 3)
  local plausible = {v, 1, function() return 1 end}
  local function shapes(f, self)
    local args = {}
    local function go(depth, max)
      if depth > max then
        local ok, r = pcall(f, self, unpack(args, 1, max))
        if ok then keep(r) end
        return
      end
      for _, p in ipairs(plausible) do
        args[depth] = p
        go(depth + 1, max)
      end
    end
    for max = 0, 4 do go(1, max) end
  end
  local made = #objects
  for i = 1, made do
    local o = objects[i]
    local path = tostring(o)
    for _, t in ipairs(tables) do
      local tbl = tableOf(t.path)
      if type(tbl) == "table" and getmetatable(o) == tbl then
        for _, name in ipairs(all[t.path].functions) do
          local f = tbl[name]
          if type(f) == "function" then shapes(f, o) end
        end
      end
    end
  end
  return objects, holders
end

local function tableFor(tables, o)
  local mt = getmetatable(o)
  for _, t in ipairs(tables) do
    if resolve(t.path) == mt then return t end
  end
end

-- A unit over live objects of every class, given the reference, its members and the objects;
-- the objects go once it is done, a frame runs, and no C++ library's text may have reached a
-- script meanwhile.
local function overLiveObjects(unit)
  return function()
    local tables = cjson.decode(API_JSON)
    local all = members(tables)
    local objects, holders = liveObjects(tables, all)
    unit(tables, all, objects)
    for _, h in ipairs(holders) do pcall(destroy_now, h) end
    frames(1)
    noLibraryText()
  end
end

-- What faults show only once the frames after a call have run (a tween's next step, a
-- destroyed host), so each unit ends with frames.
test("boundary integers, huge counts, NaN and infinities in every numeric position",
     overLiveObjects(function(tables, all, objects)
  local calls = 0
  local v = Vector3.New(1, 2, 3)
  -- The values around the one changed: all ones, or a vector first (a tween's end, a position).
  -- Or nil after three numbers (callbacks and out-parameters take it).
  local fillers = {{1, 1, 1, 1, 1, 1, 1, 1}, {v, 1, 1, 1, 1, 1, 1, 1}, {1, 1, 1}}
  local function call(f, self, args, n)
    calls = calls + 1
    if self ~= nil then return pcall(f, self, unpack(args, 1, n)) end
    return pcall(f, unpack(args, 1, n))
  end
  -- A count of arguments the member takes: the call is not refused for its shape.
  local function takes(f, self, args, n)
    local ok, err = call(f, self, args, n)
    err = tostring(err)
    return ok or not (err:find("no overload for method takes", 1, true) or
                      err:find("invalid arguments to", 1, true))
  end
  -- What a boundary call made is read back whole: sums of its fields overflow there.
  local function readBack(made, path)
    if type(made) ~= "userdata" or not all[path] then return end
    for _, name in ipairs(all[path].reads) do
      note("a boundary read", pcall(function() return made[name] end))
    end
  end
  local function sweep(f, self, path)
    for n = 1, 8 do
      for _, filler in ipairs(fillers) do
        if takes(f, self, filler, n) then
          for at = 1, n do
            for _, b in ipairs(boundaries) do
              local args = {unpack(filler, 1, n)}
              args[at] = b
              local ok, made = call(f, self, args, n)
              note("a boundary call", ok, made)
              if ok and path then readBack(made, path) end
            end
          end
        end
      end
    end
  end
  eachTable(tables, function(t, tbl)
    local selves = {}
    for _, o in ipairs(objects) do
      if getmetatable(o) == tbl then selves[#selves + 1] = o end
    end
    for _, name in ipairs(all[t.path].functions) do
      local f = tbl[name]
      if type(f) == "function" then
        sweep(f)
        for _, o in ipairs(selves) do sweep(f, o) end
      end
    end
    local new = rawget(tbl, "New")
    if t.kind == "class" and type(new) == "function" then sweep(new, nil, t.path) end
    for _, name in ipairs(all[t.path].variables) do
      for _, b in ipairs(boundaries) do
        note("a boundary value", pcall(function() tbl[name] = b end))
        for _, o in ipairs(selves) do note("a boundary value", pcall(function() o[name] = b end)) end
      end
    end
    frames(1)
  end)
  KestoEngine.Time.timeScale = 1
  frames(2)
  assert(calls > 50000, "the sweep reached too little: " .. calls)
end))

test("every writable callback and handler replaced on a live object, then frames",
     overLiveObjects(function(tables, all, objects)
  local replaced = 0
  for _, replacement in ipairs({false, function() end}) do
    for _, o in ipairs(objects) do
      local t = tableFor(tables, o)
      if t then
        for _, name in ipairs(all[t.path].variables) do
          local ok, current = pcall(function() return o[name] end)
          -- Handlers and callbacks: what reads as a function or a callback object, or nothing.
          if ok and (current == nil or type(current) == "function" or type(current) == "userdata") then
            replaced = replaced + 1
            note("a replaced handler", pcall(function() o[name] = replacement or nil end))
          end
        end
      end
    end
    collectgarbage("collect")
    frames(3)
  end
  assert(replaced > 100, "the sweep replaced too little: " .. replaced)
end))

-- Handlers a member sets or adds: each is given a function that, when it runs, sets the handler
-- again through the same member (leaving the last reference to itself to the collector), then
-- frames run so that whatever calls it next does.
local function handlerSetter(name)
  return name:find("Callback") or name:find("Listener") or name:find("^Listen") or
         name:find("Handler") or name:find("^Set.*Action") or name:find("^On[A-Z]")
end
test("every handler set through a member, replaced from inside itself, then frames",
     overLiveObjects(function(tables, all, objects)
  local set = 0
  for _, o in ipairs(objects) do
    local t = tableFor(tables, o)
    for _, name in ipairs(t and all[t.path].functions or {}) do
      local f = handlerSetter(name) and o[name]
      if type(f) == "function" then
        local function again(...)
          pcall(f, o, function() end)
          pcall(f, o, "x", function() end)
          collectgarbage("collect")
        end
        -- The handler alone, or after a name (events and listeners keyed by one).
        for _, args in ipairs({{again}, {"x", again}, {again, again}}) do
          set = set + 1
          note("a handler set by " .. name, pcall(f, o, unpack(args)))
        end
      end
    end
  end
  collectgarbage("collect")
  frames(3)
  assert(set > 30, "the sweep set too few handlers: " .. set)
end))

test("every host object a script can reach, destroyed, and its table used after", function()
  local tables = cjson.decode(API_JSON)
  local all = members(tables)
  local O = KestoEngine.Object
  local reached = 0
  hostObjects.each(tables, function(o, tbl, t)
    reached = reached + 1
    -- Refused or done, either is fine; then the frames and the members must still hold.
    note("a host object", pcall(O.DestroyImmediate, o))
    note("a host object", pcall(O.Destroy, o))
    frames(2)
    for _, fn in ipairs(all[t.path].functions) do
      local f = tbl[fn]
      if type(f) == "function" then
        note("after its host object", pcall(f))
        note("after its host object", pcall(f, o))
      end
    end
    frames(1)
  end)
  assert(reached > 5, "too few host objects reached: " .. reached)
  noLibraryText()
end)


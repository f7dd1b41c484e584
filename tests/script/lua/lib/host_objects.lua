-- The host objects a script can reach: for each table of the API reference whose singleton
-- accessor gives an object, visit(object, table, entry), in the reference's order. Shared by the
-- registry sweep and the game that destroys them in the real program.
local M = {}

local accessors = {"Instance", "instance", "GetInstance", "Get", "Current"}

local function resolve(path)
  local t = _G
  for part in path:gmatch("[^%.]+") do
    if type(t) ~= "table" then return nil end
    t = t[part]
  end
  return t
end

function M.each(api, visit)
  for _, t in ipairs(api) do
    local tbl = resolve(t.path)
    if type(tbl) == "table" then
      for _, name in ipairs(accessors) do
        local ok, o = pcall(function()
          local v = tbl[name]
          if type(v) == "function" then return v() end
          return v
        end)
        if ok and type(o) == "userdata" then visit(o, tbl, t) end
      end
    end
  end
end

return M

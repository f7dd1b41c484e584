-- The sample's terrain: a size in tiles.
local Terrain = {width = 16, depth = 12}

function Terrain.Describe()
  return Terrain.width .. "x" .. Terrain.depth .. " tiles"
end

return Terrain

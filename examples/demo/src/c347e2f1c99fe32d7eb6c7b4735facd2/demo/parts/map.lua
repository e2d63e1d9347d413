-- A unit walking a small grid map around a wall: the map is built on a new object from a
-- layout text, and the unit plans again from its cell before each step, once a second.
local clock = require "c347e2f1c99fe32d7eb6c7b4735facd2.demo.clock"

-- Row y = 0 first; "#" is blocked, "S" the start, "T" the target.
local rows = {
  ".....",
  ".....",
  "S.#.T",
  "..#..",
  ".....",
}

local function layoutText(cellSize)
  local gridX, gridY = #rows[1], #rows
  local blocked, start, target = {}, nil, nil
  for y, row in ipairs(rows) do
    for x = 1, #row do
      local c = row:sub(x, x)
      local cell = { x - 1, y - 1 }
      if c == "#" then blocked[#blocked + 1] = string.format('"%d"', (y - 1) + (x - 1) * gridY) end
      if c == "S" then start = cell end
      if c == "T" then target = cell end
    end
  end
  local text = string.format('{"name": "demo", "mapGridX": "%d", "mapGridY": "%d", '
                             .. '"mapGridSize": "%s", "mapOffsetX": "0", "mapOffsetY": "0", '
                             .. '"unableGrids": [%s]}',
                             gridX, gridY, tostring(cellSize), table.concat(blocked, ", "))
  return text, start, target
end

local text, start, target = layoutText(2)
local mapObject = Engine.GameObject("DemoMap")
-- Other parts load scenes; the map stays across them.
Engine.Object.DontDestroyOnLoad(mapObject)
local map = mapObject:AddComponent(MapInfo)
map:Reload(text)

local x, z = map:getWorldXByGridX(start[1]), map:getWorldZByGridY(start[2])
local tx, tz = map:getWorldXByGridX(target[1]), map:getWorldZByGridY(target[2])
local function cellOf(wx, wz) return map:getGridXByWorldX(wx), map:getGridYByWorldZ(wz) end

print(string.format("demo: map %dx%d, unit at cell (%d, %d), target (%d, %d)", map.gridX,
                    map.gridY, start[1], start[2], target[1], target[2]))

local ticker = clock.new(1.0)
local first = true
local part = {}

-- The first step at once, then one a second.
function part.update(dt)
  if not ticker:advance(dt) and not first then return end
  first = false
  local cx, cy = cellOf(x, z)
  if cx == target[1] and cy == target[2] then return end
  -- The path manager belongs to the scene: a scene load makes a new one, which finds the map.
  local paths = PathFinder.PathManager.Instance
  paths:findPath(x, z, tx, tz)
  local points = paths.pathFinder.pathPoint
  if points.Count < 2 then
    print(string.format("demo: unit stuck at cell (%d, %d)", cx, cy))
    return
  end
  local p = paths:nextPos() -- (world x, world z, 0) of the next cell's centre
  if points.Count == 2 then
    -- One step left: nextPos has no step after it to hand out, so take the plan's own.
    p = Engine.Vector3(map:getWorldXByGridX(math.tointeger(points[1].x)),
                       map:getWorldZByGridY(math.tointeger(points[1].y)), 0)
  end
  x, z = p.x, p.y
  cx, cy = cellOf(x, z)
  print(string.format("demo: unit at cell (%d, %d)%s", cx, cy,
                      (cx == target[1] and cy == target[2]) and " - arrived" or ""))
end

return part

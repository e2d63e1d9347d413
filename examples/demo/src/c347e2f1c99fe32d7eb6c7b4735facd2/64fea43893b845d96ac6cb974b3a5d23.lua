-- Entry module of the demo game.
local clock = require "c347e2f1c99fe32d7eb6c7b4735facd2.demo.clock"

print("demo: launch count " .. UtilsWaper.getLaunchCount())
print("demo: configuration game=" .. tostring(_GAME_ID) .. " channel=" .. tostring(_GAME_CHANNEL)
      .. " files=" .. tostring(_h_c_.h) .. " manifests=" .. tostring(_h_c_.h_m)
      .. " path=" .. tostring(_h_c_.d))

-- Each part shows one subsystem; a part is a module returning {update = function(dt) end}
-- (update optional). Parts that this build does not ship are skipped.
local partNames = { "socket", "decimal", "map", "bundle", "update" }
local parts = {}
for _, name in ipairs(partNames) do
  local modname = "c347e2f1c99fe32d7eb6c7b4735facd2.demo.parts." .. name
  local ok, part = pcall(require, modname)
  if ok then
    parts[#parts + 1] = part
  elseif not tostring(part):find("module '" .. modname .. "' not found", 1, true) then
    print("demo: part " .. name .. " failed: " .. tostring(part))
  end
end

local ticker = clock.new(1.0)

function update_lua(dt)
  local second = ticker:advance(dt)
  if second then
    print(string.format("demo: second %d (frame time %.3f s)", second, dt))
  end
  for _, part in ipairs(parts) do
    if type(part) == "table" and part.update then part.update(dt) end
  end
end

function lateupdate_lua(dt) end

function onapplicationfocus_lua(focus)
  print("demo: focus " .. tostring(focus))
end

function onapplicationpause_lua(paused)
  print("demo: pause " .. tostring(paused))
end

-- A score kept as a decimal integer: it passes 2^64, where script integers would wrap, and
-- keeps counting exactly.
local clock = require "c347e2f1c99fe32d7eb6c7b4735facd2.demo.clock"

local Int = Sqrt.ComputeStringInt
local Float = Sqrt.ComputeStringFloat

local limit = Int("18446744073709551616") -- 2^64
local score = limit - 600
local gain = Int(250)
local ticker = clock.new(1.0)
print(string.format("demo: score %s, 2^64 is %s", tostring(score), tostring(limit)))

local part = {}

function part.update(dt)
  local second = ticker:advance(dt)
  if not second then return end
  score = score * 3 + gain
  gain = gain * 10
  Float.DividResaultPrecision = 2
  local perSecond = Float(score) / second
  print(string.format("demo: score %s (%d digits, past 2^64: %s, per second %s)", tostring(score),
                      score.Length, tostring(score > limit), tostring(perSecond)))
end

return part

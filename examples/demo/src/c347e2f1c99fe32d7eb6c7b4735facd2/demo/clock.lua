-- Counts whole periods of accumulated frame time.
local clock = {}
clock.__index = clock

function clock.new(period)
  return setmetatable({ period = period, acc = 0, count = 0 }, clock)
end

-- Returns the number of the period that just completed, or nil.
function clock:advance(dt)
  self.acc = self.acc + dt
  if self.acc >= self.period then
    self.acc = self.acc - self.period
    self.count = self.count + 1
    return self.count
  end
  return nil
end

return clock

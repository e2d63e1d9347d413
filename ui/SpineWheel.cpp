/*
 * Spins a wheel to a chosen item and reports the item to a script function when it stops. start or
 * init fetches that function and sets the angle per item, so one of them must run before Wheel.
 * Wheel starts the spin coroutine, which turns the transform frame by frame, plays clicks and
 * finally invokes OnWheelEnd; the spinning flag blocks a second spin meanwhile.
 */
#include "ui/SpineWheel.h"

#include <algorithm>

#include "engine/ComponentRegistry.h"
#include "engine/RunRandom.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "host/LuaEnvSingleton.h"
#include "ui/WheelSound.h"

void SpineWheel::reset(std::int32_t count) {
  if (auto* rt = LuaEnvSingleton::current())
    OnWheelEnd = rt->globalFunction("SpineWheel_OnWheelEnd_CsharpCall");
  else
    OnWheelEnd = {};
  spinning = false;
  itemNumber = 0;
  // Whole-number division: 8 items give 45 degrees and 7 give 51. A count of zero gives 0 instead
  // of dividing by it.
  anglePerItem = count != 0 ? static_cast<float>(360 / count) : 0;
}

void SpineWheel::start() { reset(itemCount); }

void SpineWheel::init(std::int32_t count) { reset(count); }

void SpineWheel::Wheel(std::int32_t index) {
  if (spinning) return;
  randomTime = 5;
  itemNumber = index;
  // 1800 degrees are five full turns before the item: index 3 at 45 degrees per item gives 135 +
  // 1800 = 1935.
  startRoutine(spin(kSpinSeconds, anglePerItem * static_cast<float>(index) + 1800.0f));
}

// Keeps a pointer into animationCurves across frames, so that list must not change during a spin.
engine::Routine SpineWheel::spin(float duration, float target) {
  spinning = true;
  float timer = 0;
  engine::Transform& tr = *transform();
  const float start = tr.localEulerAngles().z;
  // Measured from the current angle, so the end angle doesn't depend on where the last spin
  // stopped: from 135 to 1935 is a turn of 1800.
  const float turn = target - start;
  // A wheel authored without curves turns at a steady rate: linear progress over the duration.
  const engine::AnimationCurve* curve =
      animationCurves.empty() ? nullptr
                              : &animationCurves[engine::RunRandom::pick(animationCurves.size())];
  float accumulated = 0;
  float last = start;
  while (timer <= duration) {
    // A curve is evaluated at elapsed seconds, not at a 0 to 1 fraction; its value is the share of
    // the turn done, so 1 means the target angle.
    const float angle = start + turn * (curve ? curve->evaluate(timer) : timer / duration);
    tr.setLocalEulerAngles({0, 0, angle});
    accumulated += angle - last;
    if (accumulated >= 45) {
      if (!sounds.empty())
        WheelSound::play(sounds[engine::RunRandom::pick(sounds.size())], {0, 0, 0}, 1);
      // Starts again from zero, so a frame that turns 100 degrees still plays one click.
      accumulated = 0;
    }
    last = angle;
    timer += static_cast<float>(engine::Time::deltaTime());
    co_await engine::nextFrame();
  }
  // Cleared before the callback, so the script may start the next spin from it.
  spinning = false;
  if (OnWheelEnd) OnWheelEnd.invoke(itemNumber);
}

void SpineWheel::registerType() {
  engine::ComponentRegistry::instance()
      .add<SpineWheel>()
      .field("randomTime", &SpineWheel::randomTime)
      .field("itemCount", &SpineWheel::itemCount)
      .field("sounds", &SpineWheel::sounds)
      .custom(
          "animationCurves",
          [](engine::Component& c, const nlohmann::json& j, const engine::ReferenceResolver&) {
            // [[[time, value, inTangent, outTangent], ...], ...]
            if (!j.is_array()) return false;
            std::vector<engine::AnimationCurve> curves;
            for (const auto& curve : j) {
              if (!curve.is_array()) return false;
              engine::AnimationCurve ac;
              for (const auto& k : curve) {
                // Time and value are required; tangents left out keep the Keyframe defaults.
                if (!k.is_array() || k.size() < 2 || k.size() > 4) return false;
                engine::Keyframe key;
                float* parts[4] = {&key.time, &key.value, &key.inTangent, &key.outTangent};
                for (std::size_t i = 0; i < k.size(); ++i) {
                  if (!k[i].is_number()) return false;
                  *parts[i] = k[i].get<float>();
                }
                ac.keys.push_back(key);
              }
              // Sorting by time lets the data list keys in any order.
              std::sort(ac.keys.begin(), ac.keys.end(),
                        [](const auto& a, const auto& b) { return a.time < b.time; });
              curves.push_back(std::move(ac));
            }
            // Replaced only after every curve has parsed, so bad data leaves the old curves.
            static_cast<SpineWheel&>(c).animationCurves = std::move(curves);
            return true;
          },
          "[[[time, value, inTangent, outTangent], ...], ...]");
}

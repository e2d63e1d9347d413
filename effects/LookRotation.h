#pragma once

#include "engine/Values.h"

// The rotation whose forward (+z) is `forward` and whose up is as close to `up` as it can be;
// identity for a zero forward.
engine::Quaternion lookRotation(const engine::Vector3& forward,
                                const engine::Vector3& up = engine::Vector3(0, 1, 0));

/*
 * Three small spinners paced by frame time: two keep their own angles and write them out whole,
 * the third turns on from the current rotation.
 */
#include "effects/PlainRotators.h"

#include "engine/Time.h"
#include "engine/Transform.h"

namespace {
float dt() { return static_cast<float>(engine::Time::deltaTime()); }
}  // namespace

void Rotate::start() { angle = transform()->eulerAngles(); }

void Rotate::update() {
  angle.y += 100 * dt();
  transform()->setEulerAngles(angle);
}

void AutoRotate::start() { _angle = transform()->eulerAngles(); }

void AutoRotate::update() {
  for (int i = 0; i < 3; ++i)
    if (RotAxis[i] != 0) _angle[i] += dt() * Speed[i];
  // Writing the stored angles replaces any rotation set elsewhere since the last frame.
  transform()->setEulerAngles(_angle);
}

void XuanZhuan::update() { transform()->rotate({0, 0, 45 * dt()}); }

#pragma once

#include "engine/Component.h"
#include "engine/Values.h"

// Spins about y at 100 degrees per second from the angles it started with.
class Rotate : public engine::ComponentOf<Rotate> {
 public:
  engine::Vector3 angle{0, 0, 0};
  void start() override;
  void update() override;
};

// Adds Speed degrees per second on every axis whose RotAxis component is not 0.
class AutoRotate : public engine::ComponentOf<AutoRotate> {
 public:
  engine::Vector3 Speed{0, 0, 100};
  engine::Vector3 RotAxis{0, 0, 1};
  engine::Vector3 _angle{0, 0, 0};
  void start() override;
  void update() override;
};

// Turns 45 degrees per second about its own z axis.
class XuanZhuan : public engine::ComponentOf<XuanZhuan> {
 public:
  void update() override;
};

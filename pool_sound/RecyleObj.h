#pragma once

#include "engine/Component.h"

// A part of a pooled object that is reset when the object is reused and stilled when it is
// recycled. The base does nothing.
class RecyleObj : public engine::ComponentOf<RecyleObj> {
 public:
  virtual void Recyle() {}
  virtual void Reuse() {}
};

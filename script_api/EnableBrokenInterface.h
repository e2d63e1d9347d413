#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Values.h"

namespace Wraper {

// Data for scripts that drive birth and death animations: the trigger names, parameters and
// anchor points; the animator is its object's own unless set.
class EnableBrokenInterface : public engine::ComponentOf<EnableBrokenInterface> {
 public:
  std::weak_ptr<engine::Animator> animator;
  std::string BirthTrigger = "birth";
  std::string DeadTrigger = "dead";
  std::vector<std::int32_t> Params;
  std::vector<engine::Vector3> gridAnchors;

  void start() override {
    if (!animator.lock()) animator = gameObject()->getComponent<engine::Animator>();
  }
};

}  // namespace Wraper

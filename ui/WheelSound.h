#pragma once

#include <functional>
#include <string>

#include "engine/Values.h"

// Where the prize wheel's clicks are played: the sound manager's effect call (clip, position,
// pitch), installed by whoever owns the sound manager. Nothing plays until one is installed.
class WheelSound {
 public:
  using Player =
      std::function<void(const std::string& clip, const engine::Vector3& position, float pitch)>;
  static void setPlayer(Player p) { player() = std::move(p); }
  static void play(const std::string& clip, const engine::Vector3& position, float pitch) {
    if (player()) player()(clip, position, pitch);
  }

 private:
  static Player& player() {
    static Player p;
    return p;
  }
};

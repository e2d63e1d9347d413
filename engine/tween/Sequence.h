#pragma once

#include <memory>
#include <vector>

#include "engine/tween/Tween.h"

namespace engine {

// Tweens and callbacks laid out on one timeline and played as one tween: append places after
// everything so far, join at the same time as the last one placed, insert at a given time.
// A tween put in a sequence leaves the manager; the sequence drives it. The sequence's own
// ease runs over the whole timeline (linear unless set).
class Sequence : public Tween {
 public:
  static std::shared_ptr<Sequence> make();

  Sequence& append(const std::shared_ptr<Tween>& tween);
  Sequence& join(const std::shared_ptr<Tween>& tween);
  Sequence& insert(float atSeconds, const std::shared_ptr<Tween>& tween);
  Sequence& appendInterval(float seconds);
  Sequence& appendCallback(Callback fn);
  Sequence& insertCallback(float atSeconds, Callback fn);

  double duration() const override { return duration_; }

 protected:
  Sequence() { setEase(Ease::Linear); }
  bool render(double t, bool forward) override;

 private:
  struct Item {
    double at = 0;
    std::shared_ptr<Tween> tween;  // null for a callback
    Callback callback;
  };
  // False (with an error line) for tweens that cannot join: null, dead, started, or already
  // in a sequence, or this sequence itself.
  bool adopt(const std::shared_ptr<Tween>& tween);
  void place(double at, const std::shared_ptr<Tween>& tween);

  std::vector<Item> items_;
  double duration_ = 0;
  double lastPlacedAt_ = 0;
  double shown_ = -1;  // timeline position last shown; -1 before the first
};

}  // namespace engine

/*
 * Checks easing curves on their own, then tweens and sequences by stepping the engine and reading
 * the animated property after each frame. A tween made through Tweens is run by the shared
 * manager, so a test only configures it, steps frames and looks at values and callbacks. Parts
 * added to a sequence leave the manager and are played by the sequence. Settings are chained right
 * after creation, before the first frame, because that frame already advances the tween.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiComponents.h"

namespace {

using engine::Ease;
using engine::Easing;
using engine::LoopType;
using engine::Tweens;
using engine::Vector3;

// Every curve but Unset, which stands for the default.
std::vector<Ease> allCurves() {
  std::vector<Ease> out;
  // Walks the enum by number, so a curve is covered only if its value lies between Linear and
  // InOutBounce.
  for (int i = int(Ease::Linear); i <= int(Ease::InOutBounce); ++i) out.push_back(Ease(i));
  return out;
}

TEST(EasingTest, CurvesMatchTheirFormulasAtKnownPoints) {
  struct Case {
    Ease ease;
    float t;
    float value;
  };
  const float pi = 3.14159265f;
  // The values follow from the curves: out-quad at 0.25 is 1 - 0.75 * 0.75 = 0.4375, and in-circ
  // at 0.6 is 1 - sqrt(1 - 0.36) = 0.2. InBounce mirrors OutBounce, 1 - 0.765625 = 0.234375, and
  // InOutBounce at 0.25 is half of that.
  for (const auto& c : std::vector<Case>{
           {Ease::Linear, 0.3f, 0.3f},
           {Ease::InSine, 0.5f, 1 - std::cos(pi / 4)},
           {Ease::OutSine, 1.f / 3, 0.5f},
           {Ease::InOutSine, 0.25f, (1 - std::cos(pi / 4)) / 2},
           {Ease::InQuad, 0.5f, 0.25f},
           {Ease::OutQuad, 0.25f, 0.4375f},
           {Ease::InOutQuad, 0.75f, 0.875f},
           {Ease::InCubic, 0.5f, 0.125f},
           {Ease::OutCubic, 0.5f, 0.875f},
           {Ease::InOutCubic, 0.25f, 0.0625f},
           {Ease::InQuart, 0.5f, 0.0625f},
           {Ease::OutQuart, 0.5f, 0.9375f},
           {Ease::InOutQuart, 0.25f, 0.03125f},
           {Ease::InQuint, 0.5f, 0.03125f},
           {Ease::OutQuint, 0.5f, 0.96875f},
           {Ease::InOutQuint, 0.75f, 0.984375f},
           {Ease::InExpo, 0.5f, 0.03125f},
           {Ease::OutExpo, 0.5f, 0.96875f},
           {Ease::InOutExpo, 0.25f, 0.015625f},
           {Ease::InCirc, 0.6f, 0.2f},
           {Ease::OutCirc, 0.4f, 0.8f},
           {Ease::InOutCirc, 0.3f, 0.1f},
           // 2^-5 · sin(5π/6) above and below 1
           {Ease::OutElastic, 0.5f, 1.015625f},
           {Ease::InElastic, 0.5f, -0.015625f},
           {Ease::InBack, 0.5f, 0.25f * (2.70158f * 0.5f - 1.70158f)},
           {Ease::OutBack, 0.5f, 1 + 0.25f * (-2.70158f * 0.5f + 1.70158f)},
           {Ease::OutBounce, 0.5f, 0.765625f},
           {Ease::InBounce, 0.5f, 0.234375f},
           {Ease::InOutBounce, 0.25f, 0.1171875f},
           {Ease::Unset, 0.25f, 0.4375f},  // the default curve: out-quad
       })
    EXPECT_NEAR(Easing::evaluate(c.ease, c.t), c.value, 1e-5) << Easing::name(c.ease) << " " << c.t;
}

// Every curve must start at 0 and end at 1, or a tween would jump at its ends. Times outside that
// range are held to the nearer end, and NaN counts as 0.
TEST(EasingTest, EveryCurveRunsFromZeroToOneAndInOutIsSymmetric) {
  for (Ease e : allCurves()) {
    const std::string name = Easing::name(e);
    EXPECT_NEAR(Easing::evaluate(e, 0), 0, 1e-6) << name;
    EXPECT_NEAR(Easing::evaluate(e, 1), 1, 1e-6) << name;
    EXPECT_NEAR(Easing::evaluate(e, -3), 0, 1e-6) << name;  // clamped
    EXPECT_NEAR(Easing::evaluate(e, 7), 1, 1e-6) << name;
    EXPECT_NEAR(Easing::evaluate(e, NAN), 0, 1e-6) << name;
    // The second half of an in-out curve is the first half turned around the middle, so values at
    // t and 1 - t add up to 1. Times below 0.5 are enough, as each also tests its partner.
    if (name.rfind("InOut", 0) == 0) {
      for (float t : {0.1f, 0.3f, 0.45f})
        EXPECT_NEAR(Easing::evaluate(e, t) + Easing::evaluate(e, 1 - t), 1, 1e-5) << name << t;
    }
    EXPECT_EQ(Easing::fromName(name), e);
  }
  // An unknown name gives no value instead of quietly falling back to the default curve.
  EXPECT_EQ(Easing::fromName("Wobbly"), std::nullopt);
}

// Frames of exactly 0.25 s, so that positions are exact.
class TweenTest : public ::testing::Test {
 protected:
  // Starts every test from a fresh engine in deterministic mode, with the UI components registered
  // and one object to animate.
  void SetUp() override {
    engine::Engine::reset();
    engine::Engine::instance().setDeterministic(true);
    engine::registerUiComponents();
    go = engine::GameObject::create("Panel");
  }
  void TearDown() override {
    // The tweens are dropped first, while the engine that holds their targets has not yet been
    // reset.
    engine::TweenManager::clear();
    engine::Engine::reset();
  }
  static void frame(double dt = 0.25) { engine::Engine::instance().step(dt); }
  float x() const { return go->transform().localPosition().x; }

  std::shared_ptr<engine::GameObject> go;
};

TEST_F(TweenTest, ValuesFollowTheCurveAtFrameTimes) {
  for (Ease e : {Ease::Linear, Ease::InQuad, Ease::OutBounce, Ease::InOutBack, Ease::OutElastic}) {
    // Puts the object back at 0, because the tween starts from the position it finds and the
    // previous curve left it at 100.
    go->transform().setLocalPosition({0, 0, 0});
    int completed = 0;
    auto t = Tweens::localMove(go->transform(), {100, 0, 0}, 1);
    t->setEase(e).onComplete([&] { ++completed; });
    EXPECT_EQ(x(), 0);  // nothing in the frame it was made in
    for (int k = 1; k <= 4; ++k) {
      frame();
      // Four frames of 0.25 s cover the one second exactly, so frame k shows the curve at k / 4.
      // Curves that overshoot are expected to carry the position past 100 on the way.
      EXPECT_NEAR(x(), 100 * Easing::evaluate(e, k / 4.f), 1e-4) << Easing::name(e) << k;
    }
    EXPECT_FALSE(t->isActive());
    EXPECT_EQ(completed, 1);
    // A further frame must neither move the object nor call onComplete again.
    frame();
    EXPECT_EQ(x(), 100);
    EXPECT_EQ(completed, 1);
  }
}

TEST_F(TweenTest, DelayYoyoLoopsAndTheirCallbacks) {
  std::vector<std::string> calls;
  auto t = Tweens::localMove(go->transform(), {100, 0, 0}, 1);
  t->setEase(Ease::Linear)
      .setDelay(0.5f)
      .setLoops(2, LoopType::Yoyo)
      .onStart([&] { calls.push_back("start"); })
      .onStepComplete([&] { calls.push_back("step"); })
      .onComplete([&] { calls.push_back("complete"); })
      .onKill([&] { calls.push_back("kill"); });
  // The delay of 0.5 s takes the first two frames, the way out the next four, and the way back the
  // last four. Frame 6 shows the far end, 100, and frame 10 is back at the start.
  const std::vector<float> expected{0, 0, 25, 50, 75, 100, 75, 50, 25, 0};
  for (std::size_t k = 0; k < expected.size(); ++k) {
    frame();
    EXPECT_NEAR(x(), expected[k], 1e-4) << "frame " << k + 1;
    // After one frame the delay is still running, so not even onStart may have been called.
    if (k == 0) {
      EXPECT_TRUE(calls.empty());
    }
  }
  // Each direction counts as a step, and the last step is reported before completion. A tween that
  // ends by itself also calls onKill, last of all.
  EXPECT_EQ(calls, (std::vector<std::string>{"start", "step", "step", "complete", "kill"}));
  EXPECT_FALSE(t->isActive());
}

TEST_F(TweenTest, RestartAndIncrementalLoops) {
  auto t = Tweens::localMove(go->transform(), {100, 0, 0}, 0.5f);
  t->setEase(Ease::Linear).setLoops(-1, LoopType::Restart);
  // A run takes two frames. The frame that lands on its end shows 100, not the start of the next
  // run.
  const std::vector<float> restart{50, 100, 50, 100, 50};
  for (float v : restart) {
    frame();
    EXPECT_NEAR(x(), v, 1e-4);
  }
  EXPECT_TRUE(t->isActive());
  // Five frames make 1.25 s, which holds two full runs of 0.5 s and half of a third. That half is
  // the 50 seen after the kill.
  EXPECT_EQ(t->completedLoops(), 2);
  t->kill(true);  // an endless tween has no end to jump to
  EXPECT_FALSE(t->isActive());
  EXPECT_NEAR(x(), 50, 1e-4);

  go->transform().setLocalPosition({0, 0, 0});
  auto inc = Tweens::localMove(go->transform(), {10, 0, 0}, 0.5f);
  inc->setEase(Ease::Linear).setLoops(3, LoopType::Incremental);
  // Each incremental run begins where the one before it ended, so three runs of 10 climb to 30
  // without a jump back.
  for (float v : {5.f, 10.f, 15.f, 20.f, 25.f, 30.f}) {
    frame();
    EXPECT_NEAR(x(), v, 1e-4);
  }
  EXPECT_FALSE(inc->isActive());
}

TEST_F(TweenTest, KillCompleteAndKillByTarget) {
  auto other = engine::GameObject::create("Other");
  int completed = 0;
  auto a = Tweens::localMove(go->transform(), {100, 0, 0}, 1);
  a->onComplete([&] { ++completed; });
  auto b = Tweens::scale(go->transform(), 2, 1);
  auto c = Tweens::localMove(other->transform(), {50, 0, 0}, 1);
  frame();
  EXPECT_EQ(engine::TweenManager::tweensOf(&go->transform()).size(), 2u);
  // Killing by target reaches both tweens on this transform and leaves the one on the other object
  // running. With true they jump to their ends first, which also calls onComplete.
  EXPECT_EQ(engine::TweenManager::kill(&go->transform(), true), 2);
  EXPECT_EQ(x(), 100);
  EXPECT_EQ(go->transform().localScale(), Vector3(2, 2, 2));
  EXPECT_EQ(completed, 1);
  EXPECT_TRUE(c->isActive());
  const float at = other->transform().localPosition().x;
  c->kill();  // stays where it is, no completion
  frame();
  EXPECT_EQ(other->transform().localPosition().x, at);
  EXPECT_EQ(engine::TweenManager::activeCount(), 0u);
}

// When the target is destroyed the tween is killed without completing. The second frame after that
// checks that onKill isn't called again.
TEST_F(TweenTest, ADestroyedTargetEndsItsTweenQuietly) {
  int completed = 0, killed = 0;
  auto t = Tweens::localMove(go->transform(), {100, 0, 0}, 1);
  t->onComplete([&] { ++completed; }).onKill([&] { ++killed; });
  frame();
  engine::destroy(go);
  frame();
  frame();
  EXPECT_FALSE(t->isActive());
  EXPECT_EQ(completed, 0);
  EXPECT_EQ(killed, 1);
}

TEST_F(TweenTest, SnappingRelativeAndUnscaledTime) {
  // The last argument turns on snapping to whole numbers: a quarter of 10 is 2.5, shown as 3.
  auto snapped = Tweens::localMove(go->transform(), {10, 0, 0}, 1, true);
  snapped->setEase(Ease::Linear);
  frame();
  EXPECT_EQ(x(), 3);  // 2.5 rounds away from zero
  snapped->kill();

  auto other = engine::GameObject::create("Other");
  other->transform().setLocalPosition({5, 0, 0});
  auto rel = Tweens::localMove(other->transform(), {10, 0, 0}, 0.5f);
  // Relative makes the end value an offset from the start, so the object at 5 finishes at 5 + 10 =
  // 15, not at 10.
  rel->setEase(Ease::Linear).setRelative();
  frame();
  frame();
  EXPECT_NEAR(other->transform().localPosition().x, 15, 1e-5);

  // With the time scale at 0, an ordinary tween stands still. setUpdate(true) makes the image's
  // fade follow unscaled time, so two frames take it halfway, to 0.5.
  engine::Time::setTimeScale(0);
  auto group = go->addComponent<engine::CanvasGroup>();
  auto scaled = Tweens::fade(*group, 0, 1);
  scaled->setEase(Ease::Linear);
  auto image = go->addComponent<engine::Image>();
  auto unscaled = Tweens::fade(*image, 0, 1);
  unscaled->setEase(Ease::Linear).setUpdate(true);
  frame();
  frame();
  EXPECT_EQ(group->alpha, 1);
  EXPECT_NEAR(image->color().a, 0.5f, 1e-5);
  // The time scale is shared by everything that reads Time, so it is put back to normal speed.
  engine::Time::setTimeScale(1);
}

TEST_F(TweenTest, RotationTurnsTheShortWayAndColoursMix) {
  go->transform().setLocalEulerAngles({0, 0, 350});
  // From 350 to 10 the short way is 20 degrees, so the halfway point is 360, read as 0. Mixing the
  // plain numbers would give 180.
  auto t = Tweens::localRotate(go->transform(), {0, 0, 10}, 1);
  t->setEase(Ease::Linear);
  frame();
  frame();
  EXPECT_NEAR(go->transform().localEulerAngles().z, 0, 1e-3);  // through 360, not back via 180

  auto image = go->addComponent<engine::Image>();
  image->setColor({1, 0, 0, 1});
  auto c = Tweens::color(*image, {0, 0, 1, 0}, 1);
  c->setEase(Ease::Linear);
  frame();
  frame();
  EXPECT_NEAR(image->color().r, 0.5f, 1e-5);
  EXPECT_NEAR(image->color().b, 0.5f, 1e-5);
  EXPECT_NEAR(image->color().a, 0.5f, 1e-5);
}

// Offers the getters and setters that the material tweens work through. Only the float pair stores
// anything; reading a name that was never set gives 0 and adds it to the map.
struct FakeMaterial {
  std::map<std::string, float> floats;
  float getFloat(const std::string& n) { return floats[n]; }
  void setFloat(const std::string& n, float v) { floats[n] = v; }
  engine::Color getColor(const std::string&) { return {}; }
  void setColor(const std::string&, const engine::Color&) {}
};

TEST_F(TweenTest, MaterialPropertiesAndTheirLifetime) {
  auto m = std::make_shared<FakeMaterial>();
  m->floats["_Cutoff"] = 1;
  auto t = Tweens::materialFloat(m, "_Cutoff", 0, 1);
  t->setEase(Ease::Linear);
  frame();
  EXPECT_NEAR(m->floats["_Cutoff"], 0.75f, 1e-6);
  // Drops the last owning pointer. The tween must not keep the material alive, and it has to end
  // by itself at the next frame.
  m.reset();
  frame();
  EXPECT_FALSE(t->isActive());
}

TEST_F(TweenTest, SequencesAppendJoinInsertAndCallBack) {
  auto a = engine::GameObject::create("A");
  auto b = engine::GameObject::create("B");
  std::vector<std::string> calls;
  auto s = Tweens::sequence();
  auto ta = Tweens::localMove(a->transform(), {100, 0, 0}, 1);
  auto tb = Tweens::localMove(b->transform(), {0, 100, 0}, 0.5f);
  auto tc = Tweens::localMove(a->transform(), {100, 40, 0}, 0.5f);
  ta->setEase(Ease::Linear);
  tb->setEase(Ease::Linear);
  tc->setEase(Ease::Linear);
  // The timeline is: ta from 0 to 1, tb joined to it from 0 to 0.5, tc from 1 to 1.5, and the
  // callback at 0.75. Joining doesn't move the end, so the whole lasts 1.5 s.
  s->append(ta).join(tb).append(tc).insertCallback(0.75f, [&] { calls.push_back("0.75"); });
  s->appendCallback([&] { calls.push_back("end"); });
  s->onComplete([&] { calls.push_back("complete"); });
  EXPECT_EQ(s->duration(), 1.5);
  EXPECT_EQ(engine::TweenManager::activeCount(), 1u);  // the parts left the manager
  s->append(ta);                                       // already placed: refused
  EXPECT_EQ(s->duration(), 1.5);

  struct Row {
    float ax, ay, by;
    std::size_t calls;
  };
  // In the last two rows x stays at 100 while y climbs. tc therefore takes its start when its turn
  // comes; had it kept the position from when it was made, x would be 50 in row five. The last
  // frame adds two calls, the appended callback and the completion.
  const std::vector<Row> rows{{25, 0, 50, 0},   {50, 0, 100, 0},   {75, 0, 100, 1},
                              {100, 0, 100, 1}, {100, 20, 100, 1}, {100, 40, 100, 3}};
  for (const auto& r : rows) {
    frame();
    EXPECT_NEAR(a->transform().localPosition().x, r.ax, 1e-4);
    EXPECT_NEAR(a->transform().localPosition().y, r.ay, 1e-4);
    EXPECT_NEAR(b->transform().localPosition().y, r.by, 1e-4);
    EXPECT_EQ(calls.size(), r.calls);
  }
  EXPECT_EQ(calls, (std::vector<std::string>{"0.75", "end", "complete"}));
  EXPECT_FALSE(s->isActive());
}

TEST_F(TweenTest, AYoyoSequencePlaysItsPartsBackwards) {
  auto s = Tweens::sequence();
  auto t1 = Tweens::localMove(go->transform(), {100, 0, 0}, 0.5f);
  auto t2 = Tweens::scale(go->transform(), 3, 0.5f);
  t1->setEase(Ease::Linear);
  t2->setEase(Ease::Linear);
  s->append(t1).append(t2).setLoops(2, LoopType::Yoyo);
  // Going back, the parts run in reverse order: the scale returns from 3 to 1 before the position
  // returns from 100 to 0.
  const std::vector<std::pair<float, float>> rows{{50, 1},  {100, 1}, {100, 2}, {100, 3},
                                                  {100, 2}, {100, 1}, {50, 1},  {0, 1}};
  for (const auto& [px, sc] : rows) {
    frame();
    EXPECT_NEAR(x(), px, 1e-4);
    EXPECT_NEAR(go->transform().localScale().x, sc, 1e-4);
  }
  EXPECT_FALSE(s->isActive());
}

TEST_F(TweenTest, RunsOfNoLengthEndOnePerFrameHoweverManyLoops) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* name;
    std::shared_ptr<engine::Tween> tween;
  };
  std::vector<Case> cases;
  // Zero, negative, NaN and infinite durations must all behave as a run of no length. 1e-300 is
  // too small for a float and becomes 0.
  for (float seconds : {0.f, -1.f, nan, inf, float(1e-300), -inf})
    cases.push_back({"move", Tweens::localMove(go->transform(), {100, 0, 0}, seconds)});
  // A sequence of a denormal interval: positive, but far too short to show.
  auto tiny = Tweens::sequence();
  tiny->appendInterval(1e-40f);
  cases.push_back({"sequence", tiny});
  std::vector<long long> stepsThisFrame(cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    // A plain pointer is captured because the tween holds the callback: an owning one would keep
    // the tween alive through itself. The list of cases owns the tweens meanwhile.
    engine::Tween* t = cases[i].tween.get();
    t->setLoops(INT_MAX).onStepComplete([&stepsThisFrame, i, t] {
      // Stops a tween that runs away, so that a fault fails the test instead of freezing it.
      if (++stepsThisFrame[i] > 5) t->kill();
    });
  }
  // Without a limit, a run that takes no time could repeat for all INT_MAX loops inside one frame.
  // One run per frame means that the loop count equals the frame number.
  for (int f = 1; f <= 3; ++f) {
    std::fill(stepsThisFrame.begin(), stepsThisFrame.end(), 0);
    frame();
    for (std::size_t i = 0; i < cases.size(); ++i) {
      EXPECT_EQ(stepsThisFrame[i], 1) << cases[i].name << " " << i << " frame " << f;
      EXPECT_TRUE(cases[i].tween->isActive()) << i;
      EXPECT_EQ(cases[i].tween->completedLoops(), f) << i;
    }
  }
  EXPECT_FLOAT_EQ(x(), 100);  // a run of no length shows its end

  // Three loops of no length take three frames; the end comes with the third.
  std::vector<std::string> calls;
  go->transform().setLocalPosition({0, 0, 0});
  // The tweens above still have loops left and drive the same position, so they must go before the
  // next one is checked.
  engine::TweenManager::killAll();
  auto three = Tweens::localMove(go->transform(), {7, 0, 0}, 0);
  three->setLoops(3).onStepComplete([&] { calls.push_back("step"); }).onComplete([&] {
    calls.push_back("complete");
  });
  frame();
  EXPECT_EQ(calls, std::vector<std::string>{"step"});
  EXPECT_FLOAT_EQ(x(), 7);
  frame();
  frame();
  EXPECT_EQ(calls, (std::vector<std::string>{"step", "step", "step", "complete"}));
  EXPECT_FALSE(three->isActive());
}

// A very long frame over a very short endless tween must stop at the limit of runs per frame, and
// the tween must still be usable afterwards.
TEST_F(TweenTest, AHugeFrameEndsABoundedNumberOfShortRuns) {
  long long steps = 0;
  auto t = Tweens::localMove(go->transform(), {100, 0, 0}, 0.001f);
  t->setEase(Ease::Linear).setLoops(-1).onStepComplete([&] {
    // Ends the tween soon after it passes the limit, so that a missing limit shows as a wrong
    // count and not as a near-endless loop.
    if (++steps > engine::Tween::kMaxRunsPerFrame + 1) t->kill();
  });
  frame(1e6);  // a billion runs' worth of time
  EXPECT_EQ(steps, engine::Tween::kMaxRunsPerFrame);
  EXPECT_TRUE(t->isActive());
  steps = 0;
  // Half of a 0.001 s run puts x at 50 with no step completed. The time beyond the limit was
  // therefore dropped; had it been carried over, this frame would go on ending runs.
  frame(0.0005);  // ordinary frames go on from where it stopped
  EXPECT_EQ(steps, 0);
  EXPECT_NEAR(x(), 50, 1e-2);
}

}  // namespace

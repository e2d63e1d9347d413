/*
 * Steps particle systems through quarter-second frames and compares the number of live particles
 * after each with a count worked out by hand. That count follows from emission rate, lifetime, cap
 * and clock: each frame adds new particles and drops those that have reached their lifetime. Play,
 * pause, stop and clear act on a system and, unless told otherwise, on the systems below it in the
 * transform tree. The last test reads its settings from scene JSON, including values out of range.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/GameObject.h"
#include "engine/SceneBuilder.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/RenderComponents.h"
#include "tests/engine/EngineFixture.h"
#include "tests/support/LogCapture.h"

using engine::GameObject;
using engine::ParticleSystem;
using engine::ParticleSystemRenderer;

namespace {

// Frames of a quarter second keep every emission count exact in binary floating point.
constexpr double kFrame = 0.25;

class ParticleSystemTest : public enginetest::EngineTest {
 protected:
  // At 8 particles a second and quarter-second frames, such a system emits 2 a frame. It is
  // returned idle, so a test can change settings before it calls play().
  static std::shared_ptr<ParticleSystem> system(const char* name,
                                                engine::Transform* parent = nullptr) {
    auto go = GameObject::create(name);
    if (parent) go->transform().setParent(parent);
    auto ps = go->addComponent<ParticleSystem>();
    ps->emissionRate = 8;
    ps->startLifetime = 1;
    return ps;
  }
  // Particle counts after each of `frames` frames.
  static std::vector<int> counts(const ParticleSystem& ps, int frames) {
    std::vector<int> out;
    for (int i = 0; i < frames; ++i) {
      frame(kFrame);
      out.push_back(ps.particleCount());
    }
    return out;
  }
};

TEST_F(ParticleSystemTest, EmitsAtItsRateOnTheGameClockUntilParticlesExpire) {
  auto ps = system("Sparks");
  ps->startSpeed = 4;
  auto renderer = ps->gameObject()->addComponent<ParticleSystemRenderer>();
  frame(kFrame);
  EXPECT_EQ(ps->particleCount(), 0) << "nothing before Play";
  ps->play();
  // Two a frame; from the fifth frame the oldest two reach their one-second lifetime.
  EXPECT_EQ(counts(*ps, 6), (std::vector<int>{2, 4, 6, 8, 8, 8}));

  // The oldest are 0.75 s old, 3 units along +z at speed 4; the renderer's box covers them.
  float far = 0;
  // In the steady state, particles are 0, 0.25, 0.5 and 0.75 seconds old, two of each, so the
  // farthest one is the oldest.
  for (const auto& p : ps->particles()) far = std::max(far, p.position.z);
  EXPECT_FLOAT_EQ(far, 3);
  EXPECT_FLOAT_EQ(renderer->bounds.max().z, 3.5f) << "plus half the particle size";
  // The newest particles are still at the origin, so the box starts half a particle size behind
  // it.
  EXPECT_FLOAT_EQ(renderer->bounds.min().z, -0.5f);

  engine::Time::setTimeScale(0);
  EXPECT_EQ(counts(*ps, 3), (std::vector<int>{8, 8, 8})) << "the game clock stands still";
  ps->useUnscaledTime = true;
  ps->emissionRate = 4;
  // At rate 4 one particle is born per frame while two of the old ones expire, a net loss of one.
  // After four frames the old ones are gone and the count settles at 4 x 1 s = 4.
  EXPECT_EQ(counts(*ps, 4), (std::vector<int>{7, 6, 5, 4})) << "unscaled time goes on";
  // The time scale is static, so it is put back to normal.
  engine::Time::setTimeScale(1);
}

TEST_F(ParticleSystemTest, OneShotSystemStopsAfterItsDurationAndLastParticle) {
  auto ps = system("Puff");
  ps->loop = false;
  ps->duration = 1;
  ps->startDelay = 0.5f;
  ps->startLifetime = 0.5f;
  ps->play();
  std::vector<int> seen;
  std::vector<bool> playing;
  for (int i = 0; i < 8; ++i) {
    frame(kFrame);
    seen.push_back(ps->particleCount());
    playing.push_back(ps->isPlaying());
  }
  // The half-second delay takes two frames, then the one-second duration gives four frames of two
  // particles each. With a lifetime of two frames, the count levels off at 4 and drains over the
  // last two frames.
  EXPECT_EQ(seen, (std::vector<int>{0, 0, 2, 4, 4, 4, 2, 0}));
  // In the seventh frame emission is over but two particles are alive, and the system still counts
  // as playing. It stops when the last one goes.
  EXPECT_EQ(playing, (std::vector<bool>{true, true, true, true, true, true, true, false}));
  EXPECT_TRUE(ps->isStopped());
  EXPECT_FALSE(ps->isAlive());
  EXPECT_EQ(ps->playCount(), 1);
}

TEST_F(ParticleSystemTest, PlayStopPauseAndClearReachChildSystemsUnlessToldNot) {
  auto root = system("Root");
  auto child = system("Child", &root->gameObject()->transform());
  auto grandchild = system("Grandchild", &child->gameObject()->transform());
  const std::vector<std::shared_ptr<ParticleSystem>> all{root, child, grandchild};
  // Both helpers read the systems afresh at each call, in the order root, child, grandchild.
  auto playing = [&] {
    std::vector<bool> out;
    for (auto& ps : all) out.push_back(ps->isPlaying());
    return out;
  };
  auto live = [&] {
    std::vector<int> out;
    for (auto& ps : all) out.push_back(ps->particleCount());
    return out;
  };

  root->play(false);
  EXPECT_EQ(playing(), (std::vector<bool>{true, false, false}));
  // The root is already playing, and the call must still reach the two systems below it.
  root->play();
  EXPECT_EQ(playing(), (std::vector<bool>{true, true, true}));
  frame(kFrame);
  EXPECT_EQ(live(), (std::vector<int>{2, 2, 2}));

  root->pause();
  // While paused, a system neither emits nor ages its particles, so the count stands still.
  frame(kFrame);
  EXPECT_EQ(live(), (std::vector<int>{2, 2, 2})) << "paused systems hold still";
  EXPECT_TRUE(grandchild->isPaused());
  root->play();
  frame(kFrame);
  EXPECT_EQ(live(), (std::vector<int>{4, 4, 4})) << "play resumes a paused system";
  EXPECT_EQ(grandchild->playCount(), 1) << "resuming is not a new start";

  root->clear(false);
  EXPECT_EQ(live(), (std::vector<int>{0, 4, 4}));
  // By default stop() ends emission and leaves live particles alone.
  root->stop();
  EXPECT_EQ(playing(), (std::vector<bool>{false, false, false}));
  EXPECT_TRUE(root->isAlive()) << "the children's particles are still out";
  // The root was cleared before it was stopped, so on its own it has nothing left. The call above
  // counts the children too.
  EXPECT_FALSE(root->isAlive(false));
  frame(kFrame);
  // The remaining particles are at most half a second old, below their one-second lifetime, so
  // none has expired yet.
  EXPECT_EQ(live(), (std::vector<int>{0, 4, 4})) << "stopped systems emit no more";
  // This form removes the particles at once, without waiting for a frame.
  root->stop(true, engine::ParticleSystemStopBehavior::StopEmittingAndClear);
  EXPECT_EQ(live(), (std::vector<int>{0, 0, 0}));
  EXPECT_TRUE(child->isStopped());
}

TEST_F(ParticleSystemTest, ScenesAuthorSystemsAndBadSettingsStayBounded) {
  engine::registerRenderComponents();
  // Opened before the scene is built, because the bad render mode is reported while its fields are
  // read.
  lhtest::LogCapture log;
  auto go = engine::instantiate(std::string_view(R"({"name": "Fire", "components": [
      {"type": "ParticleSystem", "fields": {"playOnAwake": true, "duration": 2, "loop": false,
        "startLifetime": 3, "startSpeed": 0, "startSize": 0.5, "startColor": [1, 0.5, 0, 1],
        "emissionRate": 4, "maxParticles": 5, "simulationSpeed": 2}},
      {"type": "ParticleSystemRenderer", "fields": {"renderMode": 4, "mesh": "Spark",
        "sortingOrder": 7, "materials": [{"shader": "Standard", "name": "FireMat"}]}}],
    "children": [{"name": "Smoke", "components": [
      {"type": "ParticleSystem", "fields": {"maxParticles": -3, "emissionRate": 100}},
      {"type": "ParticleSystemRenderer", "fields": {"renderMode": 99}}]}]})"));
  ASSERT_TRUE(go);
  auto fire = go->getComponent<ParticleSystem>();
  auto renderer = go->getComponent<ParticleSystemRenderer>();
  ASSERT_TRUE(fire && renderer);
  EXPECT_TRUE(fire->isPlaying()) << "playOnAwake";
  // Render mode 4 in the JSON maps to Mesh.
  EXPECT_EQ(renderer->renderMode, engine::ParticleSystemRenderMode::Mesh);
  EXPECT_EQ(renderer->mesh, "Spark");
  EXPECT_EQ(renderer->sortingOrder, 7);
  ASSERT_TRUE(renderer->sharedMaterial());
  EXPECT_EQ(renderer->sharedMaterial()->name(), "FireMat");

  // Twice the clock: 2 a frame, capped at five.
  EXPECT_EQ(counts(*fire, 3), (std::vector<int>{2, 4, 5}));
  EXPECT_EQ(fire->particles().front().color, (engine::Color{1, 0.5f, 0, 1}));

  // Switched off it stops and empties; switched on again it plays from the start.
  go->setActive(false);
  EXPECT_FALSE(fire->isPlaying());
  EXPECT_EQ(fire->particleCount(), 0);
  go->setActive(true);
  EXPECT_TRUE(fire->isPlaying());
  // Switching the object on again counts as a second start, unlike resuming from a pause.
  EXPECT_EQ(fire->playCount(), 2);
  // At double speed a frame is 0.5 s, which at rate 4 gives 2 particles. Nothing expires within
  // three frames at a lifetime of 3 s, so 2, 4 and then 6 cut to 5 is what a restart from empty
  // must show.
  EXPECT_EQ(counts(*fire, 3), (std::vector<int>{2, 4, 5}));
  fire->emit(100);
  EXPECT_EQ(fire->particleCount(), 5) << "Emit keeps to the cap too";

  auto smoke = go->transform().getChild(0)->gameObject();
  auto smokeSystem = smoke->getComponent<ParticleSystem>();
  smokeSystem->play();
  frame(kFrame);
  EXPECT_EQ(smokeSystem->particleCount(), 0) << "a negative cap holds nothing";
  // An unknown render mode falls back to Billboard instead of keeping the number 99.
  EXPECT_EQ(smoke->getComponent<ParticleSystemRenderer>()->renderMode,
            engine::ParticleSystemRenderMode::Billboard);
  EXPECT_FALSE(log.texts(engine::LogLevel::Warning).empty()) << "render mode 99 is reported";

  // A huge simulation speed on a looping system does not spin: it fills up to its cap.
  smokeSystem->maxParticles = 50;
  // At rate 100 this frame asks for about 2.5e31 particles. A loop over each of them would not
  // end, so the work has to be bounded by the cap.
  smokeSystem->simulationSpeed = 1e30f;
  frame(kFrame);
  EXPECT_EQ(smokeSystem->particleCount(), 50);
  // Emptied first, so that particles left from the full system cannot hide what the negative rate
  // does.
  smokeSystem->clear();
  smokeSystem->simulationSpeed = 1;
  smokeSystem->emissionRate = -10;
  frame(kFrame);
  EXPECT_EQ(smokeSystem->particleCount(), 0) << "a negative rate emits nothing";
}

}  // namespace

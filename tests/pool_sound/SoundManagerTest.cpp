/*
 * Checks how sounds are started, muted, copied and removed on an engine whose frames the tests
 * step by hand. A test makes sources on new scene objects, hands them to the sound manager and
 * reads back the state of the source or of its copy. Lifetimes are watched through weak pointers:
 * a test drops its own pointer, then steps to either side of the end of the one-second clip.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "pool_sound/AudioInterface.h"
#include "pool_sound/PoolComponents.h"
#include "pool_sound/SoundManager.h"

using engine::AudioClip;
using engine::AudioSource;
using Orl::SoundManager;

namespace {

class SoundManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::reset();
    engine::Engine::instance().setDeterministic(true);
    engine::AudioMixer::reset();
    registerPoolComponents();
    // One second of silence at 8 kHz.
    clip = AudioClip::create("hit", 8000, 1, 8000);
    sm = SoundManager::Instance();
    step(1);
  }
  void TearDown() override {
    engine::AudioMixer::reset();
    engine::Engine::reset();
  }
  // With the default dt, nine frames make 0.9 s and two more make 1.1 s, which brackets the
  // one-second clip without landing on its end.
  static void step(int frames, double dt = 0.1) {
    for (int i = 0; i < frames; ++i) engine::Engine::instance().step(dt);
  }
  std::shared_ptr<AudioSource> source(const char* name) {
    auto s = engine::GameObject::create(name)->addComponent<AudioSource>();
    // Turned off so that a source found playing was started by the manager and not by its own
    // creation.
    s->playOnAwake = false;
    s->clip = clip;
    return s;
  }
  // Live copies of the object of that name at the top of the loaded scenes.
  static std::size_t count(const std::string& name) {
    std::size_t n = 0;
    for (engine::Scene* scene : engine::SceneManager::loadedScenes())
      for (const auto& go : scene->rootGameObjects())
        if (go->name() == name + "(Clone)" && !go->isDestroyPending()) ++n;
    return n;
  }
  // An object marked for destruction counts as dead even while some pointer still keeps its
  // memory.
  static bool alive(const std::weak_ptr<AudioSource>& s) {
    auto p = s.lock();
    return p && !p->gameObject()->isDestroyPending();
  }

  std::shared_ptr<AudioClip> clip;
  std::shared_ptr<SoundManager> sm;
};

TEST_F(SoundManagerTest, MusicSwitchMutesWithoutRestartingAndAStartStopsThePrevious) {
  // Music is switched off before the first start, to show that a muted start still plays, at
  // volume 0, instead of being skipped.
  sm->OnMusic(false);
  auto first = source("Theme");
  sm->PlayBackgroundMusic(first);
  EXPECT_TRUE(first->isPlaying());
  EXPECT_TRUE(first->loop);
  EXPECT_FLOAT_EQ(first->volume(), 0.0f);
  step(3);
  // No frame runs between this reading and the later comparison, so a restart would show as a time
  // of 0.
  const float at = first->time();
  EXPECT_GT(at, 0.0f);

  sm->OnMusic(true);
  EXPECT_TRUE(sm->MusicOn);
  EXPECT_FLOAT_EQ(first->volume(), 0.3f);
  EXPECT_FLOAT_EQ(first->time(), at);  // not restarted

  // A new volume applies to later calls only.
  sm->MusicVolume = 0.8f;
  EXPECT_FLOAT_EQ(first->volume(), 0.3f);
  auto second = source("Battle");
  sm->PlayBackgroundMusic(second);
  EXPECT_FALSE(first->isPlaying());
  EXPECT_FLOAT_EQ(second->volume(), 0.8f);
  EXPECT_EQ(sm->backgroundMusic(), second);
  sm->StopBackgroundMusic();
  EXPECT_FALSE(second->isPlaying());
  EXPECT_EQ(sm->backgroundMusic(), second);  // stays current
}

TEST_F(SoundManagerTest, EffectsSwitchMutesAmbientAndGatesEffects) {
  auto wind = source("Wind");
  sm->PlayAmbientSound(wind);
  EXPECT_FLOAT_EQ(wind->volume(), 0.3f);
  sm->OnSound(false);
  EXPECT_FLOAT_EQ(wind->volume(), 0.0f);
  EXPECT_TRUE(wind->isPlaying());

  auto kept = source("Kept");
  auto gone = source("Gone");
  // With effects off, all four calls return null, but they treat the source differently:
  // PlaySoundNotDestory and PlaySound2 leave it alone, while PlaySound still destroys the one it
  // was given.
  EXPECT_EQ(sm->PlaySoundNotDestory(kept, {1, 2, 3}, 1), nullptr);
  EXPECT_EQ(sm->PlaySound(gone, {1, 2, 3}, 1), nullptr);
  EXPECT_EQ(sm->PlaySound2(kept, {0, 0, 0}, 1), nullptr);
  EXPECT_EQ(sm->PlayAudio(clip, {0, 0, 0}, 1), nullptr);
  EXPECT_FALSE(kept->isPlaying());
  std::weak_ptr<AudioSource> goneRef = gone;
  gone.reset();
  EXPECT_FALSE(alive(goneRef));  // destroyed at once
  // A frame passes before looking at the kept source, so that a delayed destruction would show
  // too.
  step(1);
  EXPECT_TRUE(alive(kept));
  EXPECT_EQ(count("TempAudio"), 0u);
}

TEST_F(SoundManagerTest, CopiesPlayAtThePlaceAndGoAfterTheClipsNormalLength) {
  auto model = source("Model");
  // The model's volume differs from the 0.7 set below, so the copy's 0.7 must come from SfxVolume.
  model->setVolume(0.5f);
  struct Case {
    float pitch;
    float expectedPitch;
  };
  for (const Case c : {Case{1.0f, 1.0f}, Case{2.0f, 2.0f}}) {
    sm->SfxVolume = 0.7f;
    auto copy = sm->PlaySound2(model, {4, 5, 6}, c.pitch);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, model);
    EXPECT_TRUE(copy->isPlaying());
    EXPECT_FLOAT_EQ(copy->volume(), 0.7f);
    EXPECT_FLOAT_EQ(copy->pitch(), c.expectedPitch);
    EXPECT_EQ(copy->transform()->position(), engine::Vector3(4, 5, 6));
    EXPECT_FALSE(model->isPlaying());
    // The strong pointer is dropped next, leaving the scene to decide how long the copy lives.
    std::weak_ptr<AudioSource> ref = copy;
    copy.reset();
    // The clip lasts 1 s at pitch 1: at 2x it has stopped after 0.5 s but the copy waits.
    step(9);
    EXPECT_TRUE(alive(ref)) << c.pitch;
    step(2);
    EXPECT_FALSE(alive(ref)) << c.pitch;
  }
  EXPECT_TRUE(alive(model));

  auto own = source("Own");
  std::weak_ptr<AudioSource> ownRef = own;
  // Unlike PlaySound2, this plays the very source it is given, and the object goes away with the
  // sound.
  EXPECT_EQ(sm->PlaySound(own, {1, 0, 0}, 1), own);
  own.reset();
  step(9);
  EXPECT_TRUE(alive(ownRef));
  step(2);
  EXPECT_FALSE(alive(ownRef));

  std::weak_ptr<AudioSource> temp = sm->PlayAudio(clip, {0, 1, 0}, 1);
  ASSERT_TRUE(alive(temp));
  EXPECT_EQ(temp.lock()->gameObject()->name(), "TempAudio");
  EXPECT_EQ(temp.lock()->clip, clip);
  step(11);
  EXPECT_FALSE(alive(temp));
}

TEST_F(SoundManagerTest, InterfacesPlayCopiesAndClampTheIndex) {
  auto holder = engine::GameObject::create("Button");
  holder->transform().setPosition({2, 0, 0});
  auto list = holder->addComponent<AudiosInterface>();
  std::shared_ptr<AudioSource> sources[] = {source("A"), source("B"), source("C")};
  for (auto& s : sources) list->audios.push_back(s);
  sources[0]->setVolume(0.1f);

  struct Case {
    int index;
    const char* expected;
  };
  // With three sources, index 7 becomes 2 (C), -1 becomes 0 (A), and 1 stays as it is (B).
  for (const Case c : {Case{7, "C"}, Case{-1, "A"}, Case{1, "B"}}) {
    auto before = count(c.expected);
    list->Play(c.index);
    EXPECT_EQ(count(c.expected), before + 1) << c.index;
  }

  auto empty = holder->addComponent<AudioInterface>();
  empty->Play();  // no source: nothing
  auto one = engine::GameObject::create("Solo")->addComponent<AudioInterface>();
  one->audio = sources[1];
  // B already has a copy from the list above, so the check compares with an earlier count instead
  // of expecting 1.
  auto before = count("B");
  one->Play();
  EXPECT_EQ(count("B"), before + 1);
  // Three copies from the list and one from the single source; the component without a source adds
  // none, and no frame has run that could remove one.
  EXPECT_EQ(sm->pendingRemovals(), 4u);
}

}  // namespace

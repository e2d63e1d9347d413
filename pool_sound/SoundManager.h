#pragma once

#include <memory>
#include <vector>

#include "engine/Values.h"
#include "host/PersistentSingleton.h"

namespace engine {
class AudioClip;
class AudioSource;
class GameObject;
}  // namespace engine

namespace Orl {

// The one place the game plays sound through: a looping music slot, a looping ambient slot and
// one-shot effects at a world position, under two switches and three volumes. Nothing is kept
// from one run to the next. Effects it must remove are destroyed once their clip's length (at
// pitch 1) of scaled game time has passed.
class SoundManager : public Core::PersistentSingleton<SoundManager> {
 public:
  bool MusicOn = true;
  bool SfxOn = true;
  float MusicVolume = 0.3f;
  float SfxVolume = 1.0f;
  float AmbientVolume = 0.3f;

  std::shared_ptr<engine::AudioSource> backgroundMusic() const { return backgroundMusic_.lock(); }
  std::shared_ptr<engine::AudioSource> ambientSound() const { return ambientSound_.lock(); }

  void PlayBackgroundMusic(const std::shared_ptr<engine::AudioSource>& source);
  void StopBackgroundMusic();
  void PlayAmbientSound(const std::shared_ptr<engine::AudioSource>& source);
  void StopAmbientSound();
  void OnMusic(bool on);
  void OnSound(bool on);

  // Plays a temporary copy of the model's object; the copy's source, or null.
  std::shared_ptr<engine::AudioSource> PlaySound2(const std::shared_ptr<engine::AudioSource>& model,
                                                  const engine::Vector3& position, float pitch);
  // Plays the source itself and destroys its object when the clip has played.
  std::shared_ptr<engine::AudioSource> PlaySound(const std::shared_ptr<engine::AudioSource>& source,
                                                 const engine::Vector3& position, float pitch);
  std::shared_ptr<engine::AudioSource> PlaySoundNotDestory(
      const std::shared_ptr<engine::AudioSource>& source, const engine::Vector3& position,
      float pitch);
  // Plays the clip on a new object "TempAudio", destroyed when the clip has played.
  std::shared_ptr<engine::AudioSource> PlayAudio(const std::shared_ptr<engine::AudioClip>& clip,
                                                 const engine::Vector3& position, float pitch);

  void update() override;
  // Objects waiting for their clip to end.
  std::size_t pendingRemovals() const { return removals_.size(); }

 private:
  struct Removal {
    std::weak_ptr<engine::GameObject> object;
    double at = 0;
  };
  void startEffect(engine::AudioSource& source, const engine::Vector3& position, float pitch);
  void removeAfterClip(const engine::AudioSource& source);

  std::weak_ptr<engine::AudioSource> backgroundMusic_;
  std::weak_ptr<engine::AudioSource> ambientSound_;
  std::vector<Removal> removals_;
};

}  // namespace Orl

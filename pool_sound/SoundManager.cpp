/*
 * Plays sound on three paths: a music slot, an ambient slot and one-shot effects. The slots hold
 * weak references, so they keep no source alive and skip one that is gone. Every effect passes
 * through startEffect; those that must disappear are also entered by removeAfterClip, and update()
 * destroys them once their time has come.
 */
#include "pool_sound/SoundManager.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/SceneBuilder.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"

namespace Orl {

using engine::AudioSource;

namespace {

// Called even with volume 0: a muted source keeps running, so switching it on later needs only a
// volume change.
void startSlot(AudioSource& source, float volume) {
  source.setVolume(volume);
  source.loop = true;
  source.play();
}

}  // namespace

void SoundManager::PlayBackgroundMusic(const std::shared_ptr<AudioSource>& source) {
  // The old source must be stopped before the slot is overwritten, as the slot is the only link to
  // it here. Passing null just empties the slot.
  if (auto current = backgroundMusic_.lock()) current->stop();
  backgroundMusic_ = source;
  if (source) startSlot(*source, MusicOn ? MusicVolume : 0.0f);
}

void SoundManager::StopBackgroundMusic() {
  // The source stays in the slot, so OnMusic can still set its volume but will not start it again.
  if (auto current = backgroundMusic_.lock()) current->stop();
}

void SoundManager::PlayAmbientSound(const std::shared_ptr<AudioSource>& source) {
  if (auto current = ambientSound_.lock()) current->stop();
  ambientSound_ = source;
  if (source) startSlot(*source, SfxOn ? AmbientVolume : 0.0f);
}

void SoundManager::StopAmbientSound() {
  if (auto current = ambientSound_.lock()) current->stop();
}

void SoundManager::OnMusic(bool on) {
  if (auto music = backgroundMusic_.lock()) music->setVolume(on ? MusicVolume : 0.0f);
  MusicOn = on;
}

// The switch acts on the ambient slot at once, but effects already playing keep their volume; only
// new ones are held back.
void SoundManager::OnSound(bool on) {
  SfxOn = on;
  if (auto ambient = ambientSound_.lock()) ambient->setVolume(on ? AmbientVolume : 0.0f);
}

void SoundManager::startEffect(AudioSource& source, const engine::Vector3& position, float pitch) {
  source.transform()->setPosition(position);
  source.setVolume(SfxVolume);
  source.play();
  // The pitch goes on after the start, and only when asked for.
  if (pitch != 1.0f) source.setPitch(pitch);
}

void SoundManager::removeAfterClip(const AudioSource& source) {
  // The clip's length at pitch 1, whatever the pitch: a faster effect ends early and waits.
  const double length = source.clip ? source.clip->length() : 0.0;
  // A 2 second clip started at time 10 is due at 12. Without a clip the object is due immediately
  // and goes at the next update().
  removals_.push_back({source.gameObject()->shared(), engine::Time::time() + length});
}

std::shared_ptr<AudioSource> SoundManager::PlaySound2(const std::shared_ptr<AudioSource>& model,
                                                      const engine::Vector3& position,
                                                      float pitch) {
  if (!SfxOn || !model || !model->gameObject()) return nullptr;
  // Copying the whole object lets one model sound several times at once, while the model itself is
  // neither moved nor destroyed.
  auto copy = engine::instantiate(*model->gameObject());
  if (!copy) return nullptr;
  auto source = copy->getComponent<AudioSource>();
  if (!source) {
    engine::destroy(copy);
    return nullptr;
  }
  source->clip = model->clip;
  startEffect(*source, position, pitch);
  removeAfterClip(*source);
  return source;
}

std::shared_ptr<AudioSource> SoundManager::PlaySound(const std::shared_ptr<AudioSource>& source,
                                                     const engine::Vector3& position, float pitch) {
  if (!source || !source->gameObject()) return nullptr;
  if (!SfxOn) {
    // The caller gives the object away: with effects off it is destroyed now rather than after
    // playing.
    engine::destroy(source->gameObject()->shared());
    return nullptr;
  }
  startEffect(*source, position, pitch);
  removeAfterClip(*source);
  return source;
}

std::shared_ptr<AudioSource> SoundManager::PlaySoundNotDestory(
    const std::shared_ptr<AudioSource>& source, const engine::Vector3& position, float pitch) {
  if (!SfxOn || !source || !source->gameObject()) return nullptr;
  startEffect(*source, position, pitch);
  return source;
}

std::shared_ptr<AudioSource> SoundManager::PlayAudio(const std::shared_ptr<engine::AudioClip>& clip,
                                                     const engine::Vector3& position, float pitch) {
  if (!SfxOn) return nullptr;
  auto go = engine::GameObject::create("TempAudio");
  auto source = go->addComponent<AudioSource>();
  source->playOnAwake = false;
  source->clip = clip;
  startEffect(*source, position, pitch);
  removeAfterClip(*source);
  return source;
}

void SoundManager::update() {
  const double now = engine::Time::time();
  std::erase_if(removals_, [now](const Removal& r) {
    auto go = r.object.lock();
    // An object already destroyed or about to be only loses its entry, so destroy is not called on
    // it twice.
    if (!go || go->isDestroyPending()) return true;
    if (now < r.at) return false;
    engine::destroy(go);
    return true;
  });
}

}  // namespace Orl

#include "pool_sound/PoolSoundBindings.h"

#include "bind/ComponentClasses.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "pool_sound/AudioInterface.h"
#include "pool_sound/RecyleInterface.h"
#include "pool_sound/RecyleObj.h"
#include "pool_sound/SoundManager.h"

namespace {

using engine::AudioSource;
using engine::Vector3;
using SourceRef = std::weak_ptr<AudioSource>;

void publishSoundManager(script::Runtime& rt) {
  using Orl::SoundManager;
  ComponentClasses::publish<SoundManager>(
      rt, "Orl.SoundManager", "Music, ambient sound and effects under two switches and volumes.")
      .staticProperty(
          "Instance", [] { return std::weak_ptr<SoundManager>(SoundManager::Instance()); },
          "The one manager, made on first use and kept across scene loads.")
      .field("MusicOn", &SoundManager::MusicOn, "Background music audible.")
      .field("SfxOn", &SoundManager::SfxOn,
             "Effects and the ambient sound audible; when false no effect is played.")
      .field("MusicVolume", &SoundManager::MusicVolume, "Volume given to the background music.")
      .field("SfxVolume", &SoundManager::SfxVolume, "Volume given to each effect.")
      .field("AmbientVolume", &SoundManager::AmbientVolume, "Volume given to the ambient sound.")
      .property(
          "backgroundMusic", [](SoundManager& m) { return SourceRef(m.backgroundMusic()); },
          "The current music source, or nil.")
      .method("PlayBackgroundMusic", &SoundManager::PlayBackgroundMusic,
              {"Stops the current music and loops this source at the music volume (0 when the "
               "music is off).",
               {"source"}})
      .method("StopBackgroundMusic", &SoundManager::StopBackgroundMusic,
              "Stops the current music; it stays current.")
      .method("PlayAmbientSound", &SoundManager::PlayAmbientSound,
              {"Stops the current ambient sound and loops this source at the ambient volume (0 "
               "when effects are off).",
               {"source"}})
      .method("StopAmbientSound", &SoundManager::StopAmbientSound,
              "Stops the current ambient sound.")
      .method("OnMusic", &SoundManager::OnMusic,
              {"Mutes or unmutes the music without restarting it, and keeps the switch.", {"on"}})
      .method("OnSound", &SoundManager::OnSound,
              {"Keeps the effects switch and mutes or unmutes the ambient sound.", {"on"}})
      .method("PlaySound2",
              [](SoundManager& m, std::shared_ptr<AudioSource> model, Vector3 position,
                 float pitch) { return SourceRef(m.PlaySound2(model, position, pitch)); },
              {"Plays a copy of the model's object at the position, removed when its clip has "
               "played; the copy's source or nil.",
               {"source", "position", "pitch"}})
      .method("PlaySound",
              [](SoundManager& m, std::shared_ptr<AudioSource> source, Vector3 position,
                 float pitch) { return SourceRef(m.PlaySound(source, position, pitch)); },
              {"Plays the source at the position and removes its object when its clip has played; "
               "with effects off the object is removed at once and nil returned.",
               {"source", "position", "pitch"}})
      .method("PlaySoundNotDestory",
              [](SoundManager& m, std::shared_ptr<AudioSource> source, Vector3 position,
                 float pitch) { return SourceRef(m.PlaySoundNotDestory(source, position, pitch)); },
              {"Plays the source at the position and keeps it; nil with effects off.",
               {"source", "position", "pitch"}})
      .method("PlayAudio",
              [](SoundManager& m, std::shared_ptr<engine::AudioClip> clip, Vector3 position,
                 float pitch) { return SourceRef(m.PlayAudio(clip, position, pitch)); },
              {"Plays the clip on a new object \"TempAudio\", removed when the clip has played.",
               {"clip", "position", "pitch"}});

  ComponentClasses::publish<AudioInterface>(rt, "AudioInterface",
                                            "Plays its audio source through the sound manager.")
      .field("audio", &AudioInterface::audio, "The source played.")
      .method("Play", &AudioInterface::Play,
              "Plays a copy of the source at this object's place, pitch 1.");
  ComponentClasses::publish<AudiosInterface>(
      rt, "AudiosInterface", "Plays one of its audio sources through the sound manager.")
      .field("audios", &AudiosInterface::audios, "The sources.")
      .method("Play", &AudiosInterface::Play,
              {"Plays a copy of the source at the index, kept within the list, at this "
               "object's place.",
               {"index"}});
}

}  // namespace

void publishPoolSound(script::Runtime& rt) {
  publishSoundManager(rt);
  ComponentClasses::publish<RecyleObj>(rt, "RecyleObj", "A part reset when its object is reused.")
      .method("Reuse", [](RecyleObj& r) { r.Reuse(); }, {"Resets the part for reuse.", {}})
      .method("Recyle", [](RecyleObj& r) { r.Recyle(); }, {"Stills the part.", {}});
  ComponentClasses::publish<RecyleInterface>(rt, "RecyleInterface",
                                             "Resets the listed parts of a pooled object.")
      .method("Reuse", &RecyleInterface::Reuse, {"Calls Reuse on every listed part in order.", {}})
      .method("Recyle", &RecyleInterface::Recyle,
              {"Calls Recyle on every listed part in order.", {}})
      .field("recyleObjs", &RecyleInterface::recyleObjs,
             "The parts in the order they are reset. Reading gives a copy of the list; assign a "
             "whole list (a table or an array) to replace it.")
      .property(
          "count", [](const RecyleInterface& r) { return static_cast<int>(r.recyleObjs.size()); },
          "Number of listed parts.");
}

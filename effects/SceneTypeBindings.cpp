/*
 * Registers the camera, audio clip and audio source types with a script runtime. Each chain names
 * a class and then adds its members with their help text. Fields are bound straight to C++
 * members, while properties go through small lambdas that call the getters and setters.
 */
#include "effects/SceneTypeBindings.h"

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/camera/Camera.h"
#include "host/ComponentClasses.h"
#include "script/Class.h"

using engine::Vector3;

void publishSceneTypes(script::Runtime& rt) {
  using engine::Camera;
  // The two component types are published through ComponentClasses, the audio clip through
  // script::Class directly.
  ComponentClasses::publish<Camera>(rt, "Engine.Camera", "A camera: projection and viewport.")
      .staticProperty(
          "main",
          [] {
            // Camera::main() gives a raw pointer, so shared_from_this() finds the shared owner and
            // the cast brings it back to Camera. Handing out a weak pointer means that a script
            // holding the result does not keep the camera alive. Without a main camera the pointer
            // is empty, which the help text describes as nil.
            Camera* c = Camera::main();
            return c ? std::weak_ptr<Camera>(
                           std::static_pointer_cast<Camera>(c->shared_from_this()))
                     : std::weak_ptr<Camera>();
          },
          "The enabled camera tagged \"MainCamera\", or nil.")
      .field("fieldOfView", &Camera::fieldOfView, "Vertical field of view in degrees.")
      .field("orthographic", &Camera::orthographic, "Orthographic rather than perspective.")
      .field("orthographicSize", &Camera::orthographicSize, "Half the view height, world units.")
      .field("nearClipPlane", &Camera::nearClipPlane, "Near plane distance.")
      .field("farClipPlane", &Camera::farClipPlane, "Far plane distance.")
      .field("depth", &Camera::depth, "Cameras render from low to high depth.")
      .field("cullingMask", &Camera::cullingMask, "Layers the camera sees, one bit each.")
      .method("WorldToScreenPoint", &Camera::worldToScreenPoint,
              {"Pixels from the lower left, z the depth in front of the camera.", {"position"}})
      .method("WorldToViewportPoint", &Camera::worldToViewportPoint,
              {"0 to 1 across the viewport, z the depth in front of the camera.", {"position"}})
      .method("ScreenToWorldPoint", &Camera::screenToWorldPoint,
              {"The world point at depth z behind the pixel.", {"position"}})
      .method("ViewportToWorldPoint", &Camera::viewportToWorldPoint,
              {"The world point at depth z behind the viewport point.", {"position"}});

  using engine::AudioClip;
  // Both properties have a getter and no setter, so they offer scripts nothing to write through.
  script::Class<AudioClip>(rt, "Engine.AudioClip", "Sound read from a file.")
      .property(
          "length", [](AudioClip& c) { return c.length(); }, "Seconds at pitch 1.")
      .property(
          "channels", [](AudioClip& c) { return c.channels(); }, "Channels of the sound.");

  using engine::AudioSource;
  // clip, loop and mute are plain members that scripts write directly. Volume and pitch go through
  // setVolume and setPitch, so script writes take the same path as C++ callers. isPlaying has no
  // setter; the state is changed with Play and Stop.
  ComponentClasses::publish<AudioSource>(rt, "Engine.AudioSource", "Plays a clip.")
      .field("clip", &AudioSource::clip, "The clip played.")
      .field("loop", &AudioSource::loop, "Starts over at the end.")
      .field("mute", &AudioSource::mute, "Silent while true.")
      .property(
          "volume", [](AudioSource& s) { return s.volume(); },
          [](AudioSource& s, float v) { s.setVolume(v); }, "0 to 1.")
      .property(
          "pitch", [](AudioSource& s) { return s.pitch(); },
          [](AudioSource& s, float p) { s.setPitch(p); }, "Playback speed, 0 to 3.")
      .property(
          "isPlaying", [](AudioSource& s) { return s.isPlaying(); }, "Playing now.")
      .method("Play", &AudioSource::play, "Plays from the start.")
      .method("Stop", &AudioSource::stop, "Stops and rewinds.");
}

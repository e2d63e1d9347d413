/*
 * Makes the particle system and its renderer available to scripts, along with the enums their
 * members use. Emission settings are plain fields, the running state is read-only, and playback
 * changes through methods such as Play, Stop and Pause. Those methods take an optional flag for
 * the children, and leaving it out means true. Simulation and drawing are separate components: the
 * system owns the particles' behaviour and the renderer beside it decides how they look.
 */
#include "engine/render/ParticleSystem.h"

#include <optional>

#include "bind/ComponentClasses.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "script/Class.h"

namespace bind {

// Particle systems and their renderer.
void publishParticleSystem(script::Runtime& rt) {
  using engine::ParticleSystem;
  using engine::ParticleSystemStopBehavior;
  using Flag = std::optional<bool>;
  // The choice matters for what is seen after a stop: StopEmitting lets the live particles finish,
  // while StopEmittingAndClear removes them at once.
  script::Enum<ParticleSystemStopBehavior>(rt, "Engine.ParticleSystemStopBehavior",
                                           "What Stop does with the live particles.")
      .value("StopEmittingAndClear", ParticleSystemStopBehavior::StopEmittingAndClear)
      .value("StopEmitting", ParticleSystemStopBehavior::StopEmitting);
  // The fields are written straight into the system with no range check or notification. They work
  // together: at an emissionRate of 10 and a startLifetime of 5 about 50 particles are alive in a
  // steady state, unless maxParticles is lower, say 30, and caps them. With a simulationSpeed of
  // 2, a duration of 5 passes in 2.5 seconds of the clock. State such as isPlaying and time has a
  // getter and no setter, so a script can change it only by way of the methods.
  ComponentClasses::publish<ParticleSystem>(rt, "Engine.ParticleSystem",
                                            "Emits particles on the game clock.")
      .field("playOnAwake", &ParticleSystem::playOnAwake, "Plays when the object awakes.")
      .field("duration", &ParticleSystem::duration, "Seconds of one emission cycle.")
      .field("loop", &ParticleSystem::loop, "Starts a new cycle at the end of one.")
      .field("startDelay", &ParticleSystem::startDelay, "Seconds before emission begins.")
      .field("startLifetime", &ParticleSystem::startLifetime, "Seconds a particle lives.")
      .field("startSpeed", &ParticleSystem::startSpeed, "Speed along the object's forward axis.")
      .field("startSize", &ParticleSystem::startSize, "Size of a new particle.")
      .field("startColor", &ParticleSystem::startColor, "Colour of a new particle.")
      .field("emissionRate", &ParticleSystem::emissionRate, "Particles per second.")
      .field("maxParticles", &ParticleSystem::maxParticles, "Most live particles at once.")
      .field("simulationSpeed", &ParticleSystem::simulationSpeed,
             "Multiplies the clock the system runs on.")
      .field("useUnscaledTime", &ParticleSystem::useUnscaledTime, "Ignores the time scale.")
      .property(
          "isPlaying", [](ParticleSystem& p) { return p.isPlaying(); }, "Playing now.")
      .property(
          "isPaused", [](ParticleSystem& p) { return p.isPaused(); }, "Paused now.")
      .property(
          "isStopped", [](ParticleSystem& p) { return p.isStopped(); },
          "Stopped with no live particles.")
      .property(
          "isEmitting", [](ParticleSystem& p) { return p.isEmitting(); }, "Emitting now.")
      .property(
          "particleCount", [](ParticleSystem& p) { return p.particleCount(); }, "Live particles.")
      .property(
          "time", [](ParticleSystem& p) { return p.time(); }, "Seconds into the current cycle.")
      .method("Play", [](ParticleSystem& p, Flag children) { p.play(children.value_or(true)); },
              {"Plays from the start, or resumes when paused; children too unless false.",
               {"withChildren"}})
      .method("Stop",
              [](ParticleSystem& p, Flag children, std::optional<ParticleSystemStopBehavior> how) {
                // The two arguments default separately. A bare Stop reaches the children and uses
                // StopEmitting, so isEmitting can be false while isStopped is still false, until
                // the last live particle is gone. An explicit false for the children is kept, as
                // value_or replaces only a missing value.
                p.stop(children.value_or(true),
                       how.value_or(ParticleSystemStopBehavior::StopEmitting));
              },
              {"Ends emission; children too unless false.", {"withChildren", "stopBehavior"}})
      .method("Pause", [](ParticleSystem& p, Flag children) { p.pause(children.value_or(true)); },
              {"Holds emission and particles still; children too unless false.", {"withChildren"}})
      .method("Clear", [](ParticleSystem& p, Flag children) { p.clear(children.value_or(true)); },
              {"Removes the live particles; children too unless false.", {"withChildren"}})
      .method("IsAlive",
              [](ParticleSystem& p, Flag children) { return p.isAlive(children.value_or(true)); },
              {"Playing or with live particles; children too unless false.", {"withChildren"}})
      .method("Emit", &ParticleSystem::emit, {"Emits this many particles now.", {"count"}});

  using engine::ParticleSystemRenderer;
  using engine::ParticleSystemRenderMode;
  // Registered before the renderer, whose renderMode field carries this type. The Mesh mode goes
  // with the renderer's mesh field, which names the mesh to draw.
  script::Enum<ParticleSystemRenderMode>(rt, "Engine.ParticleSystemRenderMode",
                                         "How each particle is drawn.")
      .value("Billboard", ParticleSystemRenderMode::Billboard)
      .value("Stretch", ParticleSystemRenderMode::Stretch)
      .value("HorizontalBillboard", ParticleSystemRenderMode::HorizontalBillboard)
      .value("VerticalBillboard", ParticleSystemRenderMode::VerticalBillboard)
      .value("Mesh", ParticleSystemRenderMode::Mesh)
      .value("None", ParticleSystemRenderMode::None);
  // Has Renderer as its base, unlike the particle system itself. The size limits are fractions of
  // the viewport height, not world units: a maxParticleSize of 0.5 in a viewport 1080 pixels high
  // limits a particle to 540 pixels. minParticleSize should not exceed it, and nothing here checks
  // that.
  ComponentClasses::publish<ParticleSystemRenderer, engine::Renderer>(
      rt, "Engine.ParticleSystemRenderer", "Draws the particles of the system beside it.")
      .field("renderMode", &ParticleSystemRenderer::renderMode, "Billboards, stretched or meshes.")
      .field("mesh", &ParticleSystemRenderer::mesh, "The mesh drawn per particle, by name.")
      .field("maxParticleSize", &ParticleSystemRenderer::maxParticleSize,
             "Largest particle, as a fraction of the viewport height.")
      .field("minParticleSize", &ParticleSystemRenderer::minParticleSize,
             "Smallest particle, as a fraction of the viewport height.")
      .field("lengthScale", &ParticleSystemRenderer::lengthScale, "Stretch along the velocity.")
      .field("velocityScale", &ParticleSystemRenderer::velocityScale, "Stretch by the speed.")
      .field("sortingFudge", &ParticleSystemRenderer::sortingFudge,
             "Shift in the order of transparent objects.");
}

}  // namespace bind

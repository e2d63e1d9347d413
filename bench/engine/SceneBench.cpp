/*
 * Measures four engine paths: ray casts, world-to-screen conversion, camera image effects and
 * audio mixing. The first two time the engine against the same work done directly with Bullet or
 * glm, taking turns within each iteration, and report the ratio; the last two time the engine
 * alone. The engine's state is global, so each benchmark resets it before building its scene and
 * again at the end, and keeps its game objects alive through local shared pointers while it
 * measures.
 */
#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraListener.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/RenderPass.h"
#include "engine/render/RenderTexture.h"

namespace {

using Clock = std::chrono::steady_clock;
double since(Clock::time_point t0) {
  return std::chrono::duration<double>(Clock::now() - t0).count();
}

constexpr int kGrid = 100;  // 100 x 100 = 10,000 boxes
constexpr int kRays = 256;

// Row by row, three units apart, at height 0: box 205 has column 5 and row 2 and so stands at (15,
// 0, 6).
engine::Vector3 boxAt(int i) {
  return {static_cast<float>(i % kGrid) * 3.0f, 0, static_cast<float>(i / kGrid) * 3.0f};
}

// Rays from above the grid down onto it, spread over its area (some between boxes).
std::vector<std::pair<engine::Vector3, engine::Vector3>> rays() {
  std::vector<std::pair<engine::Vector3, engine::Vector3>> out;
  for (int i = 0; i < kRays; ++i) {
    // 37 and 91 share no factor with 300, so x and z each take 256 different values. Ray 0 starts
    // at (0, 10, 0), has drifted to x 0.475 and z 0.285 at the box tops (y 0.5) and hits box 0;
    // ray 1 starts at (37, 10, 91) and passes between the boxes at x 36 and 39.
    const float x = static_cast<float>((i * 37) % 300), z = static_cast<float>((i * 91) % 300);
    out.push_back({{x, 10, z}, {0.05f, -1, 0.03f}});
  }
  return out;
}

// The reference: the same boxes in a collision world of their own, cast at directly.
struct DirectWorld {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  // Member order matters: the world keeps pointers to the three members above, so it must be built
  // after them and destroyed before them.
  btCollisionWorld world{&dispatcher, &broadphase, &config};
  btBoxShape shape{btVector3(0.5f, 0.5f, 0.5f)};
  std::vector<std::unique_ptr<btCollisionObject>> objects;
  DirectWorld() {
    shape.setMargin(0);
    for (int i = 0; i < kGrid * kGrid; ++i) {
      auto o = std::make_unique<btCollisionObject>();
      o->setCollisionShape(&shape);
      const engine::Vector3 p = boxAt(i);
      o->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
      world.addCollisionObject(o.get());
      objects.push_back(std::move(o));
    }
    world.updateAabbs();
  }
  ~DirectWorld() {
    // Taken out while the world and the objects both still exist, as the world holds plain
    // pointers to them.
    for (auto& o : objects) world.removeCollisionObject(o.get());
  }
};

void BM_RaycastInto10000Boxes(benchmark::State& state) {
  engine::Engine::reset();
  engine::Engine::instance().setDeterministic(true);
  std::vector<std::shared_ptr<engine::GameObject>> objects;
  for (int i = 0; i < kGrid * kGrid; ++i) {
    auto go = engine::GameObject::create("box");
    go->transform().setPosition(boxAt(i));
    go->addComponent<engine::BoxCollider>();
    objects.push_back(go);
  }
  DirectWorld direct;
  const auto cases = rays();
  engine::RaycastHit hit;
  // Done before the clock starts, so that its cost is not counted in the engine's time for the
  // first casts.
  engine::Physics::syncTransforms();
  double engineSeconds = 0, directSeconds = 0;
  long casts = 0, hits = 0, directHits = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    for (const auto& [from, dir] : cases)
      hits += engine::Physics::raycast(from, dir, hit, 100.0f) ? 1 : 0;
    engineSeconds += since(t0);
    t0 = Clock::now();
    for (const auto& [from, dir] : cases) {
      // The direction is not of unit length, so it is normalized first; the segment is then 100
      // units long, the same reach the engine's cast is given.
      const engine::Vector3 to = from + glm::normalize(dir) * 100.0f;
      btCollisionWorld::ClosestRayResultCallback cb(btVector3(from.x, from.y, from.z),
                                                    btVector3(to.x, to.y, to.z));
      direct.world.rayTest(cb.m_rayFromWorld, cb.m_rayToWorld, cb);
      directHits += cb.hasHit() ? 1 : 0;
    }
    directSeconds += since(t0);
    casts += kRays;
  }
  // The times compare only if both sides did the same work, so the hit totals over all iterations
  // must match.
  if (hits != directHits) state.SkipWithError("the two worlds disagree about the hits");
  state.counters["engine_ns_per_ray"] = engineSeconds / static_cast<double>(casts) * 1e9;
  state.counters["bullet_ns_per_ray"] = directSeconds / static_cast<double>(casts) * 1e9;
  state.counters["ratio_engine_to_bullet"] = engineSeconds / directSeconds;
  state.counters["hit_share"] = static_cast<double>(hits) / static_cast<double>(casts);
  objects.clear();
  engine::Engine::reset();
}
BENCHMARK(BM_RaycastInto10000Boxes)->Unit(benchmark::kMicrosecond);

void BM_WorldToScreen100000Points(benchmark::State& state) {
  engine::Engine::reset();
  engine::Application::configure({{"screen", {{"width", 1334}, {"height", 750}}}});
  auto go = engine::GameObject::create("Cam");
  go->transform().setPosition({1, 5, -10});
  go->transform().setEulerAngles({20, 10, 0});
  auto cam = go->addComponent<engine::Camera>();
  std::vector<engine::Vector3> in(100000), out(in.size()), ref(in.size());
  // The periods 101, 37 and 53 repeat together only after 198,061 points, so the 100,000 inputs
  // are all different.
  for (std::size_t i = 0; i < in.size(); ++i)
    in[i] = {static_cast<float>(i % 101) - 50, static_cast<float>(i % 37) - 18,
             static_cast<float>(i % 53)};
  double engineSeconds = 0, handSeconds = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    cam->worldToScreenPoints(in, out);
    benchmark::DoNotOptimize(out.data());
    engineSeconds += since(t0);
    // The same conversion written out with glm.
    t0 = Clock::now();
    const glm::mat4 view = cam->worldToCameraMatrix();
    const glm::mat4 vp = cam->projectionMatrix() * view;
    const float w = 1334, h = 750;
    for (std::size_t i = 0; i < in.size(); ++i) {
      const glm::vec4 clip = vp * glm::vec4(in[i], 1.0f);
      const glm::vec4 v = view * glm::vec4(in[i], 1.0f);
      // Maps -1..1 to pixels: a clip.x / clip.w of 0 lands at 667, half of 1334. The view looks
      // along negative z, so -v.z is the depth in front of the camera.
      ref[i] = {(clip.x / clip.w * 0.5f + 0.5f) * w, (clip.y / clip.w * 0.5f + 0.5f) * h, -v.z};
    }
    benchmark::DoNotOptimize(ref.data());
    handSeconds += since(t0);
  }
  state.counters["ratio_engine_to_glm"] = engineSeconds / handSeconds;
  engine::Engine::reset();
}
BENCHMARK(BM_WorldToScreen100000Points)->Unit(benchmark::kMicrosecond);

// An image effect as the bloom components are: three blits through temporaries.
class ThreeBlits : public engine::ComponentOf<ThreeBlits>, public engine::ImageEffect {
 public:
  std::shared_ptr<engine::Material> material =
      std::make_shared<engine::Material>(engine::Shader::find("Hidden/BlitCopy"));
  void onRenderImage(const std::shared_ptr<engine::RenderTexture>& src,
                     const std::shared_ptr<engine::RenderTexture>& dst) override {
    // A quarter of the source in each direction, by integer division: 1334 x 750 gives 333 x 187.
    // Each call gives back the temporary it took.
    auto a = engine::RenderTexture::getTemporary(src->width() / 4, src->height() / 4);
    material->setFloat("_BlurAmount", 1);
    engine::Graphics::blit(src, a, material, 0);
    engine::Graphics::blit(a, dst, material, 0);
    engine::RenderTexture::releaseTemporary(a);
  }
};

void BM_RenderPass10Cameras3Effects(benchmark::State& state) {
  engine::Engine::reset();
  engine::Engine::instance().setDeterministic(true);
  engine::Graphics::reset();
  std::vector<std::shared_ptr<engine::GameObject>> objects;
  for (int i = 0; i < 10; ++i) {
    auto go = engine::GameObject::create("Cam" + std::to_string(i));
    // Depths run from 10 down to 1, so the order by depth is the reverse of the order of creation.
    if (auto cam = go->addComponent<engine::Camera>()) cam->depth = static_cast<float>(10 - i);
    for (int e = 0; e < 3; ++e) go->addComponent<ThreeBlits>();
    objects.push_back(go);
  }
  engine::Engine::instance().step(0.0);
  for (auto _ : state) engine::RenderPass::run();
  objects.clear();
  engine::Graphics::reset();
  engine::Engine::reset();
}
BENCHMARK(BM_RenderPass10Cameras3Effects)->Unit(benchmark::kMicrosecond);

void BM_Mix64SourcesToWav(benchmark::State& state) {
  engine::Engine::reset();
  engine::Engine::instance().setDeterministic(true);
  engine::AudioMixer::reset();
  auto clip = engine::AudioClip::create("tone", 44100 * 2, 2, 44100);
  // Two values per sample, one for each channel: 88,200 samples need 176,400 floats.
  std::vector<float> samples(static_cast<std::size_t>(clip->samples()) * 2);
  // A quiet ramp that peaks at 0.0099: even 64 sources at their peaks together add up to about
  // 0.63, below a full scale of 1.
  for (std::size_t i = 0; i < samples.size(); ++i)
    samples[i] = 0.01f * static_cast<float>(i % 100) / 100.0f;
  clip->setData(samples, 0);
  std::vector<std::shared_ptr<engine::GameObject>> objects;
  for (int i = 0; i < 64; ++i) {
    auto go = engine::GameObject::create("src");
    auto s = go->addComponent<engine::AudioSource>();
    s->clip = clip;
    s->loop = true;
    // Pitches run from 0.5 to about 1.48, different for every source. Even at 0.5 the two-second
    // clip lasts only four seconds, so without looping the sources would fall silent before the
    // ten seconds are over.
    s->setPitch(0.5f + static_cast<float>(i) / 64.0f);
    s->play();
    objects.push_back(go);
  }
  const std::string path = "/tmp/lh_bench_mix_" + std::to_string(::getpid()) + ".wav";
  constexpr double kSeconds = 10;
  double wall = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    std::string error;
    if (!engine::AudioMixer::startRecording(path, &error)) state.SkipWithError(error.c_str());
    for (int f = 0; f < static_cast<int>(kSeconds * 30); ++f) engine::AudioMixer::advance(1.0 / 30);
    if (!engine::AudioMixer::finishRecording(&error)) state.SkipWithError(error.c_str());
    wall += since(t0);
  }
  std::remove(path.c_str());
  // Seconds of audio per second of wall time, with starting and finishing the recording included:
  // two iterations in 0.5 s give 40.
  state.counters["times_real_time"] = kSeconds * static_cast<double>(state.iterations()) / wall;
  objects.clear();
  engine::AudioMixer::reset();
  engine::Engine::reset();
}
BENCHMARK(BM_Mix64SourcesToWav)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

/*
 * Keeps a log of blits in place of drawing them. Each blit that gets past the pass check becomes a
 * BlitRecord at the back of one shared deque, tagged with the frame count and the camera name last
 * given to setCurrentCamera, so that name has to be set before the blits it should mark. The state
 * is one function-local object, shared by all callers until reset() empties it.
 */
#include "engine/render/Graphics.h"

#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"

namespace engine {

namespace {

struct State {
  std::deque<BlitRecord> records;
  bool invertCulling = false;
  std::string camera;
};

State& state() {
  static State s;
  return s;
}

}  // namespace

void Graphics::blit(const std::shared_ptr<RenderTexture>& source,
                    const std::shared_ptr<RenderTexture>& destination) {
  blit(source, destination, nullptr, -1);
}

void Graphics::blit(const std::shared_ptr<RenderTexture>& source,
                    const std::shared_ptr<RenderTexture>& destination,
                    const std::shared_ptr<Material>& material, int pass) {
  if (material && material->shader() && pass >= material->shader()->passCount()) {
    Log::error("Graphics.Blit: pass " + std::to_string(pass) + " is not in shader " +
               material->shader()->name());
    return;
  }
  if (source && source == destination)
    Log::warning("Graphics.Blit: " + source->name() + " is both source and destination");
  State& s = state();
  BlitRecord r;
  r.frame = Time::frameCount();
  r.source = source;
  r.destination = destination;
  r.material = material;
  r.pass = pass;
  if (material) r.properties = material->properties();
  r.camera = s.camera;
  s.records.push_back(std::move(r));
  // One record comes in per call, so dropping one is enough: the 4097th blit pushes out the
  // oldest.
  if (s.records.size() > kRecordLimit) s.records.pop_front();
  // Reached only by blits that were recorded; a refused pass leaves the count alone.
  if (destination) ++destination->writes_;
}

const std::deque<BlitRecord>& Graphics::blits() { return state().records; }
void Graphics::clearRecords() { state().records.clear(); }
bool Graphics::invertCulling() { return state().invertCulling; }
void Graphics::setInvertCulling(bool on) { state().invertCulling = on; }
void Graphics::setCurrentCamera(std::string name) { state().camera = std::move(name); }

void Graphics::reset() {
  State& s = state();
  s.records.clear();
  s.invertCulling = false;
  s.camera.clear();
  RenderTexture::resetPool();
  Shader::reset();
}

}  // namespace engine

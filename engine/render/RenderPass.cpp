/*
 * Runs the render pass of a frame without drawing pixels: it calls the camera callbacks, works out
 * what each camera sees and records the result. The engine's late-update hook calls run, which
 * clears the visibility flags and then handles the cameras one by one through renderCamera. The
 * records live in one static list that run refills and lastFrame exposes, so a reference from
 * lastFrame shows new contents after the next pass. Callbacks may change the scene, which is why
 * enabled states and component lists are read again between stages.
 */
#include "engine/render/RenderPass.h"

#include <algorithm>
#include <exception>
#include <memory>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/LayerMask.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraListener.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/SortingLayer.h"

namespace engine {

namespace {

// Zero means the hook was never installed. The handle can outlive the engine life it came from, so
// ensureInstalled also asks the engine whether it still knows it.
Engine::Handle& hookHandle() {
  static Engine::Handle h = 0;
  return h;
}

std::vector<CameraRender>& records() {
  static std::vector<CameraRender> r;
  return r;
}

// Calls `fn` and logs whatever it throws, so one failing callback cannot stop the others. The
// second handler is for thrown objects that are not std::exception.
template <class Fn>
void guarded(const char* what, const Camera& camera, Fn&& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    Log::error(std::string(what) + " on camera " + camera.gameObject()->name() +
               " failed: " + e.what());
  } catch (...) {
    Log::error(std::string(what) + " on camera " + camera.gameObject()->name() + " failed");
  }
}

// The enabled components of `go` that implement I, in component order.
template <class I>
std::vector<std::pair<std::shared_ptr<Component>, I*>> parts(const GameObject& go) {
  // The shared_ptr beside each interface pointer keeps the component alive while the caller loops,
  // even if a callback removes it. Enabled state is tested here only, so a listener switched off
  // by an earlier one is still called in this stage and is left out of the next.
  std::vector<std::pair<std::shared_ptr<Component>, I*>> out;
  for (const auto& c : go.components())
    if (auto* i = dynamic_cast<I*>(c.get()); i && c->isActiveAndEnabled()) out.emplace_back(c, i);
  return out;
}

void renderCamera(Camera& camera, std::vector<Renderer*>& renderers, CameraRender& out) {
  GameObject& go = *camera.gameObject();
  out.camera = go.name();
  out.depth = camera.depth;
  Graphics::setCurrentCamera(go.name());

  for (auto& [c, l] : parts<CameraListener>(go))
    guarded("OnPreCull", camera, [&, l = l] { l->onPreCull(camera); });
  // onPreCull may have switched the camera off. Its record is still kept, with a name and a depth
  // but no drawn objects, and onPostRender is not called.
  if (!camera.isActiveAndEnabled()) return;
  out.position = camera.transform()->position();

  std::vector<Renderer*> seen;
  for (Renderer* r : renderers)
    if (r->isActiveAndEnabled() &&
        LayerMask::contains(camera.cullingMask, r->gameObject()->layer()))
      seen.push_back(r);
  // Back to front by sorting layer, then order; stable, so equal ones keep their enable order.
  std::stable_sort(seen.begin(), seen.end(), [](const Renderer* a, const Renderer* b) {
    // Layers compare by their sorting value, not by their ID. An object on layer value 0 with
    // order 5 is drawn before one on layer value 1 with order 0.
    const int la = SortingLayer::getLayerValueFromID(a->sortingLayerID);
    const int lb = SortingLayer::getLayerValueFromID(b->sortingLayerID);
    return la != lb ? la < lb : a->sortingOrder < b->sortingOrder;
  });

  for (auto& [c, l] : parts<CameraListener>(go))
    guarded("OnPreRender", camera, [&, l = l] { l->onPreRender(camera); });

  // Read after onPreRender so that a listener can flip culling for this camera.
  out.invertCulling = Graphics::invertCulling();
  for (Renderer* r : seen) {
    r->setVisible(true);
    out.drawn.push_back(r->gameObject()->name());
  }

  auto effects = parts<ImageEffect>(go);
  if (!effects.empty()) {
    // At least one pixel each way, so a camera with an empty view still gets a usable texture.
    const int w = std::max(1, camera.pixelWidth()), h = std::max(1, camera.pixelHeight());
    const auto format =
        camera.allowHDR ? RenderTextureFormat::DefaultHDR : RenderTextureFormat::Default;
    std::shared_ptr<RenderTexture> source = RenderTexture::getTemporary(w, h, 24, format);
    Graphics::blit(nullptr, source);  // the camera's own picture
    for (std::size_t i = 0; i < effects.size(); ++i) {
      const bool last = i + 1 == effects.size();
      // With two effects, the first reads the camera's picture and writes a second temporary, and
      // the second reads that and writes the target. If an effect throws, the next one gets the
      // destination as it was left.
      std::shared_ptr<RenderTexture> destination =
          last ? camera.targetTexture : RenderTexture::getTemporary(w, h, 24, format);
      ImageEffect* effect = effects[i].second;
      guarded("OnRenderImage", camera, [&] { effect->onRenderImage(source, destination); });
      ++out.imageEffects;
      // Each source goes back to the pool once its effect is done, so at most two of the chain's
      // temporaries are out at a time. The camera's target is never released here, since the loop
      // ends once it becomes the source.
      if (source->isTemporary()) RenderTexture::releaseTemporary(source);
      source = destination;
    }
  }

  for (auto& [c, l] : parts<CameraListener>(go))
    guarded("OnPostRender", camera, [&, l = l] { l->onPostRender(camera); });
}

}  // namespace

// Can be called repeatedly: a live hook is left alone, since a second one would run the pass twice
// per frame.
void RenderPass::ensureInstalled() {
  Engine& engine = Engine::instance();
  Engine::Handle& h = hookHandle();
  if (h != 0 && engine.hasHook(h)) return;
  h = engine.onLateUpdateDone([] { run(); });
}

void RenderPass::run() {
  std::vector<CameraRender>& out = records();
  out.clear();
  std::vector<Renderer*> renderers = Renderer::all();
  // Cleared once, before the cameras, so that a renderer seen by any of them ends the pass
  // visible.
  for (Renderer* r : renderers) r->setVisible(false);
  for (Camera* camera : Camera::allCameras()) {
    // A callback of an earlier camera may have switched this one off or destroyed it.
    if (!camera->isActiveAndEnabled() || camera->isDestroyPending()) continue;
    // Fetched again per camera, because callbacks of the previous one may have enabled, disabled
    // or destroyed renderers.
    renderers = Renderer::all();
    CameraRender record;
    renderCamera(*camera, renderers, record);
    out.push_back(std::move(record));
  }
  Graphics::setCurrentCamera({});
}

const std::vector<CameraRender>& RenderPass::lastFrame() { return records(); }

}  // namespace engine

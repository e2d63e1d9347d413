/*
 * Binds the render components to the registry, so that scene JSON can fill their fields.
 * registerRenderComponents adds the particle types first, then the camera, the other renderers and
 * the projector; one template gives every renderer type here the same shared fields. Plain members
 * are bound by pointer, while values that must be built or checked go through setters. Those
 * setters lean on the JSON helpers for textures, render textures and materials, which return null
 * for anything but an object.
 */
#include "engine/render/RenderComponents.h"

#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "engine/camera/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/Projector.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"

namespace engine {

namespace {

// Finds no object for any name. It is passed where field::read wants a resolver but the values are
// plain numbers, vectors or colours that refer to nothing in the scene.
const struct NoRefs final : ReferenceResolver {
  std::shared_ptr<GameObject> resolve(std::string_view) const override { return nullptr; }
} kNoRefs;

// Reads the object under `key` as name/value pairs of type V and hands each to `set`. An absent
// key counts as success, since every property group is optional. It stops at the first value that
// does not read as V, and the pairs before it stay set.
template <class V, class Set>
bool eachValue(const nlohmann::json& j, const char* key, Set&& set) {
  auto it = j.find(key);
  if (it == j.end()) return true;
  if (!it->is_object()) return false;
  for (const auto& [name, value] : it->items()) {
    // Made anew for each entry, so nothing read for one name carries over to the next.
    V v{};
    if (!field::read(value, kNoRefs, v)) return false;
    set(name, v);
  }
  return true;
}

// Makes a texture from its size and name alone, with no pixels; a missing width or height becomes
// 1. Anything but an object gives null, which callers use as "no texture".
std::shared_ptr<Texture> textureFromJson(const nlohmann::json& j) {
  if (!j.is_object()) return nullptr;
  const int w = j.value("width", 1), h = j.value("height", 1);
  return std::make_shared<Texture2D>(w, h, j.value("name", std::string()));
}

// Adds the fields common to all renderers to the builder of one concrete type R. The `template`
// keyword is needed in the calls because the builder's type depends on R.
template <class R>
void addRendererFields(ComponentTypeBuilder<R>& b) {
  b.template setter<nlohmann::json>("materials",
                                    [](R& r, nlohmann::json j) {
                                      // Anything but an array leaves the present materials alone;
                                      // an array, even an empty one, replaces them all. An entry
                                      // that is not an object still adds a null, so later
                                      // materials keep their index.
                                      if (!j.is_array()) return;
                                      r.sharedMaterials.clear();
                                      for (const auto& m : j)
                                        r.sharedMaterials.push_back(materialFromJson(m));
                                    })
      .template field<int>("sortingOrder", &R::sortingOrder)
      .template field<int>("sortingLayerID", &R::sortingLayerID)
      .template setter<std::string>("sortingLayerName",
                                    [](R& r, std::string n) { r.setSortingLayerName(n); })
      .template field<bool>("receiveShadows", &R::receiveShadows)
      .template field<bool>("castShadows", &R::castShadows);
  b.describe("materials", "[{\"shader\": NAME, ...}, ...]");
}

}  // namespace

// Missing sizes fall back one by one: {"width": 512} gives 512 x 256 with depth 0 and the default
// format. A format that is present but unknown gives null and a warning, not a texture in the
// default format.
std::shared_ptr<RenderTexture> renderTextureFromJson(const nlohmann::json& j) {
  if (!j.is_object()) return nullptr;
  RenderTextureFormat format = RenderTextureFormat::Default;
  if (auto f = j.find("format"); f != j.end()) {
    if (!f->is_string() || !formatFromName(f->get<std::string>(), format)) {
      Log::warning("render texture: unknown format " + f->dump());
      return nullptr;
    }
  }
  auto t = std::make_shared<RenderTexture>(j.value("width", 256), j.value("height", 256),
                                           j.value("depth", 0), format);
  // The type is tested first because value() throws when the key holds another type; a name that
  // is not a string is passed over.
  if (auto n = j.find("name"); n != j.end() && n->is_string()) t->setName(n->get<std::string>());
  return t;
}

// Builds a new material on each call, so equal JSON in two places gives two separate materials. An
// empty object asks for the shader "Standard" and takes that as its name too.
std::shared_ptr<Material> materialFromJson(const nlohmann::json& j) {
  if (!j.is_object()) return nullptr;
  const std::string shaderName = j.value("shader", std::string("Standard"));
  auto shader = Shader::find(shaderName);
  // Only a warning: the material is still made, with a null shader, and its properties are still
  // read.
  if (!shader) Log::warning("material: no shader named " + shaderName);
  auto m = std::make_shared<Material>(shader, j.value("name", shaderName));
  // The && chain ends at the first group that fails. With floats {"a": 1, "b": [], "c": 2}, if b
  // does not read as a float, a is set, c is not, and colors, vectors, offsets and scales are
  // never looked at.
  const bool ok =
      eachValue<float>(j, "floats", [&](const std::string& n, float v) { m->setFloat(n, v); }) &&
      eachValue<Color>(j, "colors", [&](const std::string& n, Color v) { m->setColor(n, v); }) &&
      eachValue<Vector4>(j, "vectors",
                         [&](const std::string& n, Vector4 v) { m->setVector(n, v); }) &&
      eachValue<Vector2>(j, "offsets",
                         [&](const std::string& n, Vector2 v) { m->setTextureOffset(n, v); }) &&
      eachValue<Vector2>(j, "scales",
                         [&](const std::string& n, Vector2 v) { m->setTextureScale(n, v); });
  if (!ok) Log::warning("material " + m->name() + ": a property value does not fit");
  // Runs even after a failure above. A texture value that is not an object sets that name to null.
  if (auto t = j.find("textures"); t != j.end() && t->is_object())
    for (const auto& [name, value] : t->items()) m->setTexture(name, textureFromJson(value));
  return m;
}

void registerParticleComponents() {
  auto& registry = ComponentRegistry::instance();
  registry.add<ParticleSystem>()
      .field("playOnAwake", &ParticleSystem::playOnAwake)
      .field("duration", &ParticleSystem::duration)
      .field("loop", &ParticleSystem::loop)
      .field("startDelay", &ParticleSystem::startDelay)
      .field("startLifetime", &ParticleSystem::startLifetime)
      .field("startSpeed", &ParticleSystem::startSpeed)
      .field("startSize", &ParticleSystem::startSize)
      .field("startColor", &ParticleSystem::startColor)
      .field("emissionRate", &ParticleSystem::emissionRate)
      .field("maxParticles", &ParticleSystem::maxParticles)
      .field("simulationSpeed", &ParticleSystem::simulationSpeed)
      .field("useUnscaledTime", &ParticleSystem::useUnscaledTime);
  auto particles = registry.add<ParticleSystemRenderer>();
  addRendererFields(particles);
  particles.field("mesh", &ParticleSystemRenderer::mesh)
      .field("maxParticleSize", &ParticleSystemRenderer::maxParticleSize)
      .field("minParticleSize", &ParticleSystemRenderer::minParticleSize)
      .field("lengthScale", &ParticleSystemRenderer::lengthScale)
      .field("velocityScale", &ParticleSystemRenderer::velocityScale)
      .field("sortingFudge", &ParticleSystemRenderer::sortingFudge)
      .setter<int>("renderMode", [](ParticleSystemRenderer& r, int mode) {
        // The upper bound relies on None being the last enumerator: 5 is accepted, while 6 warns
        // and keeps the present mode. A mode added after None would be refused here until the
        // bound changes.
        if (mode >= 0 && mode <= static_cast<int>(ParticleSystemRenderMode::None))
          r.renderMode = static_cast<ParticleSystemRenderMode>(mode);
        else
          Log::warning("ParticleSystemRenderer: no render mode " + std::to_string(mode));
      });
}

void registerRenderComponents() {
  registerParticleComponents();
  auto& registry = ComponentRegistry::instance();
  registry.add<Camera>()
      .field("fieldOfView", &Camera::fieldOfView)
      .field("orthographic", &Camera::orthographic)
      .field("orthographicSize", &Camera::orthographicSize)
      .field("nearClipPlane", &Camera::nearClipPlane)
      .field("farClipPlane", &Camera::farClipPlane)
      .field("depth", &Camera::depth)
      .field("cullingMask", &Camera::cullingMask)
      .setter<Vector4>("rect",
                       [](Camera& c, Vector4 r) {
                         c.rect = {r.x, r.y, r.z, r.w};
                       })
      .setter<nlohmann::json>(
          "targetTexture",
          [](Camera& c, nlohmann::json j) { c.targetTexture = renderTextureFromJson(j); })
      .describe("targetTexture", "{\"width\": ..., \"height\": ...} | null")
      .setter<int>("clearFlags",
                   [](Camera& c, int v) {
                     // Numbers outside 1 to 4 are dropped without a warning, and the camera keeps
                     // the flags it had.
                     if (v >= 1 && v <= 4) c.clearFlags = static_cast<CameraClearFlags>(v);
                   })
      .field("backgroundColor", &Camera::backgroundColor)
      .field("allowHDR", &Camera::allowHDR)
      .field("useOcclusionCulling", &Camera::useOcclusionCulling);

  // The builder is kept in a variable so that addRendererFields and the type's own fields both go
  // to the same one.
  auto mesh = registry.add<MeshRenderer>();
  addRendererFields(mesh);
  mesh.field("mesh", &MeshRenderer::mesh);
  auto skinned = registry.add<SkinnedMeshRenderer>();
  addRendererFields(skinned);
  skinned.field("sharedMesh", &SkinnedMeshRenderer::sharedMesh)
      .field("rootBone", &SkinnedMeshRenderer::rootBone)
      .field("bones", &SkinnedMeshRenderer::bones);
  auto sprite = registry.add<SpriteRenderer>();
  addRendererFields(sprite);
  sprite.field("color", &SpriteRenderer::color)
      .field("flipX", &SpriteRenderer::flipX)
      .field("flipY", &SpriteRenderer::flipY)
      .custom(
          "sprite",
          [](Component& c, const nlohmann::json& j, const ReferenceResolver& refs) {
            // A custom reader is given the base Component; the cast holds because this entry
            // belongs to SpriteRenderer.
            auto& r = static_cast<SpriteRenderer&>(c);
            // Must come before the inline form: an asset reference is itself an object, {"$asset":
            // NAME}, and would otherwise be read as an inline sprite made of defaults. This is
            // also the only branch that needs the caller's resolver.
            if (j.is_null() || field::isAssetRef(j)) return Sprite::fromField(j, refs, r.sprite);
            // {"name", "texture": {...}, "rect": [x, y, w, h], "pivot": [x, y], "pixelsPerUnit"}
            if (!j.is_object()) return false;
            // The rectangle is settled in steps: 1 x 1 without a texture, then the whole texture,
            // then an explicit "rect" over both. A 64 x 32 texture with no "rect" gives (0, 0, 64,
            // 32).
            Vector4 rect(0, 0, 1, 1);
            Vector2 pivot(0.5f, 0.5f);
            auto texture = textureFromJson(j.value("texture", nlohmann::json()));
            if (texture)
              rect = {0, 0, static_cast<float>(texture->width()),
                      static_cast<float>(texture->height())};
            if (auto v = j.find("rect"); v != j.end()) field::read(*v, kNoRefs, rect);
            if (auto v = j.find("pivot"); v != j.end()) field::read(*v, kNoRefs, pivot);
            r.sprite =
                Sprite::create(texture, {rect.x, rect.y, rect.z, rect.w}, pivot,
                               j.value("pixelsPerUnit", 100.0f), j.value("name", std::string()));
            return true;
          },
          "{\"$asset\": NAME} | {\"texture\": {\"width\": ..., \"height\": ...}, \"rect\": [x, y, "
          "w, h], "
          "\"pivot\": [x, y], \"pixelsPerUnit\": ...} | null");
  auto line = registry.add<LineRenderer>();
  addRendererFields(line);
  line.field("useWorldSpace", &LineRenderer::useWorldSpace)
      .field("startWidth", &LineRenderer::startWidth)
      .field("endWidth", &LineRenderer::endWidth)
      .field("loop", &LineRenderer::loop)
      .setter<std::vector<Vector3>>("positions", [](LineRenderer& r, std::vector<Vector3> p) {
        // The points are private to LineRenderer, so they go through its setter. The list is
        // replaced as a whole, and positionCount() follows its length.
        r.setPositions(std::move(p));
      });
  auto trail = registry.add<TrailRenderer>();
  addRendererFields(trail);
  trail.field("time", &TrailRenderer::time)
      .field("minVertexDistance", &TrailRenderer::minVertexDistance)
      .field("emitting", &TrailRenderer::emitting);
  registry.add<Projector>()
      .field("nearClipPlane", &Projector::nearClipPlane)
      .field("farClipPlane", &Projector::farClipPlane)
      .field("fieldOfView", &Projector::fieldOfView)
      .field("aspectRatio", &Projector::aspectRatio)
      .field("orthographic", &Projector::orthographic)
      .field("orthographicSize", &Projector::orthographicSize)
      .field("ignoreLayers", &Projector::ignoreLayers)
      .setter<nlohmann::json>(
          "material", [](Projector& p, nlohmann::json j) { p.material = materialFromJson(j); })
      .describe("material", "{\"shader\": NAME, ...}");
}

}  // namespace engine

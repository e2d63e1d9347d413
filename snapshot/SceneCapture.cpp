/*
 * Turns the live scene into a DisplayList, a flat list of fills, meshes and texts in picture
 * pixels with y downwards. List order is back to front: each camera adds its background, sprites
 * and world-space canvases, then the screen-space canvases go over all of them. Both kinds of
 * canvas share one path, addCanvasTree to addGraphic or addText, and a Placement tells that path
 * how world points become pixels. Nothing is drawn here.
 */
#include "snapshot/SceneCapture.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/camera/Camera.h"
#include "engine/render/SortingLayer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/VertexHelper.h"

namespace snapshot {

namespace {

// The sprite's image and rect, when its texture came from image bytes.
std::optional<DisplayList::Texture> textureOf(const engine::Sprite* sprite, engine::Color tint) {
  if (!sprite) return std::nullopt;
  // A sprite without encoded bytes gets no texture, so its item keeps just the vertex colours.
  auto* t = dynamic_cast<const engine::Texture2D*>(sprite->texture().get());
  if (!t || !t->encodedImage()) return std::nullopt;
  const engine::Rect& r = sprite->rect();
  return DisplayList::Texture{t->encodedImage(), engine::Color32::from(tint), r.x, r.y, r.width,
                              r.height};
}

}  // namespace

// Where world points of a canvas land in the picture. Screen-space canvases are laid out in
// screen pixels already; a world-space canvas is seen through an orthographic camera, which
// only scales and moves it, and is cut to the camera's viewport.
struct SceneCapture::Placement {
  // Null for screen-space canvases, whose world points are already pixels.
  const engine::Camera* camera = nullptr;
  int height = 0;
  std::optional<PixelBox> clip;
  // Scales font sizes only; positions go through pixel().
  double pixelsPerUnit = 1;

  engine::Vector2 pixel(const engine::Vector3& world) const {
    // The engine counts y from the bottom, the picture from the top: at height 600, y 100 lands on
    // row 500.
    if (!camera) return {world.x, float(height) - world.y};
    const engine::Vector3 s = camera->worldToScreenPoint(world);
    return {s.x, float(height) - s.y};
  }
};

DisplayList SceneCapture::capture(int width, int height) {
  DisplayList list;
  list.width = width;
  list.height = height;
  // Perspective cameras and those that render into a texture add nothing.
  for (engine::Camera* camera : engine::Camera::allCameras())
    if (camera->orthographic && !camera->targetTexture) addCamera(list, *camera);

  std::vector<std::shared_ptr<engine::Canvas>> canvases;
  for (auto& c : engine::Canvas::active())
    if (c->isActiveAndEnabled() && c->isRootCanvas() &&
        c->renderMode != engine::Canvas::RenderMode::WorldSpace)
      canvases.push_back(c);
  // Stable, so canvases of equal order keep the sequence of the active list.
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const auto& a, const auto& b) { return a->sortingOrder < b->sortingOrder; });
  const Placement screen{nullptr, height, std::nullopt, 1};
  for (const auto& c : canvases)
    if (c->gameObject()) addCanvasTree(list, *c->gameObject(), screen);
  return list;
}

void SceneCapture::addCamera(DisplayList& list, const engine::Camera& camera) {
  const engine::Rect r = camera.pixelRect();
  // The box needs its top edge, hence y plus height is subtracted: in a picture 600 high, a
  // viewport at y 0 with height 150 starts at row 450.
  const PixelBox viewport{r.x, list.height - (r.y + r.height), r.width, r.height};
  // With other clear flags no fill is added, and what earlier cameras drew shows through.
  if (camera.clearFlags == engine::CameraClearFlags::SolidColor ||
      camera.clearFlags == engine::CameraClearFlags::Skybox) {
    DisplayList::Item fill;
    fill.kind = DisplayList::Item::Kind::Fill;
    fill.box = viewport;
    fill.color = camera.backgroundColor;
    // A sky has no transparency; a solid colour keeps the alpha it was given.
    if (camera.clearFlags == engine::CameraClearFlags::Skybox) fill.color.a = 1;
    list.items.push_back(std::move(fill));
  }
  struct Entry {
    engine::SpriteRenderer* renderer;
    int layer;
  };
  // The sorting layer's value is looked up once per sprite here rather than in every comparison of
  // the sort.
  std::vector<Entry> entries;
  for (engine::Renderer* renderer : engine::Renderer::all()) {
    auto* sr = dynamic_cast<engine::SpriteRenderer*>(renderer);
    if (!sr || !sr->sprite || !sr->isActiveAndEnabled() || !sr->gameObject()) continue;
    const int layer = sr->gameObject()->layer();
    // Layer 5 is drawn if bit 5 (32) of the mask is set. The range test comes first because
    // shifting by a negative or too large count is undefined; a layer outside 0..31 is not culled.
    if (layer >= 0 && layer < 32 && !(camera.cullingMask & (1 << layer))) continue;
    entries.push_back({sr, engine::SortingLayer::getLayerValueFromID(sr->sortingLayerID)});
  }
  // Sorting layer first, then order within it; ties keep the order of Renderer::all().
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    return a.layer != b.layer ? a.layer < b.layer
                              : a.renderer->sortingOrder < b.renderer->sortingOrder;
  });
  for (const Entry& entry : entries) {
    engine::SpriteRenderer& sr = *entry.renderer;
    const engine::Sprite& sprite = *sr.sprite;
    // The quad in the object's space: the sprite's world size around its pivot.
    const engine::Vector2 size = sprite.size();
    // The pivot is a fraction of the size: a 2 by 1 sprite with pivot (0.5, 0) spans x from -1 to
    // 1 and y from 0 to 1.
    const float left = -sprite.pivot().x * size.x, bottom = -sprite.pivot().y * size.y;
    const engine::Vector3 corners[4] = {{left, bottom, 0},
                                        {left, bottom + size.y, 0},
                                        {left + size.x, bottom + size.y, 0},
                                        {left + size.x, bottom, 0}};
    // Texture coordinates in the order of the corners: bottom left, top left, top right, bottom
    // right.
    const float us[4] = {0, 0, 1, 1}, vs[4] = {0, 1, 1, 0};
    const engine::Matrix4x4 toWorld = sr.gameObject()->transform().localToWorldMatrix();
    const engine::Color32 color = engine::Color32::from(sr.color);
    DisplayList::Item item;
    item.clip = viewport;
    for (int i = 0; i < 4; ++i) {
      const engine::Vector4 w = toWorld * engine::Vector4(corners[i], 1);
      const engine::Vector3 s = camera.worldToScreenPoint({w.x, w.y, w.z});
      // Flipping mirrors the texture coordinates, not the corners, so the quad stays where it is
      // even when the pivot is off centre.
      const double u = sr.flipX ? 1 - us[i] : us[i], v = sr.flipY ? 1 - vs[i] : vs[i];
      item.vertices.push_back({s.x, list.height - s.y, u, v, color});
    }
    // Two triangles that share the diagonal from corner 0 to corner 2.
    item.indices = {0, 1, 2, 2, 3, 0};
    item.texture = textureOf(&sprite, sr.color);
    list.items.push_back(std::move(item));
  }

  std::vector<std::shared_ptr<engine::Canvas>> canvases;
  for (auto& c : engine::Canvas::active()) {
    if (c->renderMode != engine::Canvas::RenderMode::WorldSpace || !c->isActiveAndEnabled() ||
        c->rootCanvas() != c.get() || !c->gameObject())
      continue;
    const int layer = c->gameObject()->layer();
    if (layer >= 0 && layer < 32 && !(camera.cullingMask & (1 << layer))) continue;
    canvases.push_back(c);
  }
  // These items follow the camera's sprites in the list, so a world-space canvas covers them
  // whatever their sorting layers.
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const auto& a, const auto& b) { return a->sortingOrder < b->sortingOrder; });
  // orthographicSize is half the visible height: size 5 in a viewport 600 pixels high gives 600 /
  // 10 = 60 pixels per unit. A size of zero or less gives 0, and the canvases are then skipped.
  const double units = 2.0 * camera.orthographicSize;
  const Placement placement{&camera, list.height, viewport, units > 0 ? r.height / units : 0};
  if (placement.pixelsPerUnit <= 0) return;
  for (const auto& c : canvases) addCanvasTree(list, *c->gameObject(), placement);
}

void SceneCapture::addCanvasTree(DisplayList& list, const engine::GameObject& root,
                                 const Placement& placement) {
  root.visit(false, [&](const engine::GameObject& go) {
    for (const auto& component : go.components()) {
      auto* graphic = dynamic_cast<engine::Graphic*>(component.get());
      if (!graphic || !graphic->enabled()) continue;
      // Text is a Graphic as well, so it has to be tested for first; otherwise its placeholder
      // quads would be added as a mesh.
      if (auto* text = dynamic_cast<engine::Text*>(graphic))
        addText(list, *text, placement);
      else
        addGraphic(list, *graphic, placement);
    }
    return false;
  });
}

void SceneCapture::addGraphic(DisplayList& list, engine::Graphic& graphic,
                              const Placement& placement) {
  engine::GameObject* go = graphic.gameObject();
  // The groups' combined alpha travels in item.alpha and the vertex colours stay as the mesh has
  // them. A fully transparent graphic is dropped before its mesh is requested.
  const double alpha = engine::CanvasGroup::effectiveAlpha(*go);
  if (alpha <= 0) return;
  const engine::UIMesh& mesh = graphic.mesh();
  if (mesh.indices.empty()) return;
  const engine::Matrix4x4 toWorld = go->transform().localToWorldMatrix();
  DisplayList::Item item;
  item.clip = placement.clip;
  item.vertices.reserve(mesh.vertices.size());
  for (const engine::UIVertex& v : mesh.vertices) {
    const engine::Vector4 w = toWorld * engine::Vector4(v.position, 1);
    const engine::Vector2 at = placement.pixel({w.x, w.y, w.z});
    item.vertices.push_back({at.x, at.y, v.uv0.x, v.uv0.y, v.color});
  }
  item.indices = mesh.indices;
  item.alpha = alpha;
  // Other graphics have no texture and are filled in their vertex colours.
  if (auto* image = dynamic_cast<engine::Image*>(&graphic))
    item.texture = textureOf(image->sprite().get(), graphic.color());
  list.items.push_back(std::move(item));
}

// Adds one text item per copy that the mesh effects produce, all sharing the box, size and layout
// worked out first. If the modifiers leave no triangle, nothing is added.
void SceneCapture::addText(DisplayList& list, engine::Text& text, const Placement& placement) {
  if (text.text.empty()) return;
  engine::GameObject* go = text.gameObject();
  engine::RectTransform* rt = text.rectTransform();
  if (!rt) return;
  engine::Vector3 corners[4];
  rt->getWorldCorners(corners);
  const engine::Vector2 a = placement.pixel(corners[0]), b = placement.pixel(corners[2]);
  // Turning y over swaps top and bottom, and a negative scale can swap either pair, so the edges
  // are sorted to keep width and height from going negative.
  const double left = std::min(a.x, b.x), right = std::max(a.x, b.x);
  const double top = std::min(a.y, b.y), bottom = std::max(a.y, b.y);
  DisplayList::Item item;
  item.kind = DisplayList::Item::Kind::Text;
  item.clip = placement.clip;
  item.text = std::string(text.shownText());
  item.box = {left, top, right - left, bottom - top};
  // Font size 14 at a world scale of 0.02 and 50 pixels per unit comes to 14 pixels. The absolute
  // value keeps the size positive under a mirrored scale.
  item.style.size =
      float(text.fontSize() * std::fabs(go->transform().lossyScale().y) * placement.pixelsPerUnit);
  item.style.alignment = text.alignment();
  item.style.lineSpacing = text.lineSpacing();
  item.style.wrap = text.horizontalOverflow() == engine::HorizontalWrapMode::Wrap;
  const float groupAlpha = engine::CanvasGroup::effectiveAlpha(*go);

  // The text is laid out here rather than drawn from its placeholder quads, so its mesh effects
  // (an outline's shifted copies behind it, a colour effect) are found by sending one probe
  // triangle at the origin, in the text's colour, through the same modifiers: each triangle
  // that comes out is one copy of the text, at its offset and in its colour, back to front.
  engine::VertexHelper probe;
  const engine::Color32 own = engine::Color32::from(text.color());
  for (int i = 0; i < 3; ++i) probe.addVert({0, 0, 0}, own, {0, 0});
  probe.addTriangle(0, 1, 2);
  text.applyMeshModifiers(probe);
  const std::vector<engine::UIVertex> copies = probe.triangleStream();
  const engine::Matrix4x4 toWorld = go->transform().localToWorldMatrix();
  const auto at = [&](const engine::Vector3& local) {
    const engine::Vector4 w = toWorld * engine::Vector4(local, 1);
    return placement.pixel({w.x, w.y, w.z});
  };
  // Where the probe lands without any effect; subtracting it leaves just the shift in pixels. On
  // an unscaled, unrotated screen canvas a local offset of (2, -2) becomes 2 right and 2 down.
  const engine::Vector2 origin = at({0, 0, 0});
  // Three vertices make one copy, and the first of them stands for the triangle.
  for (std::size_t i = 0; i + 2 < copies.size(); i += 3) {
    DisplayList::Item copy = item;
    const engine::Vector2 shift = at(copies[i].position) - origin;
    copy.box.x += shift.x;
    copy.box.y += shift.y;
    const engine::Color32 c = copies[i].color;
    // An unchanged colour is taken from the text itself, which avoids the rounding to 8 bits per
    // channel.
    copy.style.color = c == own
                           ? text.color()
                           : engine::Color{c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
    // Unlike in addGraphic, the group alpha goes into the colour and item.alpha is left alone;
    // setting both would apply it twice.
    copy.style.color.a *= groupAlpha;
    list.items.push_back(std::move(copy));
  }
}

}  // namespace snapshot

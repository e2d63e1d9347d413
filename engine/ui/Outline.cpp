/*
 * Builds an outline by rewriting the mesh's triangle stream: four tinted copies shifted to the
 * diagonals, then the untouched original. Enabling, disabling or setDirty makes the object's
 * graphics rebuild their vertices, which brings a changed effect into the mesh.
 */
#include "engine/ui/Outline.h"

#include <cmath>

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"

namespace engine {

void Outline::modifyMesh(VertexHelper& vh) {
  const std::vector<UIVertex> original = vh.triangleStream();
  std::vector<UIVertex> out;
  // Four copies and the original: 6 vertices become 30.
  out.reserve(original.size() * 5);
  const Vector2 d = effectDistance;
  const Vector2 offsets[4] = {{d.x, d.y}, {d.x, -d.y}, {-d.x, d.y}, {-d.x, -d.y}};
  const Color32 base = Color32::from(effectColor);
  for (const Vector2& o : offsets) {
    for (UIVertex v : original) {
      v.position.x += o.x;
      v.position.y += o.y;
      Color32 c = base;
      // Both alphas run from 0 to 255, so the product is scaled back: 128 * 128 / 255 gives 64. A
      // fading graphic thus fades its outline too.
      if (useGraphicAlpha)
        c.a =
            static_cast<std::uint8_t>((static_cast<int>(c.a) * static_cast<int>(v.color.a)) / 255);
      v.color = c;
      out.push_back(v);
    }
  }
  // Later triangles are drawn over earlier ones, so the original goes last to stay on top.
  out.insert(out.end(), original.begin(), original.end());
  vh.setTriangleStream(out);
}

void Outline::setDirty() {
  if (!gameObject()) return;
  for (const auto& c : gameObject()->components())
    if (auto* g = dynamic_cast<Graphic*>(c.get())) g->setVerticesDirty();
}

void Outline::registerType() {
  ComponentRegistry::instance()
      .add<Outline>()
      .field("effectColor", &Outline::effectColor)
      .field("effectDistance", &Outline::effectDistance)
      .field("useGraphicAlpha", &Outline::useGraphicAlpha);
}

}  // namespace engine

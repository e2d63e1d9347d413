#pragma once

#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/ComponentRegistry.h"
#include "engine/Values.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/VertexHelper.h"

namespace engine {

// What a graphic is drawn with. The renderer's materials meet the UI through this; the UI only
// names them.
class GraphicMaterial {
 public:
  virtual ~GraphicMaterial() = default;
  virtual std::string materialName() const = 0;
};

// Changes a graphic's mesh after the graphic built it (outlines, shadows).
class MeshModifier {
 public:
  virtual ~MeshModifier() = default;
  virtual void modifyMesh(VertexHelper& vh) = 0;
};

// Decides whether a pointer at a screen point hits the object, after the rectangle test.
class RaycastFilter {
 public:
  virtual ~RaycastFilter() = default;
  virtual bool isRaycastLocationValid(const Vector2& screenPoint) = 0;
};

// Something drawn on a canvas: a colour, whether pointers hit it, and a mesh built through a
// vertex collector whenever it is marked dirty (rebuilt at the end of the frame, after the
// layout, or at once on request). The last mesh built can be read back.
class Graphic : public Component {
 public:
  bool raycastTarget = true;
  std::shared_ptr<GraphicMaterial> material;

  const Color& color() const { return color_; }
  void setColor(const Color& c);
  // The colour's alpha times the alphas of the canvas groups above.
  float renderedAlpha() const;

  RectTransform* rectTransform() const;
  void setVerticesDirty();
  void setLayoutDirty();
  void setAllDirty();
  bool verticesDirty() const { return verticesDirty_; }
  // Builds the mesh now: clear, populate, then every enabled mesh modifier on the object.
  void rebuild();
  // Runs the mesh effects of this object (Outline, UIEffect, …) over `vh`, in component order,
  // as a rebuild does after populating the mesh.
  void applyMeshModifiers(VertexHelper& vh) const;
  // The last mesh, rebuilt first when it is out of date.
  const UIMesh& mesh();
  // Meshes built so far.
  long long meshBuilds() const { return meshBuilds_; }

  // Fills the collector; by default one quad over the rectangle in the graphic's colour.
  virtual void onPopulateMesh(VertexHelper& vh);
  // The pointer hits the rectangle at `screenPoint`; false lets it through.
  virtual bool isRaycastLocationValid(const Vector2& screenPoint);

  void onEnable() override;
  void onDisable() override;

  // Registers the fields every graphic has on a type of the registry.
  template <class T>
  static void addGraphicFields(ComponentTypeBuilder<T>& b) {
    b.template setter<Color>("color", [](T& g, Color c) { g.setColor(c); });
    b.template setter<bool>("raycastTarget", [](T& g, bool v) { g.raycastTarget = v; });
  }

 protected:
  Graphic() = default;
  Graphic(const Graphic& other);
  // The content changed without a setter (a field written directly).
  virtual bool contentChanged() const { return false; }
  virtual void onRebuilt() {}
  Color color_{1, 1, 1, 1};

 private:
  bool verticesDirty_ = true;
  long long meshBuilds_ = 0;
  UIMesh mesh_;
  RectTransform::Handle sizeListener_ = 0;
  std::weak_ptr<RectTransform> listened_;
};

}  // namespace engine

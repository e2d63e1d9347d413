/*
 * Exposes the transform hierarchy to scripts: placement in world and parent space, the links
 * between parent and children, and conversion of points between spaces. The lambdas forward to the
 * engine, which keeps the world and local views consistent. Transforms handed to a script are
 * turned into weak references first, so holding one doesn't keep it alive, while a parent passed
 * in arrives as a raw pointer used for the call.
 */
#include "engine/Transform.h"

#include <string>

#include "bind/ComponentClasses.h"
#include "bind/Handles.h"
#include "engine/Values.h"
#include "script/Class.h"

namespace bind {

// World and local properties are two views of one placement, so writing one changes what the other
// reads. Under an unrotated, unscaled parent at (10, 0, 0), setting localPosition to (2, 0, 0)
// makes position (12, 0, 0). lossyScale has no setter: with a rotated child under an unevenly
// scaled parent, three numbers can't describe the skew exactly.
void publishTransform(script::Runtime& rt) {
  using engine::Quaternion;
  using engine::Transform;
  using engine::Vector3;
  // SetParent is registered twice, and the form with the extra bool decides what is preserved.
  // Take a root at (12, 0, 0) and an unrotated, unscaled parent at (10, 0, 0): keeping the world
  // position makes its local position (2, 0, 0), while passing false keeps (12, 0, 0) as local and
  // moves it to (22, 0, 0) in the world.
  ComponentClasses::publish<Transform>(rt, "Engine.Transform",
                                       "Position, rotation, scale and parent.")
      .property(
          "parent", [](Transform& t) { return weakOf(t.parent()); },
          [](Transform& t, Transform* p) { t.setParent(p); },
          "The parent (nil: a root); setting it keeps the world position.")
      .property(
          "position", [](Transform& t) { return t.position(); },
          [](Transform& t, Vector3 v) { t.setPosition(v); }, "World position.")
      .property(
          "localPosition", [](Transform& t) { return t.localPosition(); },
          [](Transform& t, Vector3 v) { t.setLocalPosition(v); }, "Position in the parent.")
      .property(
          "rotation", [](Transform& t) { return t.rotation(); },
          [](Transform& t, Quaternion q) { t.setRotation(q); }, "World rotation.")
      .property(
          "localRotation", [](Transform& t) { return t.localRotation(); },
          [](Transform& t, Quaternion q) { t.setLocalRotation(q); }, "Rotation in the parent.")
      .property(
          "eulerAngles", [](Transform& t) { return t.eulerAngles(); },
          [](Transform& t, Vector3 v) { t.setEulerAngles(v); },
          "World rotation as Euler angles in degrees.")
      .property(
          "localEulerAngles", [](Transform& t) { return t.localEulerAngles(); },
          [](Transform& t, Vector3 v) { t.setLocalEulerAngles(v); },
          "Rotation in the parent as Euler angles in degrees.")
      .property(
          "localScale", [](Transform& t) { return t.localScale(); },
          [](Transform& t, Vector3 v) { t.setLocalScale(v); }, "Scale in the parent.")
      .property(
          "lossyScale", [](Transform& t) { return t.lossyScale(); }, "Approximate world scale.")
      .property(
          "forward", [](Transform& t) { return t.forward(); }, "World direction of local z.")
      .property(
          "right", [](Transform& t) { return t.right(); }, "World direction of local x.")
      .property(
          "up", [](Transform& t) { return t.up(); }, "World direction of local y.")
      .property(
          "childCount", [](Transform& t) { return int(t.childCount()); }, "Number of children.")
      .method("GetChild",
              [](Transform& t, int i) {
                // The sign is tested before the cast, because -1 as a std::size_t would become the
                // largest index. An empty weak pointer stands for no child and gives both branches
                // the same type.
                return i < 0 ? std::weak_ptr<Transform>() : weakOf(t.getChild(std::size_t(i)));
              },
              {"The child at a 0-based index, or nil.", {"index"}})
      .method("Find", [](Transform& t, std::string path) { return weakOf(t.find(path)); },
              {"The descendant at a path of names (\"A/B\"), or nil.", {"path"}})
      .method("SetParent", [](Transform& t, Transform* p) { return t.setParent(p); },
              {"Sets the parent, keeping the world position.", {"parent"}})
      .method("SetParent",
              [](Transform& t, Transform* p, bool stays) { return t.setParent(p, stays); },
              {"Sets the parent; worldPositionStays false keeps the local values instead.",
               {"parent", "worldPositionStays"}})
      .method(
          "GetSiblingIndex", [](Transform& t) { return t.siblingIndex(); },
          "Its 0-based place among its parent's children.")
      .method("SetSiblingIndex", [](Transform& t, int i) { t.setSiblingIndex(i); },
              {"Moves it to a 0-based place among its siblings.", {"index"}})
      .method("Translate", [](Transform& t, Vector3 d) { t.translate(d); },
              {"Moves it by a local offset.", {"translation"}})
      .method("Rotate", [](Transform& t, Vector3 deg) { t.rotate(deg); },
              {"Rotates it by local Euler angles in degrees.", {"eulers"}})
      .method("TransformPoint", [](Transform& t, Vector3 p) { return t.transformPoint(p); },
              {"A local point in world space.", {"position"}})
      .method("InverseTransformPoint",
              [](Transform& t, Vector3 p) { return t.inverseTransformPoint(p); },
              {"A world point in local space.", {"position"}});
}

}  // namespace bind

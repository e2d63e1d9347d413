/*
 * Publishes the engine's value types, scene graph and services to Lua under names that begin with
 * "Engine.". Chains of calls describe the classes, with small lambdas adapting C++ members to
 * script arguments. Scene objects reach scripts as weak pointers, so a script's handle does not
 * keep its object alive. AddComponent and GetComponent take a class table or a name, resolve it to
 * an entry in ComponentClasses and let that entry do the typed work. publishEngineTypes is the way
 * in and runs the three groups in turn.
 */
#include "host/EngineBindings.h"

#include <cstdio>
#include <lua.hpp>
#include <string>

#include "engine/Application.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/SystemLanguage.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/Values.h"
#include "host/ComponentClasses.h"
#include "script/Class.h"

using engine::Color;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;
using engine::Vector4;

namespace {

// Turns a raw engine pointer into the weak handle a script holds; null gives an empty handle. The
// object must already be owned by a shared_ptr, since shared_from_this throws std::bad_weak_ptr
// otherwise. The cast is static because the pointer's type already says that the object is a T.
template <class T>
std::weak_ptr<T> weakOf(T* p) {
  if (!p) return {};
  return std::static_pointer_cast<T>(p->shared_from_this());
}

// Writes the values in parentheses, separated by commas. `fmt` is applied to one value at a time,
// so it must take exactly one double: "%.2f" with 1 and 2.5 gives "(1.00, 2.50)".
std::string format(const char* fmt, std::initializer_list<float> values) {
  std::string out = "(";
  bool first = true;
  for (float v : values) {
    char buf[32];
    std::snprintf(buf, sizeof buf, fmt, double(v));
    out += (first ? "" : ", ") + std::string(buf);
    first = false;
  }
  return out + ")";
}

// The full name of the published class whose class table is `t`; empty when none.
std::string classNameOf(script::Runtime& rt, const script::TableRef& t) {
  lua_State* L = rt.state();
  if (!t) return {};
  // The table stays on the stack during the search. Each round pushes one candidate above it, so
  // -1 is the candidate and -2 is `t`, and pops the candidate before the loop can end. The pop
  // after the loop then leaves the stack as it was.
  t.push(L);
  std::string found;
  for (const script::ClassInfo* info : rt.registry().classes()) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, info->classTable);
    // Raw equality compares identity and runs no __eq metamethod, so a different table with the
    // same contents does not match.
    bool same = lua_rawequal(L, -1, -2);
    lua_pop(L, 1);
    if (same) {
      found = info->fullName;
      break;
    }
  }
  lua_pop(L, 1);
  return found;
}

// A component class given as a class table or by its full name.
const ComponentClasses::Entry* componentClass(script::Runtime& rt, const script::Value& type,
                                              std::string* name) {
  // Callers pass `name` in empty. It stays empty for an unpublished table or for a value that is
  // neither table nor text, and the lookup is then skipped. Unknown text is kept in it, so that
  // the caller's error can quote it.
  if (type.kind() == script::Value::Kind::Table) {
    *name = classNameOf(rt, type.table());
  } else if (auto text = type.text(); text && type.kind() == script::Value::Kind::Text) {
    *name = *text;
  }
  return name->empty() ? nullptr : ComponentClasses::find(*name);
}

// Publishes the small types that scripts compute with. Where a constructor, factory or operator
// appears more than once for a class, the entries are overloads that differ in the number or types
// of their arguments.
void publishValues(script::Runtime& rt) {
  using script::Op;
  // A zero vector has no direction, and normalizing it would divide by zero, so "normalized"
  // returns zero for it. Lerp clamps t to 0 to 1: from (0,0) to (10,0), t = 0.25 gives (2.5,0) and
  // t = 3 gives (10,0). Multiplication is given in both operand orders, so that v * 2 and 2 * v
  // both work.
  script::Class<Vector2>(rt, "Engine.Vector2", "A 2-component vector.")
      .constructor<>()
      .constructor<float, float>()
      .field("x", &Vector2::x)
      .field("y", &Vector2::y)
      .property("magnitude", [](Vector2& v) { return glm::length(v); })
      .property("normalized",
                [](Vector2& v) { return glm::length(v) > 0 ? glm::normalize(v) : Vector2(0); })
      .function("Distance", [](const Vector2& a, const Vector2& b) { return glm::distance(a, b); })
      .function("Dot", [](const Vector2& a, const Vector2& b) { return glm::dot(a, b); })
      .function("Lerp", [](const Vector2& a, const Vector2& b,
                           float t) { return glm::mix(a, b, glm::clamp(t, 0.0f, 1.0f)); })
      .op(Op::Add, [](const Vector2& a, const Vector2& b) { return a + b; })
      .op(Op::Sub, [](const Vector2& a, const Vector2& b) { return a - b; })
      .op(Op::Mul, [](const Vector2& a, float s) { return a * s; })
      .op(Op::Mul, [](float s, const Vector2& a) { return a * s; })
      .op(Op::Div, [](const Vector2& a, float s) { return a / s; })
      .op(Op::Unm, [](const Vector2& a) { return -a; })
      .op(Op::Eq, [](const Vector2& a, const Vector2& b) { return a == b; })
      .op(Op::ToString, [](const Vector2& a) {
        return format("%.2f", {a.x, a.y});
      });

  // The two-number form is a factory that sets z to 0. Zero length and Lerp behave as for Vector2.
  // The named vectors are built anew by their getters, so a script that changes the fields of one
  // it was given does not alter what the next read returns.
  script::Class<Vector3>(rt, "Engine.Vector3", "A 3-component vector (y up).")
      .constructor<>()
      .factory([](float x, float y) { return Vector3(x, y, 0); })
      .constructor<float, float, float>()
      .field("x", &Vector3::x)
      .field("y", &Vector3::y)
      .field("z", &Vector3::z)
      .property("magnitude", [](Vector3& v) { return glm::length(v); })
      .property("normalized",
                [](Vector3& v) { return glm::length(v) > 0 ? glm::normalize(v) : Vector3(0); })
      .function("Distance", [](const Vector3& a, const Vector3& b) { return glm::distance(a, b); })
      .function("Dot", [](const Vector3& a, const Vector3& b) { return glm::dot(a, b); })
      .function("Cross", [](const Vector3& a, const Vector3& b) { return glm::cross(a, b); })
      .function("Lerp", [](const Vector3& a, const Vector3& b,
                           float t) { return glm::mix(a, b, glm::clamp(t, 0.0f, 1.0f)); })
      .staticProperty("zero", [] { return Vector3(0, 0, 0); })
      .staticProperty("one", [] { return Vector3(1, 1, 1); })
      .staticProperty("up", [] { return Vector3(0, 1, 0); })
      .staticProperty("forward", [] { return Vector3(0, 0, 1); })
      .staticProperty("right", [] { return Vector3(1, 0, 0); })
      .op(Op::Add, [](const Vector3& a, const Vector3& b) { return a + b; })
      .op(Op::Sub, [](const Vector3& a, const Vector3& b) { return a - b; })
      .op(Op::Mul, [](const Vector3& a, float s) { return a * s; })
      .op(Op::Mul, [](float s, const Vector3& a) { return a * s; })
      .op(Op::Div, [](const Vector3& a, float s) { return a / s; })
      .op(Op::Unm, [](const Vector3& a) { return -a; })
      .op(Op::Eq, [](const Vector3& a, const Vector3& b) { return a == b; })
      .op(Op::ToString, [](const Vector3& a) {
        return format("%.2f", {a.x, a.y, a.z});
      });

  // Scaling takes the number on the right, as in v * 2.
  script::Class<Vector4>(rt, "Engine.Vector4", "A 4-component vector.")
      .constructor<>()
      .constructor<float, float, float, float>()
      .field("x", &Vector4::x)
      .field("y", &Vector4::y)
      .field("z", &Vector4::z)
      .field("w", &Vector4::w)
      .op(Op::Add, [](const Vector4& a, const Vector4& b) { return a + b; })
      .op(Op::Sub, [](const Vector4& a, const Vector4& b) { return a - b; })
      .op(Op::Mul, [](const Vector4& a, float s) { return a * s; })
      .op(Op::Eq, [](const Vector4& a, const Vector4& b) { return a == b; })
      .op(Op::ToString, [](const Vector4& a) {
        return format("%.2f", {a.x, a.y, a.z, a.w});
      });

  // Scripts give the parts as x, y, z, w, while the C++ constructor takes w first, so the factory
  // reorders them. The same order explains the identity: (1, 0, 0, 0) in C++ is w = 1, which
  // prints as "(0.00000, 0.00000, 0.00000, 1.00000)". Multiplying two rotations combines them,
  // with the right one applied first; multiplying a rotation by a vector rotates the vector.
  script::Class<Quaternion>(rt, "Engine.Quaternion", "A rotation.")
      .factory([](float x, float y, float z, float w) { return Quaternion(w, x, y, z); })
      .field("x", &Quaternion::x)
      .field("y", &Quaternion::y)
      .field("z", &Quaternion::z)
      .field("w", &Quaternion::w)
      .property("eulerAngles", [](Quaternion& q) { return engine::rotation::eulerAngles(q); })
      .function("Euler",
                [](float x, float y, float z) {
                  return engine::rotation::euler({x, y, z});
                },
                {"Rotation by Euler angles in degrees (z, then x, then y).", {"x", "y", "z"}})
      .function(
          "AngleAxis",
          [](float deg, const Vector3& axis) { return engine::rotation::angleAxis(deg, axis); })
      .staticProperty("identity", [] { return Quaternion(1, 0, 0, 0); })
      .op(Op::Mul, [](const Quaternion& a, const Quaternion& b) { return a * b; })
      .op(Op::Mul, [](const Quaternion& q, const Vector3& v) { return q * v; })
      .op(Op::Eq, [](const Quaternion& a, const Quaternion& b) { return a == b; })
      .op(Op::ToString, [](const Quaternion& q) {
        return format("%.5f", {q.x, q.y, q.z, q.w});
      });

  // Three numbers give an opaque colour with alpha 1, and four set alpha as well. The factories do
  // not clamp, so components outside 0 to 1 are kept as given.
  script::Class<Color>(rt, "Engine.Color", "An RGBA colour, components 0 to 1.")
      .constructor<>()
      .factory([](float r, float g, float b) {
        return Color{r, g, b, 1};
      })
      .factory([](float r, float g, float b, float a) {
        return Color{r, g, b, a};
      })
      .field("r", &Color::r)
      .field("g", &Color::g)
      .field("b", &Color::b)
      .field("a", &Color::a)
      .op(Op::Eq, [](const Color& x, const Color& y) { return x == y; })
      .op(Op::ToString, [](const Color& c) {
        // Opaque red prints as "RGBA(1.000, 0.000, 0.000, 1.000)".
        return "RGBA" + format("%.3f", {c.r, c.g, c.b, c.a});
      });

  script::Class<engine::Rect>(rt, "Engine.Rect", "A rectangle: position and size.")
      .constructor<>()
      .factory([](float x, float y, float w, float h) {
        return engine::Rect{x, y, w, h};
      })
      .field("x", &engine::Rect::x)
      .field("y", &engine::Rect::y)
      .field("width", &engine::Rect::width)
      .field("height", &engine::Rect::height);
}

// Publishes scene objects and their components. Base classes come before the classes built on
// them: Object first, then GameObject and Component, then Transform. Keep that order when adding a
// class.
void publishSceneGraph(script::Runtime& rt) {
  // IsNull takes a NullCheck instead of an Object reference, so that nil and handles to destroyed
  // objects can be passed to it and get an answer. Destroy accepts any Object, a component as well
  // as a game object, whereas DontDestroyOnLoad takes game objects only.
  script::Class<engine::Object>(rt, "Engine.Object",
                                "Base of scene objects and components; reads as released once "
                                "destroyed.")
      .property(
          "name", [](engine::Object& o) { return o.name(); },
          [](engine::Object& o, std::string n) { o.setName(std::move(n)); })
      .method("GetInstanceID", [](engine::Object& o) { return o.instanceId(); })
      .function(
          "Destroy", [](engine::Object& o) { engine::destroy(o); },
          "Destroys an object or component at the end of the frame.")
      .function("IsNull", [](script::NullCheck v) { return v.isNull; },
                {"True for nil and for a handle whose object was destroyed.", {"obj"}})
      .function("DontDestroyOnLoad", [](engine::GameObject& go) { engine::dontDestroyOnLoad(go); });

  // Both factories return a weak handle, so dropping the script variable does not destroy the new
  // object, and holding it does not keep the object alive. The properties "activeSelf",
  // "activeInHierarchy" and "transform" have a getter only; a script changes the active state
  // through SetActive.
  script::Class<engine::GameObject>(rt, "Engine.GameObject", "An object of the scene.")
      .base<engine::Object>()
      .factory([] { return engine::GameObject::create()->weak(); })
      .factory([](std::string name) { return engine::GameObject::create(std::move(name))->weak(); },
               {"A new active object in the current scene.", {"name"}})
      .property(
          "tag", [](engine::GameObject& g) { return g.tag(); },
          [](engine::GameObject& g, std::string t) { g.setTag(std::move(t)); })
      .property(
          "layer", [](engine::GameObject& g) { return g.layer(); },
          [](engine::GameObject& g, int l) { g.setLayer(l); })
      .property("activeSelf", [](engine::GameObject& g) { return g.activeSelf(); })
      .property("activeInHierarchy", [](engine::GameObject& g) { return g.activeInHierarchy(); })
      .property("transform", [](engine::GameObject& g) { return weakOf(&g.transform()); })
      .method("SetActive", [](engine::GameObject& g, bool on) { g.setActive(on); })
      .method("CompareTag", [](engine::GameObject& g, std::string t) { return g.compareTag(t); })
      .method("AddComponent",
              [&rt](engine::GameObject& g, script::Value type) {
                // `name` is filled during the lookup for the sake of the error text. For unknown
                // text "Foo" the message ends in ": Foo"; for an unpublished table there is no
                // name to add. The lambda holds the runtime by reference, so the runtime must
                // outlive it.
                std::string name;
                if (auto* c = componentClass(rt, type, &name)) return c->add(g);
                throw std::runtime_error("AddComponent: not a published component class" +
                                         (name.empty() ? std::string() : ": " + name));
              },
              {"Adds a component of a published component class.", {"type"}})
      .method("GetComponent",
              [&rt](engine::GameObject& g, script::Value type) {
                std::string name;
                // An unknown class is an error here, while a known class that the object lacks is
                // not: that case is left to the entry's get.
                if (auto* c = componentClass(rt, type, &name)) return c->get(g);
                throw std::runtime_error("GetComponent: not a published component class" +
                                         (name.empty() ? std::string() : ": " + name));
              },
              {"The first component of that class, or nil.", {"type"}})
      .function("Find",
                [](std::string nameOrPath) {
                  auto go = engine::GameObject::find(nameOrPath);
                  // Both branches must have one type, so a failed search spells out an empty weak
                  // pointer instead of returning nullptr.
                  return go ? go->weak() : std::weak_ptr<engine::GameObject>();
                },
                {"The first active object with this name or path, or nil.", {"name"}});

  // gameObject and transform go through weakOf, so a component that has none yields an empty
  // handle instead of a null dereference.
  script::Class<engine::Component>(rt, "Engine.Component", "A behaviour on a game object.")
      .base<engine::Object>()
      .property("gameObject", [](engine::Component& c) { return weakOf(c.gameObject()); })
      .property("transform", [](engine::Component& c) { return weakOf(c.transform()); })
      .property(
          "enabled", [](engine::Component& c) { return c.enabled(); },
          [](engine::Component& c, bool on) { c.setEnabled(on); });

  // The getters return copies. Changing a field of a position that was read does not move the
  // transform; a script has to assign the whole vector back: p = t.position, p.x = 5, t.position =
  // p. Properties with a single lambda, such as "lossyScale", "forward" and "childCount", can only
  // be read. SetParent is published twice: the short form leaves the engine's default for the
  // second argument, and the long form passes the script's flag.
  ComponentClasses::publish<engine::Transform>(rt, "Engine.Transform",
                                               "Position, rotation, scale and parent.")
      .property(
          "parent", [](engine::Transform& t) { return weakOf(t.parent()); },
          [](engine::Transform& t, engine::Transform* p) { t.setParent(p); })
      .property(
          "position", [](engine::Transform& t) { return t.position(); },
          [](engine::Transform& t, Vector3 v) { t.setPosition(v); })
      .property(
          "localPosition", [](engine::Transform& t) { return t.localPosition(); },
          [](engine::Transform& t, Vector3 v) { t.setLocalPosition(v); })
      .property(
          "rotation", [](engine::Transform& t) { return t.rotation(); },
          [](engine::Transform& t, Quaternion q) { t.setRotation(q); })
      .property(
          "localRotation", [](engine::Transform& t) { return t.localRotation(); },
          [](engine::Transform& t, Quaternion q) { t.setLocalRotation(q); })
      .property(
          "eulerAngles", [](engine::Transform& t) { return t.eulerAngles(); },
          [](engine::Transform& t, Vector3 v) { t.setEulerAngles(v); })
      .property(
          "localEulerAngles", [](engine::Transform& t) { return t.localEulerAngles(); },
          [](engine::Transform& t, Vector3 v) { t.setLocalEulerAngles(v); })
      .property(
          "localScale", [](engine::Transform& t) { return t.localScale(); },
          [](engine::Transform& t, Vector3 v) { t.setLocalScale(v); })
      .property("lossyScale", [](engine::Transform& t) { return t.lossyScale(); })
      .property("forward", [](engine::Transform& t) { return t.forward(); })
      .property("right", [](engine::Transform& t) { return t.right(); })
      .property("up", [](engine::Transform& t) { return t.up(); })
      .property("childCount", [](engine::Transform& t) { return int(t.childCount()); })
      .method("GetChild",
              [](engine::Transform& t, int i) {
                // The sign is tested before the cast, because -1 as a size_t would become the
                // largest possible index. A negative index gives an empty handle.
                return i < 0 ? std::weak_ptr<engine::Transform>()
                             : weakOf(t.getChild(std::size_t(i)));
              })
      .method("Find", [](engine::Transform& t, std::string path) { return weakOf(t.find(path)); })
      .method("SetParent",
              [](engine::Transform& t, engine::Transform* p) { return t.setParent(p); })
      .method("SetParent", [](engine::Transform& t, engine::Transform* p,
                              bool stays) { return t.setParent(p, stays); })
      .method("GetSiblingIndex", [](engine::Transform& t) { return t.siblingIndex(); })
      .method("SetSiblingIndex", [](engine::Transform& t, int i) { t.setSiblingIndex(i); })
      .method("Translate", [](engine::Transform& t, Vector3 d) { t.translate(d); })
      .method("Rotate", [](engine::Transform& t, Vector3 deg) { t.rotate(deg); })
      .method("TransformPoint", [](engine::Transform& t, Vector3 p) { return t.transformPoint(p); })
      .method("InverseTransformPoint",
              [](engine::Transform& t, Vector3 p) { return t.inverseTransformPoint(p); });
}

// Empty types that only give script::Class a distinct C++ type for each service. Their published
// members are static and call Time, Application and Screen directly, so no instance is needed.
struct TimeFacade {};
struct ApplicationFacade {};
struct ScreenFacade {};

// Publishes enums first, then the service classes, whose members can use them: the setter of
// Screen's "orientation" takes a ScreenOrientation.
void publishServices(script::Runtime& rt) {
  script::Enum<engine::SystemLanguage> lang(rt, "Engine.SystemLanguage", "System languages.");
  // Relies on the language values running from 0 to 44 without a gap. The name that scripts see
  // comes from systemLanguageName, so a language added after 44 needs a higher bound here as well
  // as a name there.
  for (int v = 0; v <= 44; ++v) {
    auto l = static_cast<engine::SystemLanguage>(v);
    lang.value(engine::systemLanguageName(l), l);
  }
  script::Enum<engine::NetworkReachability>(rt, "Engine.NetworkReachability")
      .value("NotReachable", engine::NetworkReachability::NotReachable)
      .value("ReachableViaCarrierDataNetwork",
             engine::NetworkReachability::ReachableViaCarrierDataNetwork)
      .value("ReachableViaLocalAreaNetwork",
             engine::NetworkReachability::ReachableViaLocalAreaNetwork);
  script::Enum<engine::ScreenOrientation>(rt, "Engine.ScreenOrientation")
      .value("Portrait", engine::ScreenOrientation::Portrait)
      .value("PortraitUpsideDown", engine::ScreenOrientation::PortraitUpsideDown)
      .value("LandscapeLeft", engine::ScreenOrientation::LandscapeLeft)
      .value("LandscapeRight", engine::ScreenOrientation::LandscapeRight)
      .value("AutoRotation", engine::ScreenOrientation::AutoRotation);

  using engine::Time;
  // The getters ask Time at the moment of the read, so a script that stores deltaTime in a
  // variable keeps the old frame's value. Only timeScale has a setter.
  script::Class<TimeFacade>(rt, "Engine.Time", "Frame time, in seconds.")
      .staticProperty("deltaTime", [] { return Time::deltaTime(); })
      .staticProperty("unscaledDeltaTime", [] { return Time::unscaledDeltaTime(); })
      .staticProperty("time", [] { return Time::time(); })
      .staticProperty("unscaledTime", [] { return Time::unscaledTime(); })
      .staticProperty("fixedTime", [] { return Time::fixedTime(); })
      .staticProperty("realtimeSinceStartup", [] { return Time::realtimeSinceStartup(); })
      .staticProperty("frameCount", [] { return Time::frameCount(); })
      .staticProperty("fixedDeltaTime", [] { return Time::fixedDeltaTime(); })
      .staticProperty(
          "timeScale", [] { return Time::timeScale(); }, [](double s) { Time::setTimeScale(s); });

  using engine::Application;
  // Facts about the app and device are read only; targetFrameRate is the one property here that a
  // script can set. Quit does not stop the script that calls it, because the loop ends only after
  // the current frame.
  script::Class<ApplicationFacade>(rt, "Engine.Application", "Application and device facts.")
      .staticProperty("persistentDataPath", [] { return Application::persistentDataPath(); })
      .staticProperty("streamingAssetsPath", [] { return Application::streamingAssetsPath(); })
      .staticProperty("version", [] { return Application::version(); })
      .staticProperty("platform", [] { return Application::platform(); })
      .staticProperty("systemLanguage", [] { return Application::systemLanguage(); })
      .staticProperty("internetReachability", [] { return Application::internetReachability(); })
      .staticProperty("isFocused", [] { return Application::isFocused(); })
      .staticProperty(
          "targetFrameRate", [] { return Application::targetFrameRate(); },
          [](int fps) { Application::setTargetFrameRate(fps); })
      .function(
          "Quit", [] { Application::quit(); }, "Stops the main loop after this frame.");

  using engine::Screen;
  // orientation and sleepTimeout can be set, and the other properties only read. NeverSleep and
  // SystemSetting are fixed values published on the class, meant for assigning to sleepTimeout.
  script::Class<ScreenFacade>(rt, "Engine.Screen", "The display.")
      .staticProperty("width", [] { return Screen::width(); })
      .staticProperty("height", [] { return Screen::height(); })
      .staticProperty("dpi", [] { return Screen::dpi(); })
      .staticProperty("safeArea", [] { return Screen::safeArea(); })
      .staticProperty(
          "orientation", [] { return Screen::orientation(); },
          [](engine::ScreenOrientation o) { Screen::setOrientation(o); })
      .staticProperty(
          "sleepTimeout", [] { return Screen::sleepTimeout(); },
          [](int v) { Screen::setSleepTimeout(v); })
      .value("NeverSleep", Screen::kNeverSleep)
      .value("SystemSetting", Screen::kSystemSetting);
}

}  // namespace

void publishEngineTypes(script::Runtime& rt) {
  // Values go first because the scene graph's members take and return them, as Transform does with
  // Vector3 and Quaternion.
  publishValues(rt);
  publishSceneGraph(rt);
  publishServices(rt);
}

#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Values.h"

namespace engine {

class Asset;

// Where the assets a file names by {"$asset": name} are looked up: the bundle a template or
// scene came from, then its dependencies. `find` answers null for a name that is not there.
struct AssetScope {
  std::function<std::shared_ptr<Asset>(std::string_view)> find;
  std::string name;  // for messages: "bundle ui.ab"
};

// Finds the object a reference in a scene or template file points to: {"$ref": "Root/Child"},
// a path of names from a root object of the same file; and the bundle asset named by
// {"$asset": "icons/coin"}.
class ReferenceResolver {
 public:
  virtual ~ReferenceResolver() = default;
  virtual std::shared_ptr<GameObject> resolve(std::string_view path) const = 0;
  // Null when the file has no bundle, or its bundle and dependencies have no such asset.
  virtual std::shared_ptr<Asset> asset(std::string_view) const { return nullptr; }
  // For messages: where asset names were looked up.
  virtual std::string assetScope() const { return "a file that comes from no bundle"; }
};

// A field value naming something that is not there (an asset, a path); what() says which.
class FieldError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Sets one field from its JSON value; false when the value does not fit the field.
using FieldSetter =
    std::function<bool(Component&, const nlohmann::json&, const ReferenceResolver&)>;

// For copies of a hierarchy: the copy of an original object, or null when it was not copied.
using ObjectRemap = std::function<std::shared_ptr<GameObject>(const GameObject*)>;

struct ComponentType {
  std::string name;
  std::function<std::shared_ptr<Component>()> factory;
  std::map<std::string, FieldSetter, std::less<>> fields;
  // Per field: the JSON a file writes for it ("number", "[x, y, z]", "UpperLeft | ..."), for
  // the scene reference (luahost api --format scene).
  std::map<std::string, std::string, std::less<>> fieldForms;
  // Per reference field: points a copied component's reference at the copy of its target when
  // the target was copied with it (instantiate of a GameObject).
  std::vector<std::function<void(Component&, const ObjectRemap&)>> remaps;
};

// Reading field values from JSON. Supported: bool, integers, float/double, std::string,
// Vector2/3/4 ([x,y,..] or {"x":..}), Quaternion ([x,y,z,w], or [x,y,z] Euler degrees),
// Color ([r,g,b,a] or {"r":..}), std::weak_ptr<GameObject> and std::weak_ptr<SomeComponent>
// ({"$ref": path}, optionally "component": type name; null clears), and std::vector of these.
namespace field {

bool read(const nlohmann::json& j, const ReferenceResolver&, bool& out);
bool read(const nlohmann::json& j, const ReferenceResolver&, int& out);
bool read(const nlohmann::json& j, const ReferenceResolver&, long long& out);
bool read(const nlohmann::json& j, const ReferenceResolver&, float& out);
bool read(const nlohmann::json& j, const ReferenceResolver&, double& out);
bool read(const nlohmann::json& j, const ReferenceResolver&, std::string& out);
bool read(const nlohmann::json& j, const ReferenceResolver&, Vector2& out);
bool read(const nlohmann::json& j, const ReferenceResolver&, Vector3& out);
bool read(const nlohmann::json& j, const ReferenceResolver&, Vector4& out);
bool read(const nlohmann::json& j, const ReferenceResolver&, Quaternion& out);
bool read(const nlohmann::json& j, const ReferenceResolver&, Color& out);
bool read(const nlohmann::json& j, const ReferenceResolver&, std::weak_ptr<GameObject>& out);
// The value as it stands, for fields that read a structure of their own.
bool read(const nlohmann::json& j, const ReferenceResolver&, nlohmann::json& out);
// {"$asset": name}: the one form in which a field names a bundle asset.
bool isAssetRef(const nlohmann::json& j);
// The asset such a value names; throws FieldError naming it when it is not there.
std::shared_ptr<Asset> readAsset(const nlohmann::json& j, const ReferenceResolver& r);
// The referenced object, and on it the component named by "component" (if given). A path that
// names no object throws FieldError.
bool readReference(const nlohmann::json& j, const ReferenceResolver& r,
                   std::shared_ptr<GameObject>& object, std::shared_ptr<Component>& component);

template <class C>
requires std::is_base_of_v<Component, C>
bool read(const nlohmann::json& j, const ReferenceResolver& r, std::weak_ptr<C>& out) {
  std::shared_ptr<GameObject> go;
  std::shared_ptr<Component> named;
  if (!readReference(j, r, go, named)) return false;
  if (!go) {
    out.reset();
    return true;
  }
  std::shared_ptr<C> c = named ? std::dynamic_pointer_cast<C>(named) : go->getComponent<C>();
  if (!c) return false;
  out = c;
  return true;
}

template <class V>
bool read(const nlohmann::json& j, const ReferenceResolver& r, std::vector<V>& out) {
  if (!j.is_array()) return false;
  std::vector<V> values(j.size());
  for (std::size_t i = 0; i < j.size(); ++i)
    if (!read(j[i], r, values[i])) return false;
  out = std::move(values);
  return true;
}

// The JSON form of a field of type V, as the scene reference shows it.
template <class V>
struct Form {
  static std::string text() {
    if constexpr (std::is_same_v<V, bool>)
      return "true | false";
    else if constexpr (std::is_integral_v<V>)
      return "integer";
    else if constexpr (std::is_floating_point_v<V>)
      return "number";
    else if constexpr (std::is_same_v<V, std::string>)
      return "text";
    else if constexpr (std::is_same_v<V, Vector2>)
      return "[x, y]";
    else if constexpr (std::is_same_v<V, Vector3>)
      return "[x, y, z]";
    else if constexpr (std::is_same_v<V, Vector4>)
      return "[x, y, z, w]";
    else if constexpr (std::is_same_v<V, Quaternion>)
      return "[x, y, z] Euler degrees | [x, y, z, w]";
    else if constexpr (std::is_same_v<V, Color>)
      return "[r, g, b, a]";
    else if constexpr (std::is_same_v<V, std::weak_ptr<GameObject>>)
      return "{\"$ref\": \"Root/Child\"} | null";
    else if constexpr (std::is_same_v<V, nlohmann::json>)
      return "JSON value";
    else
      return "{\"$ref\": \"Root/Child\", \"component\": TYPE} | null";
  }
};
template <class V>
struct Form<std::vector<V>> {
  static std::string text() { return "[" + Form<V>::text() + ", ...]"; }
};

}  // namespace field

// Declares the fields of one component type:
//   ComponentRegistry::instance().add<Mover>().field("speed", &Mover::speed);
template <class T>
class ComponentTypeBuilder {
 public:
  explicit ComponentTypeBuilder(ComponentType& type) : type_(type) {}

  template <class V>
  ComponentTypeBuilder& field(const std::string& name, V T::*member) {
    type_.fields[name] = [member](Component& c, const nlohmann::json& j,
                                  const ReferenceResolver& r) {
      return field::read(j, r, static_cast<T&>(c).*member);
    };
    type_.fieldForms[name] = field::Form<V>::text();
    addRemap(member);
    return *this;
  }
  // A field set through a function, for values that need work when set.
  template <class V>
  ComponentTypeBuilder& setter(const std::string& name, std::function<void(T&, V)> set) {
    type_.fields[name] = [set = std::move(set)](Component& c, const nlohmann::json& j,
                                                const ReferenceResolver& r) {
      V v{};
      if (!field::read(j, r, v)) return false;
      set(static_cast<T&>(c), std::move(v));
      return true;
    };
    type_.fieldForms[name] = field::Form<V>::text();
    return *this;
  }
  // What a file writes for a field declared already, when its C++ type does not say it.
  ComponentTypeBuilder& describe(const std::string& name, std::string form) {
    type_.fieldForms[name] = std::move(form);
    return *this;
  }
  // A field whose value another library knows how to read; `form` says what a file writes.
  ComponentTypeBuilder& custom(const std::string& name, FieldSetter set,
                               std::string form = "JSON value") {
    type_.fields[name] = std::move(set);
    type_.fieldForms[name] = std::move(form);
    return *this;
  }

 private:
  template <class V>
  void addRemap(V T::*) {}
  void addRemap(std::weak_ptr<GameObject> T::*member) {
    type_.remaps.push_back([member](Component& c, const ObjectRemap& map) {
      auto& ref = static_cast<T&>(c).*member;
      if (auto old = ref.lock())
        if (auto copy = map(old.get())) ref = copy;
    });
  }
  template <class C>
  requires std::is_base_of_v<Component, C>
  void addRemap(std::weak_ptr<C> T::*member) {
    type_.remaps.push_back([member](Component& c, const ObjectRemap& map) {
      auto& ref = static_cast<T&>(c).*member;
      auto old = ref.lock();
      if (!old || !old->gameObject()) return;
      auto copy = map(old->gameObject());
      if (!copy) return;
      // The same place among the components of that type.
      const auto originals = old->gameObject()->template getComponents<C>();
      const auto copies = copy->template getComponents<C>();
      for (std::size_t i = 0; i < originals.size() && i < copies.size(); ++i)
        if (originals[i] == old) ref = copies[i];
    });
  }

  ComponentType& type_;
};

// Type name → factory and field setters, for scene files, templates and addComponent by name.
class ComponentRegistry {
 public:
  static ComponentRegistry& instance();

  // Registers T under `name` (its typeName by default); registering a name again replaces it.
  template <class T>
  ComponentTypeBuilder<T> add(std::string name = std::string(T::staticTypeName())) {
    ComponentType& type = addType(std::move(name), [] { return std::make_shared<T>(); });
    return ComponentTypeBuilder<T>(type);
  }
  ComponentType& addType(std::string name, std::function<std::shared_ptr<Component>()> factory);

  // By the registered name, or by a full name whose last part is one ("Orl.Rotator").
  const ComponentType* find(std::string_view name) const;
  // A new, unattached component; null for an unknown name.
  std::shared_ptr<Component> create(std::string_view name) const;
  // Sets the named field; false (nothing logged) when the type or field is unknown or the
  // value does not fit.
  bool setField(Component& c, std::string_view field, const nlohmann::json& value,
                const ReferenceResolver& resolver) const;
  std::vector<std::string> typeNames() const;

 private:
  ComponentRegistry() = default;
  mutable std::mutex mutex_;  // registrations may run during static initialisation anywhere
  std::map<std::string, ComponentType, std::less<>> types_;
};

}  // namespace engine

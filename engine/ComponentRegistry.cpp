/*
 * Maps component type names to factories and field setters, and converts JSON values into the C++
 * types those fields have. setField finds the type from the component's own typeName, then runs
 * the stored setter, which for declared fields ends in one of the field::read overloads. These
 * return false for a value of the wrong shape, while a path or asset name that leads nowhere
 * throws FieldError; setField turns both into false. The type map is shared by the whole process,
 * and its lookups and insertions take the mutex.
 */
#include "engine/ComponentRegistry.h"

#include <limits>

namespace engine {

namespace field {

namespace {

// Fills `out` from an array of exactly n numbers or from an object keyed by `keys`. It may have
// written some elements before returning false, so callers pass a local array and assign the field
// only on success. Objects update in part: {"y": 5} on a Vector3 of (1, 2, 3) gives (1, 5, 3), and
// {} changes nothing.
bool readFloats(const nlohmann::json& j, const char* const* keys, int n, float* out) {
  if (j.is_array()) {
    if (static_cast<int>(j.size()) != n) return false;
    for (int i = 0; i < n; ++i) {
      if (!j[i].is_number()) return false;
      out[i] = j[i].get<float>();
    }
    return true;
  }
  if (j.is_object()) {
    for (int i = 0; i < n; ++i) {
      auto it = j.find(keys[i]);
      if (it == j.end()) continue;  // missing members keep their value
      if (!it->is_number()) return false;
      out[i] = it->get<float>();
    }
    return true;
  }
  return false;
}

constexpr const char* kXyzw[] = {"x", "y", "z", "w"};
constexpr const char* kRgba[] = {"r", "g", "b", "a"};

}  // namespace

bool read(const nlohmann::json& j, const ReferenceResolver&, bool& out) {
  if (j.is_boolean()) {
    out = j.get<bool>();
    return true;
  }
  // Any non-zero integer counts as true; a float such as 1.0 is refused.
  if (j.is_number_integer()) {
    out = j.get<long long>() != 0;
    return true;
  }
  return false;
}

bool read(const nlohmann::json& j, const ReferenceResolver& r, long long& out) {
  if (j.is_number_integer()) {
    out = j.get<long long>();
    return true;
  }
  if (j.is_number_float()) {
    const double d = j.get<double>();
    // Accepts a float only when it has no fraction: 3.0 is read as 3, while 3.5 truncates to 3,
    // compares unequal and is refused.
    if (d != static_cast<double>(static_cast<long long>(d))) return false;
    out = static_cast<long long>(d);
    return true;
  }
  (void)r;
  return false;
}

bool read(const nlohmann::json& j, const ReferenceResolver& r, int& out) {
  long long v = 0;
  if (!read(j, r, v)) return false;
  // Reading through long long first lets a value such as 3000000000 be refused instead of
  // wrapping.
  if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
  out = static_cast<int>(v);
  return true;
}

bool read(const nlohmann::json& j, const ReferenceResolver&, double& out) {
  if (!j.is_number()) return false;
  out = j.get<double>();
  return true;
}

bool read(const nlohmann::json& j, const ReferenceResolver&, float& out) {
  if (!j.is_number()) return false;
  out = j.get<float>();
  return true;
}

bool read(const nlohmann::json& j, const ReferenceResolver&, std::string& out) {
  if (!j.is_string()) return false;
  out = j.get<std::string>();
  return true;
}

bool read(const nlohmann::json& j, const ReferenceResolver&, Vector2& out) {
  float v[2] = {out.x, out.y};
  if (!readFloats(j, kXyzw, 2, v)) return false;
  out = {v[0], v[1]};
  return true;
}

bool read(const nlohmann::json& j, const ReferenceResolver&, Vector3& out) {
  float v[3] = {out.x, out.y, out.z};
  if (!readFloats(j, kXyzw, 3, v)) return false;
  out = {v[0], v[1], v[2]};
  return true;
}

bool read(const nlohmann::json& j, const ReferenceResolver&, Vector4& out) {
  float v[4] = {out.x, out.y, out.z, out.w};
  if (!readFloats(j, kXyzw, 4, v)) return false;
  out = {v[0], v[1], v[2], v[3]};
  return true;
}

bool read(const nlohmann::json& j, const ReferenceResolver&, Quaternion& out) {
  // Three elements mean Euler angles in degrees, so this must be tested before the four-element
  // read, which would refuse that length.
  if (j.is_array() && j.size() == 3) {
    float e[3];
    if (!readFloats(j, kXyzw, 3, e)) return false;
    out = rotation::euler({e[0], e[1], e[2]});
    return true;
  }
  float v[4] = {out.x, out.y, out.z, out.w};
  if (!readFloats(j, kXyzw, 4, v)) return false;
  // The constructor takes w first, whereas the JSON and `v` hold x, y, z, w.
  const Quaternion q(v[3], v[0], v[1], v[2]);
  // A zero quaternion has no direction and normalizing it would divide by zero. Other lengths are
  // scaled to one: [0, 0, 0, 2] becomes [0, 0, 0, 1].
  if (glm::length(q) == 0.0f) return false;
  out = glm::normalize(q);
  return true;
}

bool read(const nlohmann::json& j, const ReferenceResolver&, Color& out) {
  float v[4] = {out.r, out.g, out.b, out.a};
  // A three-element array makes the colour opaque whatever its alpha was; an object without "a"
  // keeps the current alpha.
  if (j.is_array() && j.size() == 3) {
    if (!readFloats(j, kRgba, 3, v)) return false;
    v[3] = 1;
  } else if (!readFloats(j, kRgba, 4, v)) {
    return false;
  }
  out = {v[0], v[1], v[2], v[3]};
  return true;
}

bool readReference(const nlohmann::json& j, const ReferenceResolver& r,
                   std::shared_ptr<GameObject>& object, std::shared_ptr<Component>& component) {
  // Cleared first so that null can succeed with both pointers empty, which callers take as
  // clearing the field. On a false return `object` may already be set, so the outputs count only
  // after true.
  object.reset();
  component.reset();
  if (j.is_null()) return true;
  if (!j.is_object()) return false;
  auto ref = j.find("$ref");
  if (ref == j.end() || !ref->is_string()) return false;
  object = r.resolve(ref->get<std::string>());
  if (!object)
    throw FieldError("\"$ref\" path \"" + ref->get<std::string>() +
                     "\" names no object (a path starts at a root object of the same file: "
                     "\"Root/Child\")");
  if (auto type = j.find("component"); type != j.end()) {
    if (!type->is_string()) return false;
    component = object->getComponent(type->get<std::string>());
    if (!component) return false;
  }
  return true;
}

bool isAssetRef(const nlohmann::json& j) {
  if (!j.is_object()) return false;
  auto it = j.find("$asset");
  return it != j.end() && it->is_string();
}

std::shared_ptr<Asset> readAsset(const nlohmann::json& j, const ReferenceResolver& r) {
  // at() throws a JSON exception when the key is missing, so check the value with isAssetRef
  // first.
  const std::string name = j.at("$asset").get<std::string>();
  auto asset = r.asset(name);
  if (!asset) throw FieldError("no asset \"" + name + "\" in " + r.assetScope());
  return asset;
}

bool read(const nlohmann::json& j, const ReferenceResolver& r, std::weak_ptr<GameObject>& out) {
  std::shared_ptr<GameObject> go;
  std::shared_ptr<Component> ignored;
  // A "component" in the reference is not stored, but it must still exist on the object or the
  // read fails.
  if (!readReference(j, r, go, ignored)) return false;
  out = go;
  return true;
}

bool read(const nlohmann::json& j, const ReferenceResolver&, nlohmann::json& out) {
  out = j;
  return true;
}

}  // namespace field

ComponentRegistry& ComponentRegistry::instance() {
  // Allocated once and never deleted, so it can be used from static initialisers in any order and
  // still exists while other statics are destroyed.
  static ComponentRegistry* registry = new ComponentRegistry();
  return *registry;
}

ComponentType& ComponentRegistry::addType(std::string name,
                                          std::function<std::shared_ptr<Component>()> factory) {
  std::lock_guard lock(mutex_);
  // The key is copied here, before `name` is moved from. Map nodes stay in place, so the returned
  // reference remains valid as further types are added.
  ComponentType& type = types_[name];
  type.name = std::move(name);
  type.factory = std::move(factory);
  // Registering a name again reuses its node, so the old fields, forms and remaps must go or they
  // would act on the new type.
  type.fields.clear();
  type.fieldForms.clear();
  type.remaps.clear();
  return type;
}

const ComponentType* ComponentRegistry::find(std::string_view name) const {
  std::lock_guard lock(mutex_);
  auto it = types_.find(name);
  // Scripts know a type by its full name ("Orl.Rotator"); files may use either.
  if (it == types_.end())
    if (const auto dot = name.rfind('.'); dot != std::string_view::npos)
      it = types_.find(name.substr(dot + 1));
  return it == types_.end() ? nullptr : &it->second;
}

std::shared_ptr<Component> ComponentRegistry::create(std::string_view name) const {
  const ComponentType* type = find(name);
  if (!type || !type->factory) return nullptr;
  // find has released the mutex by now, so a factory may itself use the registry; the mutex is not
  // recursive.
  return type->factory();
}

bool ComponentRegistry::setField(Component& c, std::string_view fieldName,
                                 const nlohmann::json& value,
                                 const ReferenceResolver& resolver) const {
  // The setters cast the component to their registered type without a check, so typeName() must
  // lead to the entry of the component's real class.
  const ComponentType* type = find(c.typeName());
  if (!type) return false;
  auto it = type->fields.find(fieldName);
  if (it == type->fields.end()) return false;
  try {
    return it->second(c, value, resolver);
  } catch (const std::exception&) {
    return false;
  }
}

// Names come out in the map's sorted order, not in order of registration.
std::vector<std::string> ComponentRegistry::typeNames() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> out;
  for (const auto& [name, type] : types_) out.push_back(name);
  return out;
}

}  // namespace engine

/*
 * Turns JSON into trees of detached objects, and copies trees that already exist. Building takes
 * two passes: buildObject makes the objects and components and queues their field values, then
 * SceneBuilder::build applies the queue once all roots exist, so a reference may point forward.
 * Templates reach build through instantiateIn; the instantiate that takes an object clones its
 * tree instead and redirects the references inside it. Both routes end in place(), which comes
 * last because it puts the finished tree into a scene or under a parent.
 */
#include "engine/SceneBuilder.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/AssetBundle.h"
#include "engine/BoundedJson.h"
#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/NearestName.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"

namespace engine {

namespace {

// Field values waiting for the second pass. `fields` points into the JSON given to build, which
// has to stay alive and unchanged until build returns.
struct PendingFields {
  std::shared_ptr<Component> component;
  const ComponentType* type;
  const nlohmann::json* fields;
};

// Answers the lookups of one build call. It holds the root list and the scope by address, so it
// must not outlive either.
class RootResolver final : public ReferenceResolver {
 public:
  RootResolver(const std::vector<std::shared_ptr<GameObject>>& roots, const AssetScope* assets)
      : roots_(roots), assets_(assets) {}
  std::shared_ptr<Asset> asset(std::string_view name) const override {
    return assets_ && assets_->find ? assets_->find(name) : nullptr;
  }
  std::string assetScope() const override {
    return assets_ ? assets_->name : ReferenceResolver::assetScope();
  }
  // For "Canvas/Target", `first` is "Canvas" and the rest, "Target", is looked up below that root.
  // A root that matches by name but lacks the rest does not end the search: with two roots of the
  // same name, the first one holding the whole path wins.
  std::shared_ptr<GameObject> resolve(std::string_view path) const override {
    const auto slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (const auto& root : roots_) {
      if (root->name() != first) continue;
      if (slash == std::string_view::npos) return root;
      if (Transform* t = root->transform().find(path.substr(slash + 1)))
        return t->gameObject()->shared();
    }
    return nullptr;
  }

 private:
  const std::vector<std::shared_ptr<GameObject>>& roots_;
  const AssetScope* assets_;
};

std::vector<std::string> fieldNames(const ComponentType& type) {
  std::vector<std::string> out;
  for (const auto& [name, set] : type.fields) out.push_back(name);
  return out;
}

// " (nearest: \"Image\")", or nothing when no known name is close.
std::string nearestHint(std::string_view wanted, const std::vector<std::string>& known) {
  const std::string near = nearestName(wanted, known);
  return near.empty() ? std::string() : " (nearest: \"" + near + "\")";
}

// A member of the expected JSON type, else the default (with a warning when present but wrong).
template <class T>
T member(const nlohmann::json& j, const char* key, T fallback, const std::string& source) {
  auto it = j.find(key);
  if (it == j.end()) return fallback;
  // Integers are matched by how the JSON stores them: 5 is accepted for a layer, while 5.0 is a
  // floating-point value and gives the fallback.
  const bool fits = std::is_same_v<T, bool>          ? it->is_boolean()
                    : std::is_same_v<T, std::string> ? it->is_string()
                                                     : it->is_number_integer();
  if (!fits) {
    Log::warning(source + ": \"" + key + "\" has the wrong type: " + it->dump());
    return fallback;
  }
  return it->template get<T>();
}

// Makes one object and, by recursion, its children; `depth` is 1 for a root and grows by one per
// level. Null means the entry was refused and callers skip it, so a bad child costs only its own
// subtree. Components are attached here, but their fields are merely queued in `pending`.
std::shared_ptr<GameObject> buildObject(const nlohmann::json& j, const std::string& source,
                                        std::vector<PendingFields>& pending, std::size_t depth) {
  // Values built in code are not bounded by the parse: the walk bounds itself.
  if (depth > BoundedJson::kMaxDepth) {
    Log::error(source + ": objects " + BoundedJson::tooDeep());
    return nullptr;
  }
  if (!j.is_object()) {
    Log::error(source + ": an object entry is not a JSON object");
    return nullptr;
  }
  auto go = GameObject::createDetached(member<std::string>(j, "name", "GameObject", source));
  go->setActiveFlag(member<bool>(j, "active", true, source));
  go->setTag(member<std::string>(j, "tag", "Untagged", source));
  go->setLayer(member<int>(j, "layer", 0, source));
  if (auto t = j.find("transform"); t != j.end() && t->is_object()) {
    // field::read wants a resolver, but positions, rotations and scales hold no references, so
    // this one finds nothing.
    static const struct NoRefs final : ReferenceResolver {
      std::shared_ptr<GameObject> resolve(std::string_view) const override { return nullptr; }
    } noRefs;
    Transform& tr = go->transform();
    Vector3 p = tr.localPosition(), s = tr.localScale();
    Quaternion q = tr.localRotation();
    if (auto v = t->find("position"); v != t->end() && field::read(*v, noRefs, p))
      tr.setLocalPosition(p);
    if (auto v = t->find("rotation"); v != t->end() && field::read(*v, noRefs, q))
      tr.setLocalRotation(q);
    if (auto v = t->find("scale"); v != t->end() && field::read(*v, noRefs, s)) tr.setLocalScale(s);
  }
  if (auto cs = j.find("components"); cs != j.end() && cs->is_array()) {
    for (const auto& cj : *cs) {
      const std::string type =
          cj.is_object() ? member<std::string>(cj, "type", "", source) : std::string();
      const ComponentType* info = ComponentRegistry::instance().find(type);
      if (!info || !info->factory) {
        Log::error(source + ": unknown component type \"" + type + "\" on " + go->name() +
                   nearestHint(type, ComponentRegistry::instance().typeNames()));
        continue;
      }
      auto c = info->factory();
      // When attach refuses the component, its enabled flag and fields are skipped too, so
      // `pending` holds only components that were attached.
      if (!c || !go->attach(c)) continue;
      c->setEnabled(member<bool>(cj, "enabled", true, source));
      if (auto f = cj.find("fields"); f != cj.end() && f->is_object())
        pending.push_back({c, info, &*f});
    }
  }
  if (auto children = j.find("children"); children != j.end() && children->is_array()) {
    for (const auto& cj : *children) {
      if (auto child = buildObject(cj, source, pending, depth + 1))
        child->transform().setParent(&go->transform(), false);
    }
  }
  return go;
}

}  // namespace

std::vector<std::shared_ptr<GameObject>> SceneBuilder::build(const nlohmann::json& objects,
                                                             const std::string& source,
                                                             const AssetScope* assets) {
  std::vector<std::shared_ptr<GameObject>> roots;
  if (!objects.is_array()) {
    Log::error(source + ": \"objects\" is not an array");
    return roots;
  }
  std::vector<PendingFields> pending;
  try {
    for (const auto& j : objects)
      if (auto go = buildObject(j, source, pending, 1)) roots.push_back(std::move(go));
    // Made only now because it searches `roots`, which must be complete before the first lookup.
    const RootResolver resolver(roots, assets);
    for (const auto& p : pending) {
      for (const auto& [name, value] : p.fields->items()) {
        auto it = p.type->fields.find(name);
        if (it == p.type->fields.end()) {
          Log::error(source + ": " + p.type->name + " has no field \"" + name + "\"" +
                     nearestHint(name, fieldNames(*p.type)));
          continue;
        }
        bool ok = false;
        std::string why;
        // A setter's exception has to stop here, where it costs one field; in the outer handler it
        // would discard all the roots. Only a FieldError adds its text to the error line.
        try {
          ok = it->second(*p.component, value, resolver);
        } catch (const FieldError& e) {
          why = std::string(": ") + e.what();
        } catch (const std::exception&) {
          ok = false;
        }
        if (!ok)
          Log::error(source + ": bad value for " + p.type->name + "." + name + ": " + value.dump() +
                     why);
      }
    }
  } catch (const std::exception& e) {
    // Wrongly typed entries (e.g. a number as a name).
    Log::error(source + ": " + e.what());
    roots.clear();
  }
  return roots;
}

namespace {

// A parent without an object counts as no parent, and the tree goes to the active scene. There
// addRoot runs no hooks, so refreshActiveFromScene has to follow it, when the object already knows
// its scene.
std::shared_ptr<GameObject> place(std::shared_ptr<GameObject> go, Transform* parent) {
  if (parent && parent->gameObject()) {
    go->transform().setParent(parent, false);
  } else {
    SceneManager::activeScene().addRoot(go);
    go->refreshActiveFromScene();
  }
  return go;
}

}  // namespace

namespace {

// Brings both template forms to a list of one: {"objects": [a]} gives [a], and a bare object a is
// wrapped as [a]. `objects` is a local copy that outlives the build call, as the queued fields
// point into it.
std::shared_ptr<GameObject> instantiateIn(const nlohmann::json& templ, Transform* parent,
                                          const AssetScope* assets) {
  nlohmann::json objects;
  if (templ.is_object() && templ.contains("objects"))
    objects = templ["objects"];
  else
    objects = nlohmann::json::array({templ});
  if (!objects.is_array() || objects.size() != 1) {
    Log::error("instantiate: a template holds exactly one object");
    return nullptr;
  }
  auto roots = SceneBuilder::build(objects, "template", assets);
  if (roots.empty()) return nullptr;
  return place(roots.front(), parent);
}

}  // namespace

std::shared_ptr<GameObject> instantiate(const nlohmann::json& templ, Transform* parent) {
  return instantiateIn(templ, parent, nullptr);
}

std::shared_ptr<GameObject> instantiateAsset(const Asset& templ, Transform* parent) {
  const auto bundle = templ.bundle();
  if (!bundle) return instantiateIn(templ.json(), parent, nullptr);
  // build works with the address of the scope, so the scope stays in a local for the whole call.
  const AssetScope scope = bundle->assetScope();
  return instantiateIn(templ.json(), parent, &scope);
}

std::shared_ptr<GameObject> instantiate(std::string_view templateText, Transform* parent) {
  std::string why;
  auto j = BoundedJson::parse(templateText, &why);
  if (j.is_discarded()) {
    Log::error("instantiate: template is not valid JSON: " + why);
    return nullptr;
  }
  return instantiate(j, parent);
}

namespace {

using CloneMap = std::map<const GameObject*, std::shared_ptr<GameObject>>;

// Copies a single object without its children, and records the pair in `map` for the later
// reference fixing. The component loop skips the Transform since createDetached has already given
// the copy one; its three local values are carried over by hand.
std::shared_ptr<GameObject> cloneOne(const GameObject& src, CloneMap& map) {
  auto go = GameObject::createDetached(src.name());
  map[&src] = go;
  go->setActiveFlag(src.activeSelf());
  go->setTag(src.tag());
  go->setLayer(src.layer());
  Transform& t = go->transform();
  t.setLocalPosition(src.transform().localPosition());
  t.setLocalRotation(src.transform().localRotation());
  t.setLocalScale(src.transform().localScale());
  for (const auto& c : src.components()) {
    if (dynamic_cast<const Transform*>(c.get())) continue;
    std::shared_ptr<Component> copy = c->clone();
    // The fallback knows only the type name, so a component made this way starts without the
    // original's values.
    if (!copy) copy = ComponentRegistry::instance().create(c->typeName());
    if (!copy) {
      Log::warning("instantiate: cannot copy component " + std::string(c->typeName()));
      continue;
    }
    go->attach(copy);
  }
  return go;
}

// Copies a tree depth first, without recursion: the original may be very deep.
std::shared_ptr<GameObject> cloneTree(const GameObject& src, CloneMap& map) {
  auto top = cloneOne(src, map);
  std::vector<std::pair<const GameObject*, Transform*>> stack;  // an original, its copy's parent
  auto pushChildren = [&stack](const GameObject& original, Transform& copy) {
    const Transform& t = original.transform();
    // Pushed last to first so that they pop first to last: children A, B go on as B, A, and A is
    // copied with all its descendants before B. Siblings are thus parented in their original
    // order.
    for (std::size_t i = t.childCount(); i-- > 0;)
      stack.emplace_back(t.getChild(i)->gameObject(), &copy);
  };
  pushChildren(src, top->transform());
  while (!stack.empty()) {
    auto [original, parent] = stack.back();
    stack.pop_back();
    auto copy = cloneOne(*original, map);
    copy->transform().setParent(parent, false);
    pushChildren(*original, copy->transform());
  }
  return top;
}

}  // namespace

// The order matters: the whole tree is cloned before references are fixed, since a component may
// refer to an object copied later, and place() comes last so that hooks see the fixed references.
std::shared_ptr<GameObject> instantiate(const GameObject& original, Transform* parent) {
  CloneMap map;
  auto go = cloneTree(original, map);
  // References into the copied hierarchy point at the copies, as they did in the original.
  const ObjectRemap remap = [&map](const GameObject* o) -> std::shared_ptr<GameObject> {
    auto it = map.find(o);
    return it == map.end() ? nullptr : it->second;
  };
  // The map is ordered by address, so the visiting order is arbitrary and a fixer must not rely on
  // it.
  for (const auto& [src, copy] : map) {
    for (const auto& c : copy->components()) {
      if (const ComponentType* type = ComponentRegistry::instance().find(c->typeName()))
        for (const auto& fix : type->remaps) fix(*c, remap);
    }
  }
  go->setName(original.name() + "(Clone)");
  return place(go, parent);
}

}  // namespace engine

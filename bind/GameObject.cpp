/*
 * Publishes scene objects to scripts: creating them, their tag, layer and active state, finding
 * them, and reaching their components. The two component methods share one path:
 * ComponentClasses::of resolves the script's argument to an entry, the entry's function does the
 * typed work, and notComponent raises the error when there is no entry. Objects are handed out as
 * weak handles, so holding one in a script does not prolong its life.
 */
#include "engine/GameObject.h"

#include <stdexcept>
#include <string>

#include "bind/ComponentClasses.h"
#include "bind/Handles.h"
#include "engine/Transform.h"
#include "script/Class.h"

namespace bind {

namespace {

// An empty `name` means the argument gave no class name at all, so the message then ends without
// one. An unpublished text \"Foo\" given to GetComponent yields \"GetComponent: not a published
// component class: Foo\".
[[noreturn]] void notComponent(const char* what, const std::string& name) {
  throw std::runtime_error(std::string(what) + ": not a published component class" +
                           (name.empty() ? std::string() : ": " + name));
}

}  // namespace

void publishGameObject(script::Runtime& rt) {
  using engine::GameObject;
  // The lambdas of AddComponent and GetComponent capture `rt` by reference, so the runtime must
  // outlive the functions registered here.
  script::Class<GameObject>(rt, "Engine.GameObject", "An object of the scene.")
      .base<engine::Object>()
      .factory([] { return GameObject::create()->weak(); },
               "A new active object named \"GameObject\" in the current scene.")
      .factory([](std::string name) { return GameObject::create(std::move(name))->weak(); },
               {"A new active object in the current scene.", {"name"}})
      .property(
          "tag", [](GameObject& g) { return g.tag(); },
          [](GameObject& g, std::string t) { g.setTag(std::move(t)); }, "The tag.")
      .property(
          "layer", [](GameObject& g) { return g.layer(); },
          [](GameObject& g, int l) { g.setLayer(l); }, "The layer, 0 to 31.")
      .property(
          "activeSelf", [](GameObject& g) { return g.activeSelf(); }, "Its own active flag.")
      .property(
          "activeInHierarchy", [](GameObject& g) { return g.activeInHierarchy(); },
          "Active, and every parent active too.")
      .property(
          "transform", [](GameObject& g) { return weakOf(&g.transform()); }, "Its transform.")
      .method("SetActive", [](GameObject& g, bool on) { g.setActive(on); },
              {"Sets its own active flag.", {"active"}})
      .method("CompareTag", [](GameObject& g, std::string t) { return g.compareTag(t); },
              {"True when its tag is this one.", {"tag"}})
      .method("AddComponent",
              [&rt](GameObject& g, script::Value type) {
                // Starts empty because `of` writes to it only for a table or a text, and it is
                // filled even when no entry is found, which is what lets the error name the class.
                std::string name;
                if (auto* c = ComponentClasses::of(rt, type, &name)) return c->add(g);
                // Never returns, so the lambda needs no value on this path and its return type
                // comes from the entry's call alone.
                notComponent("AddComponent", name);
              },
              {"Adds a component of a published component class.", {"type"}})
      .method("GetComponent",
              [&rt](GameObject& g, script::Value type) {
                std::string name;
                // A missing component is not an error: the entry then returns an empty value. Only
                // a class without an entry falls through to the throw.
                if (auto* c = ComponentClasses::of(rt, type, &name)) return c->get(g);
                notComponent("GetComponent", name);
              },
              {"The first component of that class, or nil.", {"type"}})
      .function("Find",
                [](std::string nameOrPath) {
                  // Both branches must have the same type, so a failed search returns an
                  // explicitly empty weak handle.
                  auto go = GameObject::find(nameOrPath);
                  return go ? go->weak() : std::weak_ptr<GameObject>();
                },
                {"The first active object with this name or path, or nil.", {"name"}});
}

}  // namespace bind

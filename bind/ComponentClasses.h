#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "script/Class.h"
#include "script/Value.h"

// Components published to scripts, so that go:AddComponent(T) and go:GetComponent(T) can
// make or find the C++ type behind a class table and hand it back as that class.
class ComponentClasses {
 public:
  struct Entry {
    std::function<script::Value(engine::GameObject&)> add;
    std::function<script::Value(engine::GameObject&)> get;
  };

  // Publishes T (an engine component) under `fullName`, derived from Base (Engine.Component or
  // a published component class between it and T). Instances find members through their first
  // base only, so a class below another published component names that one here.
  template <class T, class Base = engine::Component>
  static script::Class<T> publish(script::Runtime& rt, std::string_view fullName,
                                  script::Doc doc = {}) {
    static_assert(std::is_base_of_v<engine::Component, Base>);
    script::Class<T> cls(rt, fullName, std::move(doc));
    cls.template base<Base>();
    Entry e;
    e.add = [](engine::GameObject& go) {
      auto c = go.addComponent<T>();
      return c ? script::Value::object(std::weak_ptr<T>(c)) : script::Value();
    };
    e.get = [](engine::GameObject& go) {
      auto c = go.getComponent<T>();
      return c ? script::Value::object(std::weak_ptr<T>(c)) : script::Value();
    };
    entries()[std::string(fullName)] = std::move(e);
    return cls;
  }

  static const Entry* find(const std::string& fullName) {
    auto it = entries().find(fullName);
    return it == entries().end() ? nullptr : &it->second;
  }
  // A component class given as a class table or by its full name; `name` gets the name
  // found (empty when `type` is neither).
  static const Entry* of(script::Runtime& rt, const script::Value& type, std::string* name);

 private:
  static std::map<std::string, Entry>& entries() {
    static std::map<std::string, Entry> m;
    return m;
  }
};

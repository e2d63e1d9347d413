/*
 * Shared base for the UI tests: it resets the engine around each test and offers static helpers to
 * build rectangles, step frames and read back world positions. A test usually calls canvas(),
 * hangs rect() objects below it, and reads them through rt() or worldBox().
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiComponents.h"

namespace uitest {

// Where rect() puts a new rectangle.
struct Place {
  // Tests fill these fields by position as well as by name, so their order matters.
  engine::Vector2 anchorMin{0.5f, 0.5f};
  engine::Vector2 anchorMax{0.5f, 0.5f};
  engine::Vector2 pivot{0.5f, 0.5f};
  engine::Vector2 position{0, 0};
  // Added to the span between the anchors: it is the real size only when both anchors coincide.
  engine::Vector2 size{100, 100};
};

// A clean engine in deterministic mode with the default 1334 × 750 screen and the UI types
// registered, plus helpers that build rectangles.
class UiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::reset();
    engine::Engine::instance().setDeterministic(true);
    engine::registerUiComponents();
  }
  // Runs before a derived fixture's members are destroyed, so objects they hold outlive this
  // reset.
  void TearDown() override { engine::Engine::reset(); }

 public:
  static void frame(double dt = 1.0 / 30) { engine::Engine::instance().step(dt); }

  static std::shared_ptr<engine::GameObject> canvas(const std::string& name = "Canvas") {
    auto go = engine::GameObject::create(name);
    go->addComponent<engine::Canvas>();
    return go;
  }
  static std::shared_ptr<engine::GameObject> rect(const std::string& name,
                                                  engine::GameObject& parent, Place p = {}) {
    // The parent is set first, so the anchors and offsets below are applied within its rectangle.
    auto go = engine::GameObject::create(name);
    go->transform().setParent(&parent.transform(), false);
    auto rt = engine::RectTransform::of(*go);
    rt->setAnchorMin(p.anchorMin);
    rt->setAnchorMax(p.anchorMax);
    rt->setPivot(p.pivot);
    rt->setSizeDelta(p.size);
    rt->setAnchoredPosition(p.position);
    return go;
  }
  // The object must already have a RectTransform; the result is dereferenced unchecked.
  static engine::RectTransform& rt(engine::GameObject& go) {
    return *go.getComponent<engine::RectTransform>();
  }
  // World corners bottom-left and top-right as (x0, y0, x1, y1).
  static engine::Vector4 worldBox(engine::GameObject& go) { return worldBoxOf(go); }
  // Two opposite corners describe the box only while the rectangle is not rotated.
  static engine::Vector4 worldBoxOf(engine::GameObject& go) {
    engine::Vector3 c[4];
    rt(go).getWorldCorners(c);
    return {c[0].x, c[0].y, c[2].x, c[2].y};
  }
};

}  // namespace uitest

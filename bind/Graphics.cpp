/*
 * Publishes the canvas graphics and the mesh effects that go with them as script classes. Image,
 * RawImage and Text name Graphic as their base, so scripts reach its colour and dirty calls
 * through them, while Outline and UIEffect derive straight from the engine's component class.
 * Property setters mostly forward to the C++ setters. Enums cross as names for Text, where an
 * unknown one throws, and as a number for UIEffect.
 */
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

#include "bind/ComponentClasses.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/UIEffect.h"
#include "script/Class.h"

namespace bind {

void publishGraphics(script::Runtime& rt) {
  using engine::Color;
  using engine::Graphic;
  // Comes first because three classes below name it as their base. It uses script::Class directly,
  // not ComponentClasses::publish, so this call registers no add or get function for it.
  script::Class<Graphic>(rt, "Engine.UI.Graphic", "Something drawn on a canvas.")
      .base<engine::Component>()
      .property(
          "color", [](Graphic& g) { return g.color(); }, [](Graphic& g, Color c) { g.setColor(c); },
          "Its colour.")
      .field("raycastTarget", &Graphic::raycastTarget, "Pointers can hit it.")
      .method(
          "SetAllDirty", [](Graphic& g) { g.setAllDirty(); },
          "Rebuilds its layout and mesh at the end of the frame.")
      .method(
          "SetVerticesDirty", [](Graphic& g) { g.setVerticesDirty(); },
          "Rebuilds its mesh at the end of the frame.");
  using engine::Image;
  // Passing Graphic as the base matters: instances find members through their first base only, so
  // with the default base an Image would lack color and raycastTarget. The sprite property passes
  // a shared pointer, which may be null, hence the test before spriteName asks for a name.
  ComponentClasses::publish<Image, Graphic>(rt, "Engine.UI.Image", "A sprite over the rectangle.")
      .property(
          "preserveAspect", [](Image& i) { return i.preserveAspect(); },
          [](Image& i, bool on) { i.setPreserveAspect(on); },
          "Draws the sprite at its own aspect ratio.")
      .property(
          "sprite", [](Image& i) { return i.sprite(); },
          [](Image& i, std::shared_ptr<engine::Sprite> s) { i.setSprite(std::move(s)); },
          "The sprite drawn (nil: a plain rectangle of its colour).")
      .property(
          "spriteName", [](Image& i) { return i.sprite() ? i.sprite()->name() : std::string(); },
          "The sprite's name (empty without one).")
      .method(
          "SetNativeSize", [](Image& i) { i.setNativeSize(); },
          "Sizes the rectangle to the sprite's native size.");
  using engine::RawImage;
  // Unlike Image, whose sprite is an object, the texture crosses as text in both directions.
  ComponentClasses::publish<RawImage, Graphic>(rt, "Engine.UI.RawImage",
                                               "A texture over the rectangle.")
      .property(
          "texture", [](RawImage& r) { return r.texture(); },
          [](RawImage& r, std::string name) { r.setTexture(std::move(name)); },
          "The texture's name.")
      .property(
          "uvRect", [](RawImage& r) { return r.uvRect(); },
          [](RawImage& r, engine::Rect uv) { r.setUvRect(uv); },
          "The part of the texture drawn, in 0..1.");
  using engine::Text;
  // The text is read from a public member but written through setText, so a script's change takes
  // the same path as the engine's own setter calls.
  ComponentClasses::publish<Text, Graphic>(rt, "Engine.UI.Text", "Text drawn in the rectangle.")
      .property(
          "text", [](Text& t) { return t.text; },
          [](Text& t, std::string s) { t.setText(std::move(s)); }, "The text.")
      .property(
          "fontSize", [](Text& t) { return t.fontSize(); },
          [](Text& t, int size) { t.setFontSize(size); }, "Size in points.")
      .property(
          "alignment", [](Text& t) { return std::string(engine::textAnchorName(t.alignment())); },
          [](Text& t, std::string name) {
            // An unknown name throws before any setter runs, so the old alignment stays. The
            // getter answers in names too, so a script can store what it read and assign it back
            // later.
            if (auto a = engine::textAnchorFromName(name))
              t.setAlignment(*a);
            else
              throw std::invalid_argument("unknown alignment \"" + name +
                                          "\" (UpperLeft .. MiddleCenter .. LowerRight)");
          },
          "Where the text sits: UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, "
          "MiddleRight, LowerLeft, LowerCenter, LowerRight.")
      .property(
          "lineSpacing", [](Text& t) { return t.lineSpacing(); },
          [](Text& t, float s) { t.setLineSpacing(s); }, "Line height as a multiple.")
      .property(
          "horizontalOverflow",
          [](Text& t) { return std::string(engine::wrapModeName(t.horizontalOverflow())); },
          [](Text& t, std::string name) {
            // The same pattern as alignment: the name is looked up first, and the mode changes
            // only if it is found.
            if (auto m = engine::wrapModeFromName(name))
              t.setHorizontalOverflow(*m);
            else
              throw std::invalid_argument("unknown horizontalOverflow \"" + name +
                                          "\" (Wrap or Overflow)");
          },
          "Wrap: lines break at the rectangle's width; Overflow: they run past it.");
  using engine::Outline;
  // No base is named, so it falls to engine::Component: an outline is a component beside a
  // graphic, not a Graphic, and inherits none of the members published for that class.
  ComponentClasses::publish<Outline>(rt, "Engine.UI.Outline", "An outline around a graphic's mesh.")
      .property(
          "effectColor", [](Outline& o) { return o.effectColor; },
          [](Outline& o, Color c) {
            // effectColor is a plain member, so writing it tells nobody; the setDirty call after
            // it reports the change. This is why it is a property with a setter here and not a
            // bare field like raycastTarget.
            o.effectColor = c;
            o.setDirty();
          },
          "The outline's colour.")
      .property(
          "effectDistance", [](Outline& o) { return o.effectDistance; },
          [](Outline& o, engine::Vector2 d) {
            // The new distance is stored before setDirty, so whatever reacts to that call already
            // finds it in place.
            o.effectDistance = d;
            o.setDirty();
          },
          "How far the outline reaches.");
  using engine::UIEffect;
  ComponentClasses::publish<UIEffect>(
      rt, "Engine.UI.UIEffect",
      "A grey, sepia or negative colour effect on the graphic's mesh, by a factor.")
      .property(
          "effectMode", [](UIEffect& e) { return static_cast<std::int32_t>(e.effectMode()); },
          [](UIEffect& e, std::int32_t m) {
            // The range is checked before the cast, so only 0 to 3 become an EffectMode. Any other
            // number, such as 4 or -1, leaves the mode unchanged and raises no error, unlike the
            // name setters of Text.
            if (m >= 0 && m <= 3) e.setEffectMode(static_cast<UIEffect::EffectMode>(m));
          },
          "0 none, 1 grey, 2 sepia, 3 negative.")
      .property(
          "effectFactor", [](UIEffect& e) { return e.effectFactor(); },
          [](UIEffect& e, float f) { e.setEffectFactor(f); },
          "How far the colours move to the effect, 0 to 1.");
}

}  // namespace bind

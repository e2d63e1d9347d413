/*
 * Makes the UI widgets usable from scripts: each publish call names a C++ type, then chains the
 * fields, properties and methods that scripts see, with their help text. publishUiWidgets runs the
 * groups in turn on one runtime, and the state stays in the widgets themselves. Components go
 * through ComponentClasses, while enums, plain data and the static scroll helpers go through
 * script::Enum and script::Class. A plain field binding just stores a value; where a write needs a
 * follow-up, such as a new mesh or a shader lookup, a property with its own setter is used
 * instead.
 */
#include "ui/UiBindings.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bind/ComponentClasses.h"
#include "engine/render/Shader.h"
#include "engine/ui/EventData.h"
#include "script/Class.h"
#include "ui/CostumeMap.h"
#include "ui/FlyItemInterface.h"
#include "ui/GrayScreen.h"
#include "ui/HoleMask.h"
#include "ui/ImageNum.h"
#include "ui/IndicatorAngle.h"
#include "ui/InfinitScrollWaper.h"
#include "ui/LocalizationImage.h"
#include "ui/LocalizationSpriteMap.h"
#include "ui/LocalizationUIManager.h"
#include "ui/ParabolaObj.h"
#include "ui/PolyganImage.h"
#include "ui/ScrollSnap.h"
#include "ui/ScrollWaper.h"
#include "ui/SpineWheel.h"
#include "ui/SpriteMap.h"
#include "ui/SpriteNum.h"
#include "ui/UIAdapter.h"

namespace {

// A field whose change shows in the mesh.
template <class T, class V>
auto meshSetter(V T::*member) {
  // The member pointer is captured by value, so the returned setter can outlive this call. Storing
  // the value alone would leave the graphic drawing its old mesh; marking the vertices dirty asks
  // for a rebuild. The new value is not compared with the old one, so writing the same value again
  // also marks the mesh.
  return [member](T& g, V v) {
    g.*member = std::move(v);
    g.setVerticesDirty();
  };
}

// Both types here are published with engine::Graphic as a second template argument, while the
// other widgets pass only their own type. Graphic itself is not published by this group.
void publishMeshes(script::Runtime& rt) {
  // Each writable property goes through meshSetter, so a new mesh property should use it too. The
  // getters return by value: changing an element of the list read from VerticesDistances alters
  // only the script's copy, and the whole list has to be assigned back to reach the widget.
  ComponentClasses::publish<PolyganImage, engine::Graphic>(
      rt, "PolyganImage", "A regular polygon, filled or outlined, with corners pulled inwards.")
      .property(
          "fill", [](PolyganImage& p) { return p.fill; }, meshSetter(&PolyganImage::fill),
          "Filled polygon; false draws an outline.")
      .property(
          "thickness", [](PolyganImage& p) { return p.thickness; },
          meshSetter(&PolyganImage::thickness), "Outline width, local units.")
      .property(
          "sides", [](PolyganImage& p) { return p.sides; }, meshSetter(&PolyganImage::sides),
          "Number of corners.")
      .property(
          "rotAdapt", [](PolyganImage& p) { return p.rotAdapt; },
          meshSetter(&PolyganImage::rotAdapt), "Forces rotation to 270.")
      .property(
          "rotation", [](PolyganImage& p) { return p.rotation; },
          meshSetter(&PolyganImage::rotation), "Degrees added to every corner angle.")
      .property(
          "VerticesDistances", [](PolyganImage& p) { return p.VerticesDistances; },
          meshSetter(&PolyganImage::VerticesDistances),
          "Per corner the fraction of the radius; sides + 1 entries (a copy).")
      .method("DrawPolygon", [](PolyganImage& p, std::int32_t sides) { p.DrawPolygon(sides); },
              {"A regular polygon of `sides` full-radius corners.", {"sides"}})
      .method("DrawPolygon",
              [](PolyganImage& p, std::vector<float> distances) { p.DrawPolygon(distances); },
              {"New corner distances, one per side.", {"distances"}})
      .method("DrawPolygon",
              [](PolyganImage& p, std::int32_t sides, std::vector<float> distances) {
                // DrawPolygon is overloaded, so its bare address would not say which form is
                // meant. One lambda per form spells out the argument types: a count, a list, a
                // count with a list, and both with a rotation.
                p.DrawPolygon(sides, distances);
              },
              {"Sets the sides, then the corner distances.", {"sides", "distances"}})
      .method("DrawPolygon",
              [](PolyganImage& p, std::int32_t sides, std::vector<float> distances,
                 float rotation) { p.DrawPolygon(sides, distances, rotation); },
              {"Sides, corner distances and rotation.", {"sides", "distances", "rotation"}});

  // The target comes as a shared pointer rather than a reference so that a script can pass nil,
  // which is a valid request here.
  ComponentClasses::publish<HoleMask, engine::Graphic>(
      rt, "HoleMask", "A cover with a hole over a target; clicks pass the hole.")
      .method(
          "SetTarget",
          [](HoleMask& m, std::shared_ptr<engine::RectTransform> target) { m.SetTarget(target); },
          {"Uncovers the target's rectangle (nil: covers everything).", {"target"}});
}

// Types that a class takes or hands out are published ahead of it: the alignment enum before
// SpriteNum, and the costume entry before the map that returns it. Keep that order when adding to
// the group.
void publishSpriteMaps(script::Runtime& rt) {
  // The string and number forms of SetNum share one script name and differ only in argument type.
  // The text shown is read-only, so a script changes it through SetNum.
  ComponentClasses::publish<ImageNum>(rt, "ImageNum",
                                      "A number drawn with one UI image per character.")
      .method("SetNum", [](ImageNum& n, std::string text) { n.SetNum(text); },
              {"Shows the text (digits, '.', '+', '-', '*').", {"text"}})
      .method("SetNum", [](ImageNum& n, double number) { n.SetNum(number); },
              {"Shows the number in the general format.", {"number"}})
      .property("nativeHeight", &ImageNum::nativeHeight, "Height of the template image.")
      .readonly("currentValue", &ImageNum::currentValue, "The text shown.");

  // The enumerators stand for 0, 1 and 2, the same integers that the scene field "alignmet" casts
  // to this type, so renumbering them would change existing scenes.
  script::Enum<SpriteNumAlignment>(rt, "SpriteNumAlignment", "Where sprite numbers start.")
      .value("Center", SpriteNumAlignment::Center, "Centred on the object.")
      .value("Left", SpriteNumAlignment::Left, "Starting at the object.")
      .value("Right", SpriteNumAlignment::Right, "Ending at the object.");
  // Position settings are plain writes that move nothing by themselves. SetNum reads them while it
  // lays out the characters, and it returns early when the text is unchanged: with "12" showing, a
  // new space is seen only once a different text is set. So set alignmet, space and offset before
  // SetNum. currentValue is read-only because SetNum compares against it; a script that wrote "15"
  // there would make SetNum("15") do nothing. The sprites and the template are not published and
  // have to come from the scene or from C++.
  ComponentClasses::publish<SpriteNum>(rt, "SpriteNum", "A number drawn with sprite renderers.")
      .method("SetNum", [](SpriteNum& n, std::string text) { n.SetNum(text); },
              {"Shows the text (digits, '.', '+', '-', '*').", {"text"}})
      .method("SetNum", [](SpriteNum& n, double number) { n.SetNum(number); },
              {"Shows the number in the general format.", {"number"}})
      .property(
          "alignmet", [](SpriteNum& n) { return n.alignmet; },
          [](SpriteNum& n, SpriteNumAlignment a) { n.alignmet = a; }, "Where the number starts.")
      .field("space", &SpriteNum::space, "Distance between characters, local units.")
      .field("offset", &SpriteNum::offset, "Added to every character's position.")
      .readonly("currentValue", &SpriteNum::currentValue, "The text shown.");
  // SetSpriteByID takes an optional string, so nil and an empty string are different requests: nil
  // clears the image, while an empty string is looked up like other names. GetSpriteByName takes a
  // plain string and has no nil form.
  ComponentClasses::publish<SpriteMap>(rt, "SpriteMap", "Sprites shown on the image by name.")
      .method("SetSpriteByID", &SpriteMap::SetSpriteByID,
              {"Shows the sprite called `name` (nil clears); false when there is none.", {"name"}})
      .method("GetSpriteByName", &SpriteMap::GetSpriteByName,
              {"The first sprite called `name`, or nil.", {"name"}});

  // The entry is published with script::Class, not as a component, because scripts meet it as the
  // result of GetCostumeByName below. Its script name carries the Tarvic prefix, matching the C++
  // namespace. Despite its name, nid_update_offset is offered as a question about the offset and
  // not as an update.
  script::Class<Tarvic::costume_table>(rt, "Tarvic.costume_table",
                                       "A costume: a sprite and its offset.")
      .field("originSize", &Tarvic::costume_table::originSize, "Shown at the sprite's own size.")
      .field("sprite", &Tarvic::costume_table::sprite, "The costume's sprite.")
      .field("offset", &Tarvic::costume_table::offset, "Where it is shown, local units.")
      .method("nid_update_offset", &Tarvic::costume_table::nid_update_offset,
              "True when the offset is not (0, 0).");
  ComponentClasses::publish<Tarvic::CostumeMap>(rt, "Tarvic.CostumeMap",
                                                "Costume entries found by sprite name.")
      .method("GetCostumeByName", &Tarvic::CostumeMap::GetCostumeByName,
              {"The entry whose sprite is called `name`, or nil.", {"name"}});
}

// The sprite table, the image that shows a variant and the manager that holds the table. A script
// reaches the manager through the static Instance and the table through its spriteMap.
void publishLocalization(script::Runtime& rt) {
  ComponentClasses::publish<LocalizationSpriteMap>(rt, "LocalizationSpriteMap",
                                                   "The variant sprites of one language.")
      .field("lan", &LocalizationSpriteMap::lan, "The language code, e.g. \"en_us\".")
      .method("getSpriteByName", &LocalizationSpriteMap::getSpriteByName,
              {"The first sprite named exactly `name`, or nil.", {"name"}});
  // Only the type is published, with no members of its own added here.
  ComponentClasses::publish<LocalizationImage>(rt, "LocalizationImage",
                                               "Shows its image's variant for the language.");
  // Instance has a getter and no setter, so scripts cannot replace the manager through it. The
  // getter calls Instance() on every read and wraps the result in a weak pointer, so a script that
  // keeps the value does not keep the manager alive by doing so.
  ComponentClasses::publish<LocalizationUIManager>(rt, "LocalizationUIManager",
                                                   "Holds the registered language sprite table.")
      .staticProperty(
          "Instance",
          [] { return std::weak_ptr<LocalizationUIManager>(LocalizationUIManager::Instance()); },
          "The whole-run manager, made when there is none.")
      .field("spriteMap", &LocalizationUIManager::spriteMap,
             "The registered table; images that start later use it.");
}

void publishOtherComponents(script::Runtime& rt) {
  // The fit is made when the component wakes and no method here repeats it, so a resolution set by
  // a script has to be in place before then.
  ComponentClasses::publish<UIAdapter>(rt, "UIAdapter",
                                       "Fits its canvas to the screen's aspect ratio.")
      .field("target_resolution", &UIAdapter::target_resolution,
             "The designed resolution; (0, 0) means 1334 x 750.");
  // The usual order is init with the slot count, then OnWheelEnd, then Wheel. Wheel returns
  // nothing, and a call during a spin is dropped, so a script that must not lose a request checks
  // spinning first. OnWheelEnd holds a single function: assigning a second one replaces the first,
  // unlike the listener list of ScrollSnap. The curves and the sounds are not published.
  ComponentClasses::publish<SpineWheel>(rt, "SpineWheel", "A prize wheel that spins to a slot.")
      .field("spinning", &SpineWheel::spinning, "A spin is under way.")
      .field("anglePerItem", &SpineWheel::anglePerItem, "Degrees per slot.")
      .field("itemCount", &SpineWheel::itemCount, "Slots on the wheel.")
      .field("itemNumber", &SpineWheel::itemNumber, "The slot of the last spin.")
      .field("OnWheelEnd", &SpineWheel::OnWheelEnd, "Called with the slot when a spin ends.")
      .method("init", &SpineWheel::init, {"Resets the wheel for `count` slots.", {"count"}})
      .method("Wheel", &SpineWheel::Wheel,
              {"Spins five turns plus the slot; ignored while spinning.", {"index"}});
  // Scripts handle the shader by name and never see a shader object. Reading gives an empty string
  // when none is set, and writing stores whatever the lookup by that name returns, so reading the
  // name back shows what was stored.
  ComponentClasses::publish<GrayScreen>(rt, "GrayScreen", "Renders its camera's picture in grey.")
      .field("grayScaleAmount", &GrayScreen::grayScaleAmount,
             "How grey, passed to the shader as \"_LuminosityAmount\".")
      .property(
          "curShader",
          [](GrayScreen& g) { return g.curShader ? g.curShader->name() : std::string(); },
          [](GrayScreen& g, std::string name) { g.curShader = engine::Shader::find(name); },
          "The grey shader's name; without one the picture is copied.");
  // Writing angle just stores a number. setAngle is the call that passes it to the materials, so
  // scripts should use that to turn the indicator.
  ComponentClasses::publish<IndicatorAngle>(rt, "IndicatorAngle",
                                            "Passes an angle to its renderers' materials.")
      .field("angle", &IndicatorAngle::angle, "The last angle set.")
      .method("setAngle", &IndicatorAngle::setAngle,
              {"Sets \"_Angle\" on every renderer's material.", {"angle"}});
  // luaGlobalFun belongs to the class, not to one item: the accessor returns a reference to shared
  // storage, which the setter assigns through. One function therefore answers for all items and
  // has to be set before HideFlyItemObjsByQuality is called. In setColor the same index picks both
  // the colour and the object that stays active.
  ComponentClasses::publish<FlyItemInterface>(rt, "FlyItemInterface",
                                              "Tints and switches a flying item's parts.")
      .staticProperty(
          "luaGlobalFun", [] { return FlyItemInterface::luaGlobalFun(); },
          [](script::FunctionRef f) { FlyItemInterface::luaGlobalFun() = std::move(f); },
          "Answers whether the quality hides the item's extra objects.")
      .method("HideFlyItemObjsByQuality", &FlyItemInterface::HideFlyItemObjsByQuality,
              "Hides hideObjs when luaGlobalFun answers true.")
      .method("setColor", &FlyItemInterface::setColor,
              {"Colour `index` on the renderers; only objs[index] stays active.", {"index"}});
  // gravity, dTime and maxCount are inputs, to be set before DrawParabolaObj; speed is a result of
  // that call, hence read-only.
  ComponentClasses::publish<ParabolaObj>(rt, "ParabolaObj", "A ballistic arc drawn with a line.")
      .field("gravity", &ParabolaObj::gravity, "Downward acceleration (negative).")
      .field("dTime", &ParabolaObj::dTime, "Seconds between points.")
      .field("maxCount", &ParabolaObj::maxCount, "Points of the arc.")
      .readonly("speed", &ParabolaObj::speed, "Start velocity of the last arc.")
      .method("DrawParabolaObj", &ParabolaObj::DrawParabolaObj,
              {"Draws the arc from `start` to `end`.", {"start", "end"}});
}

// ScrollSnap is a component with methods called on the object itself. The two helper classes after
// it are bound with function instead of method: their calls take the scrolling object as the first
// argument.
void publishScrolling(script::Runtime& rt) {
  script::Enum<SnapType>(rt, "SnapType", "How a snap scroller picks its child.")
      .value("Direction", SnapType::Direction, "By the drag's direction.")
      .value("Nearst", SnapType::Nearst, "The child nearest the centre.");
  // Writes to zoom and index go through setZoom and setIndex, so the scroller can react, while
  // type is bound straight to its member. SnapTo accepts an index or a child transform, and
  // RemoveSnapListener removes one listener or, without an argument, all of them; lambdas pick the
  // form. Listener handles start at 1, which leaves 0 free for other meanings. OnBeginDrag has to
  // come before OnEndDrag, since the end of a drag is judged against the noted start. The scroll
  // area is handed out as a weak pointer, so holding it does not keep it alive.
  ComponentClasses::publish<ScrollSnap>(rt, "ScrollSnap", "Paging for a one-axis scroll area.")
      .property("type", &ScrollSnap::type, "How the child is picked.")
      .property("zoom", &ScrollSnap::zoom, &ScrollSnap::setZoom, "Scale children by distance.")
      .property("index", &ScrollSnap::index, &ScrollSnap::setIndex, "The current child.")
      .field("tween_time", &ScrollSnap::tween_time, "Seconds of a snap.")
      .field("snap_threshold", &ScrollSnap::snap_threshold,
             "Drag distance above which a drag goes back.")
      .field("zoom_index_range", &ScrollSnap::zoom_index_range, "0 or less: no scaling.")
      .method("SnapTo", [](ScrollSnap& s, std::int32_t i) { s.SnapTo(i); },
              {"Snaps to child `index` (-1: the current one).", {"index"}})
      .method("SnapTo", [](ScrollSnap& s, engine::Transform& t) { s.SnapTo(t); },
              {"Snaps to that child of the content.", {"child"}})
      .method(
          "AddSnapListener", &ScrollSnap::AddSnapListener,
          {"Adds a listener of snap ends; the handle is its 1-based place.", {"callback(index)"}})
      .method("RemoveSnapListener", [](ScrollSnap& s, std::int32_t h) { s.RemoveSnapListener(h); },
              {"Removes the listener at that place.", {"handle"}})
      .method(
          "RemoveSnapListener", [](ScrollSnap& s) { s.RemoveSnapListener(); },
          "Removes every listener.")
      .method("GetCountChildActive", &ScrollSnap::GetCountChildActive,
              "Active children of the content.")
      .property(
          "scrollRect", [](ScrollSnap& s) { return std::weak_ptr(s.scrollRect()); },
          "The scroll area of this object (looked up on first use).")
      .property(
          "_snap_horizontal", [](ScrollSnap& s) { return s._snap_horizontal(); },
          "The scroll area scrolls sideways only.")
      .property(
          "_snap_vertical", [](ScrollSnap& s) { return s._snap_vertical(); },
          "The scroll area scrolls up and down only.")
      .method("OnBeginDrag", [](ScrollSnap& s, engine::PointerEventData& d) { s.OnBeginDrag(d); },
              {"Notes where a drag began.", {"eventData"}})
      .method("OnEndDrag", [](ScrollSnap& s, engine::PointerEventData& d) { s.OnEndDrag(d); },
              {"Picks the child by the drag and snaps to it (once initialised).", {"eventData"}})
      .method(
          "Initial", [](ScrollSnap& s) { s.Initial(); },
          "Places the content at the current child at once and resets the children's scale.")
      .method(
          "InitialChild", [](ScrollSnap& s) { s.InitialChild(); },
          "Stops the active children's tweens and gives them scale 1.")
      .method("CaculateIndex", [](ScrollSnap& s, engine::Vector2 p) { s.CaculateIndex(p); },
              {"Picks the index for a drag ending at `position`, by the snap type.", {"position"}})
      .method("Snap_Index_ByDir", [](ScrollSnap& s, engine::Vector2 p) { s.Snap_Index_ByDir(p); },
              {"One child back for a long drag forwards, else one on.", {"position"}})
      .method(
          "Snap_Index_ByDis", [](ScrollSnap& s) { s.Snap_Index_ByDis(); },
          "Picks the active child nearest the centre.")
      .method(
          "GetDis_ChildToCenter",
          [](ScrollSnap& s, engine::Transform& t) { return s.GetDis_ChildToCenter(t); },
          {"Distance of `child` from the centre along the axis (the largest float without one).",
           {"child"}})
      .method("GetPos_ContentChild",
              [](ScrollSnap& s, std::int32_t i) { return s.GetPos_ContentChild(i); },
              {"World position of content child `i`, (0, 0, 0) when there is none.", {"i"}})
      .method("MoveTo",
              [](ScrollSnap& s, engine::Vector3 offset, float time) { s.MoveTo(offset, time); },
              {"Moves the content back by `offset` along the axis over `time` s (-1: tween_time, "
               "0: at once, no listeners).",
               {"offset", "time"}})
      .method(
          "SetChildScale", [](ScrollSnap& s) { s.SetChildScale(); },
          "Scales the active children by their distance from the centre.")
      .method("SetScrollEnable", [](ScrollSnap& s, bool on) { s.SetScrollEnable(on); },
              {"Switches the scroll area on or off.", {"on"}})
      .method(
          "GetChildDis", [](ScrollSnap& s) { return s.GetChildDis(); },
          "Child 1's position minus child 0's, measured once (infinite until then).")
      .method(
          "ExtrudeSnapCB", [](ScrollSnap& s) { s.ExtrudeSnapCB(); },
          "Calls every snap listener with the current index.");
  // Set the instantiate callback before FillScroll, because it is what fills the items. FillScroll
  // sets a new count and starts again from item 0; RefreshScroll is for changed contents and takes
  // no count.
  script::Class<InfinitScrollWaper>(rt, "InfinitScrollWaper", "The recycling scroll list.")
      .function("RefreshScroll", &InfinitScrollWaper::RefreshScroll,
                {"Re-supplies the items shown.", {"object"}})
      .function("FillScroll", &InfinitScrollWaper::FillScroll,
                {"Sets the item count and refills from item 0.", {"object", "totalCount"}})
      .function("ClearScroll", &InfinitScrollWaper::ClearScroll,
                {"Removes every item.", {"object"}})
      .function(
          "SetInstantiateCallback", &InfinitScrollWaper::SetInstantiateCallback,
          {"callback(transform, index) fills an item.", {"object", "callback(transform, index)"}})
      .function("SnapItem", &InfinitScrollWaper::SnapItem,
                {"Scrolls to item `index` at `speed`.", {"object", "index", "speed"}});
  // A handle of 0 has two meanings: returned from adding, it says that there was no scroller;
  // passed to removing, it stands for all listeners. Real handles start at 1, so neither meaning
  // clashes with a listener.
  script::Class<ScrollWaper>(rt, "ScrollWaper", "The snap scroller for scripts.")
      .function("Set_Listener_OnSnap", &ScrollWaper::Set_Listener_OnSnap,
                {"Adds a snap listener; its handle, or 0 without a scroller.",
                 {"object", "callback(index)"}})
      .function("Remove_listener_OnSnap", &ScrollWaper::Remove_listener_OnSnap,
                {"Removes the listener of that handle; 0 removes all.", {"object", "handle"}})
      .function("Set_Scroll_Snap", &ScrollWaper::Set_Scroll_Snap,
                {"Snaps to child `index`.", {"object", "index"}});
}

}  // namespace

// The ui subsystem hands this function over as its publish step, separate from registering the
// components for scenes. A widget that scripts should reach needs an entry in one of these groups
// as well as its component registration.
void publishUiWidgets(script::Runtime& rt) {
  publishMeshes(rt);
  publishSpriteMaps(rt);
  publishLocalization(rt);
  publishOtherComponents(rt);
  publishScrolling(rt);
}

/*
 * Reads a layout's JSON text into a full record or into just the grid's share, and writes the full
 * record back. Both readers are driven by the one kMembers table, whose order is the order of
 * checking, so their failures agree. A new member needs a table row, a read in fromJson and an
 * entry in to_json, or it is lost on a round trip.
 */
#include "map/SceneInfo.h"

#include <array>
#include <utility>

#include "engine/JsonUtility.h"
#include "map/LayoutReader.h"

namespace {

using Kind = LayoutReader::Kind;

// The members of a layout in the order they are checked, each with how the whole record and
// how a grid map read it.
constexpr std::array<LayoutReader::MemberUse, 14> kMembers{{
    {"name", Kind::Text, Kind::CheckedText},
    {"enableBrokens", Kind::Texts, Kind::CheckedTexts},
    {"scenePos", Kind::Texts, Kind::CheckedTexts},
    {"unableGrids", Kind::Texts, Kind::Indices},
    {"grassGrids", Kind::Texts, Kind::Indices},
    {"shelters", Kind::Texts, Kind::Indices},
    {"waters", Kind::Texts, Kind::Indices},
    {"grasses", Kind::Texts, Kind::CheckedTexts},
    {"mapGridX", Kind::Text, Kind::Text},
    {"mapGridY", Kind::Text, Kind::Text},
    {"mapGridSize", Kind::Text, Kind::Text},
    {"mapOffsetX", Kind::Text, Kind::Text},
    {"mapOffsetY", Kind::Text, Kind::Text},
    {"cameraParams", Kind::Text, Kind::CheckedText},
}};

}  // namespace

SceneInfo SceneInfo::fromJson(std::string_view text) {
  // False picks the whole-record column of kMembers, where the marked cells stay text, so the
  // reads below must ask for text or texts to match it.
  const auto members = LayoutReader::membersOf(kMembers, false);
  const LayoutReader in(text, members);
  SceneInfo s;
  s.name = in.text("name");
  s.enableBrokens = in.texts("enableBrokens");
  s.scenePos = in.texts("scenePos");
  s.unableGrids = in.texts("unableGrids");
  s.grassGrids = in.texts("grassGrids");
  s.shelters = in.texts("shelters");
  s.waters = in.texts("waters");
  s.grasses = in.texts("grasses");
  s.mapGridX = in.text("mapGridX");
  s.mapGridY = in.text("mapGridY");
  s.mapGridSize = in.text("mapGridSize");
  s.mapOffsetX = in.text("mapOffsetX");
  s.mapOffsetY = in.text("mapOffsetY");
  s.cameraParams = in.text("cameraParams");
  return s;
}

SceneGrid SceneInfo::gridFromJson(std::string_view text) {
  // True picks the grid column: the four cell lists are parsed to numbers, while members such as
  // name and grasses are checked but not read out here.
  const auto members = LayoutReader::membersOf(kMembers, true);
  const LayoutReader in(text, members);
  SceneGrid g;
  g.mapGridX = in.text("mapGridX");
  g.mapGridY = in.text("mapGridY");
  g.mapGridSize = in.text("mapGridSize");
  g.mapOffsetX = in.text("mapOffsetX");
  g.mapOffsetY = in.text("mapOffsetY");
  g.unableGrids = in.indices("unableGrids");
  g.grassGrids = in.indices("grassGrids");
  g.shelters = in.indices("shelters");
  g.waters = in.indices("waters");
  return g;
}

std::string SceneInfo::toJson() const { return engine::JsonUtility::toJson(*this); }

// Writes all fourteen members, empty ones as "" or [], and keeps numbers as text: a mapGridX of 12
// comes out as "12" in quotes, the form fromJson reads.
void to_json(nlohmann::json& j, const SceneInfo& s) {
  j = nlohmann::json{{"name", s.name},
                     {"enableBrokens", s.enableBrokens},
                     {"scenePos", s.scenePos},
                     {"unableGrids", s.unableGrids},
                     {"grassGrids", s.grassGrids},
                     {"shelters", s.shelters},
                     {"waters", s.waters},
                     {"grasses", s.grasses},
                     {"mapGridX", s.mapGridX},
                     {"mapGridY", s.mapGridY},
                     {"mapGridSize", s.mapGridSize},
                     {"mapOffsetX", s.mapOffsetX},
                     {"mapOffsetY", s.mapOffsetY},
                     {"cameraParams", s.cameraParams}};
}

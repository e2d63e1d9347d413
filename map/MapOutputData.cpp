/*
 * Reads the JSON layout of a 2D grid map in two ways from one member table, and writes it back.
 * fromJson() fills the whole record, with the cell lists as texts, while gridFromJson() takes just
 * what a map needs and has the cell lists read as indices. Sizes and offsets stay text in both,
 * and MapInfo2D turns them into numbers later, so a bad number there shows up in its load() and
 * not here.
 */
#include "map/MapOutputData.h"

#include <array>

#include "engine/JsonUtility.h"
#include "map/LayoutReader.h"

namespace Map2D {

namespace {

using Kind = LayoutReader::Kind;

// The members of a layout in the order they are checked, each with how the whole record and
// how a grid map read it.
constexpr std::array<LayoutReader::MemberUse, 10> kMembers{{
    {"name", Kind::Text, Kind::CheckedText},
    {"unableGrids", Kind::Texts, Kind::Indices},
    {"buildedGrids", Kind::Texts, Kind::Indices},
    {"mapGridX", Kind::Text, Kind::Text},
    {"mapGridY", Kind::Text, Kind::Text},
    {"mapGridSizeX", Kind::Text, Kind::Text},
    {"mapGridSizeY", Kind::Text, Kind::Text},
    {"mapOffsetX", Kind::Text, Kind::Text},
    {"mapOffsetY", Kind::Text, Kind::Text},
    {"cameraParams", Kind::Text, Kind::CheckedText},
}};

}  // namespace

MapOutputData MapOutputData::fromJson(std::string_view text) {
  // false picks the whole-record kinds of the table and true, in gridFromJson(), the grid kinds.
  // The kind decides the accessor: the cell lists are Texts here, so they are fetched with
  // texts().
  const auto members = LayoutReader::membersOf(kMembers, false);
  const LayoutReader in(text, members);
  MapOutputData d;
  d.name = in.text("name");
  d.unableGrids = in.texts("unableGrids");
  d.buildedGrids = in.texts("buildedGrids");
  d.mapGridX = in.text("mapGridX");
  d.mapGridY = in.text("mapGridY");
  d.mapGridSizeX = in.text("mapGridSizeX");
  d.mapGridSizeY = in.text("mapGridSizeY");
  d.mapOffsetX = in.text("mapOffsetX");
  d.mapOffsetY = in.text("mapOffsetY");
  d.cameraParams = in.text("cameraParams");
  return d;
}

MapOutputGrid MapOutputData::gridFromJson(std::string_view text) {
  // name and cameraParams are CheckedText in this mode; they stay in the table but are not carried
  // into the grid record.
  const auto members = LayoutReader::membersOf(kMembers, true);
  const LayoutReader in(text, members);
  MapOutputGrid g;
  g.mapGridX = in.text("mapGridX");
  g.mapGridY = in.text("mapGridY");
  g.mapGridSizeX = in.text("mapGridSizeX");
  g.mapGridSizeY = in.text("mapGridSizeY");
  g.mapOffsetX = in.text("mapOffsetX");
  g.mapOffsetY = in.text("mapOffsetY");
  // An index that could not be read does not have to stop this call: the list keeps it as
  // refused(), and MapInfo2D reports it after applying the others.
  g.unableGrids = in.indices("unableGrids");
  g.buildedGrids = in.indices("buildedGrids");
  return g;
}

std::string MapOutputData::toJson() const { return engine::JsonUtility::toJson(*this); }

// nlohmann::json finds this function by argument type, so it must stay in the namespace of
// MapOutputData. The keys have to match those in kMembers for fromJson() to read the text back. A
// new member therefore needs an entry in the table, in fromJson() and here.
void to_json(nlohmann::json& j, const MapOutputData& d) {
  j = nlohmann::json{{"name", d.name},
                     {"unableGrids", d.unableGrids},
                     {"buildedGrids", d.buildedGrids},
                     {"mapGridX", d.mapGridX},
                     {"mapGridY", d.mapGridY},
                     {"mapGridSizeX", d.mapGridSizeX},
                     {"mapGridSizeY", d.mapGridSizeY},
                     {"mapOffsetX", d.mapOffsetX},
                     {"mapOffsetY", d.mapOffsetY},
                     {"cameraParams", d.cameraParams}};
}

}  // namespace Map2D

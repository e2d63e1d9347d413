/*
 * Registers the map classes with a script runtime: two kinds of grid map, path finding, the
 * minimap and behaviour-tree helpers. publishMap runs one function per group, and the templates
 * publishRowViews and publishCommon serve both map types, so shared members are declared once.
 * Scripts reach cells through views that hold the map and at most a row number, so an access goes
 * to the rows the map has at that moment. Views count from 0 and Lua tables from 1; the Rows
 * specialisation of Stack makes that shift. Marker updates are gathered from a Lua table, put in
 * key order and handed to MinimapWaper::Fresh.
 */
#include "map/MapBindings.h"

#include <algorithm>
#include <cstdint>
#include <lua.hpp>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "bind/ComponentClasses.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Values.h"
#include "map/AIInterface.h"
#include "map/AIUtils.h"
#include "map/CommonNodes.h"
#include "map/MapGridType.h"
#include "map/MapGridType2D.h"
#include "map/MapInfo.h"
#include "map/MapInfo2D.h"
#include "map/PathFiner.h"
#include "map/PathManager.h"
#include "map/SimplePathFinder.h"
#include "map/TriggerHandler.h"
#include "map/minimap/FreshState.h"
#include "map/minimap/MapMailData.h"
#include "map/minimap/MinimapWaper.h"
#include "script/Class.h"
#include "script/TableRef.h"

using Map2D::MapInfo2D;
using PathFinder::PathFiner;
using PathFinder::PathManager;
using PathFinder::SimplePathFinder;

namespace {

// The updates of a script list in index order, holes included: every positive integer key is
// visited, so a nil in the middle (which may cut the list's length short) loses nothing.
void freshFromTable(script::TableRef datas) {
  using XMiniMap::MapMailData;
  // The state comes from the reference itself, so the table is pushed on the state it belongs to.
  lua_State* L = datas.ref()->state();
  // The loop holds three values at its peak (table, key, value); the fourth slot leaves room for
  // the element conversion. If the stack cannot grow, the call returns with no update applied.
  if (!L || !lua_checkstack(L, 4)) return;
  datas.push(L);
  // An absolute index: the keys and values pushed below would shift a relative one, and lua_next
  // needs the same table on every round.
  const int t = lua_gettop(L);
  // Keys are kept beside the updates because lua_next visits a table in no defined order; the sort
  // below needs them.
  std::vector<std::pair<lua_Integer, MapMailData>> found;
  bool skipped = false;
  // A nil key asks lua_next for the first entry.
  lua_pushnil(L);
  // Each round pops the previous key and pushes the next key with its value. At the end it pops
  // the key and pushes nothing, which leaves just the table.
  while (lua_next(L, t) != 0) {
    // For {[1]=a, [3]=b, name=c}, with a and b marker updates, entries 1 and 3 are kept and "name"
    // sets skipped; key 0 or a value of another type does the same. The key is tested with
    // lua_isinteger and never converted in place to a string, which would confuse the next
    // lua_next.
    if (lua_isinteger(L, -2) && lua_tointeger(L, -2) >= 1 && script::Stack<MapMailData>::is(L, -1))
      found.emplace_back(lua_tointeger(L, -2), script::Stack<MapMailData>::get(L, -1));
    else
      skipped = true;
    // Drops the value but leaves the key, from which lua_next continues.
    lua_pop(L, 1);
  }
  // Removes the table pushed at the start, so the stack is as high as on entry.
  lua_pop(L, 1);
  // One warning per call, however many entries were passed over.
  if (skipped)
    engine::Log::warning("MinimapWaper.Fresh: entries that are no marker update skipped");
  // Updates for one marker may depend on each other, so they go out in list order: keys met as 3,
  // 1, 7 become 1, 3, 7. A table holds a key once, so there are no ties and an unstable sort is
  // enough.
  std::sort(found.begin(), found.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<MapMailData> mails;
  mails.reserve(found.size());
  // Moves the updates out of the pairs; from here on, found holds only moved-from values and must
  // not be read.
  for (auto& f : found) mails.push_back(std::move(f.second));
  // Also reached with an empty list, when the table held no usable update.
  MinimapWaper::Fresh(mails);
}

using Rows = std::vector<std::vector<std::int32_t>>;

// A shared owner of a component that is at hand only as a reference, for views that may outlive
// the current call. The component must already be owned by a shared_ptr.
template <class T>
std::shared_ptr<T> sharedOf(T& component) {
  // shared_from_this yields a pointer to the base type that provides it. The downcast needs no
  // run-time check because the argument is already a T.
  return std::static_pointer_cast<T>(component.shared_from_this());
}

// Turns a script's signed 0-based index into a container index, or throws std::out_of_range. With
// size 5, indices 0 to 4 pass, while -1 and 5 throw "out of range 0..4".
std::size_t checkedIndex(std::int64_t i, std::size_t size) {
  // The sign is tested before the cast, which would turn a negative index into a huge unsigned
  // one. In the message the size is made signed before 1 is taken off, so an empty container reads
  // "0..-1" instead of wrapping.
  if (i < 0 || static_cast<std::size_t>(i) >= size)
    throw std::out_of_range("index " + std::to_string(i) + " out of range 0.." +
                            std::to_string(static_cast<std::int64_t>(size) - 1));
  return static_cast<std::size_t>(i);
}

// One row of a map's cells as scripts see it: 0-based, Length, read and write. It reads the
// map's rows as they are at each access, so a view kept across Create() never reaches freed
// cells; a row that no longer exists is an index error.
template <class Map>
class GridRowView {
 public:
  GridRowView(std::shared_ptr<Map> map, std::size_t y) : map_(std::move(map)), y_(y) {}

  // Looks the row up anew on each call. The reference holds only until the map's rows are replaced
  // or resized, so callers use it at once and do not store it. It is writable although the method
  // is const, because the map is reached through a pointer.
  std::vector<std::int32_t>& row() const {
    Rows& rows = map_->gridInfo;
    // If a grid shrinks from 10 rows to 4, a kept view of row 7 throws here, while a view of row 2
    // carries on with the new row 2.
    if (y_ >= rows.size())
      throw std::out_of_range("row " + std::to_string(y_) + " is no longer in the grid");
    return rows[y_];
  }
  std::int64_t length() const { return static_cast<std::int64_t>(row().size()); }
  // Bounds come from the row's own length, not from gridX, which a script can change without the
  // rows following. Both the getter and the setter of the script indexer go through this check.
  std::int32_t& at(std::int64_t x) const {
    auto& r = row();
    return r[checkedIndex(x, r.size())];
  }

 private:
  // Shared ownership: the map object stays alive for as long as a script holds the view.
  std::shared_ptr<Map> map_;
  // 0-based. It was in range when the view was made but may not be later, hence the test in row().
  std::size_t y_;
};

// All rows of a map's cells: rows[y] is a GridRowView, so rows[y][x] reads and writes the cell.
template <class Map>
class GridRowsView {
 public:
  explicit GridRowsView(std::shared_ptr<Map> map) : map_(std::move(map)) {}

  std::int64_t length() const { return static_cast<std::int64_t>(map_->gridInfo.size()); }
  // Checks y when the row view is made, so a bad row number fails at rows[y] and not first at
  // rows[y][x]. The row view then tests it again at each access.
  GridRowView<Map> at(std::int64_t y) const {
    return GridRowView<Map>(map_, checkedIndex(y, map_->gridInfo.size()));
  }
  // A reference to the live rows; the ToTable binding copies them by returning them by value.
  const Rows& rows() const { return map_->gridInfo; }

 private:
  std::shared_ptr<Map> map_;
};

}  // namespace

namespace script {

// ToTable of the rows view: a 1-based table of 1-based row tables.
template <>
struct Stack<Rows> {
  // Leaves one new table on the stack. The 0-based cell rows[y][x] ends up at t[y + 1][x + 1], so
  // rows[0][2] is read as t[1][3].
  static void push(lua_State* L, const Rows& rows) {
    // The size only reserves array slots; the entries are set below.
    lua_createtable(L, static_cast<int>(rows.size()), 0);
    lua_Integer y = 1;
    for (const auto& row : rows) {
      lua_createtable(L, static_cast<int>(row.size()), 0);
      lua_Integer x = 1;
      for (std::int32_t cell : row) {
        lua_pushinteger(L, cell);
        // The cell is on top and its row table just below it at -2. The call pops the cell, so the
        // row table is on top again for the next one.
        lua_rawseti(L, -2, x++);
      }
      // With the row finished, -2 is now the outer table; storing the row pops it.
      lua_rawseti(L, -2, y++);
    }
  }
  // A table of tables, or the rows view of a map (copied).
  static Rows get(lua_State* L, int i) {
    // Any value other than a Lua table raises a Lua argument error here, before its length or
    // entries are read.
    luaL_checktype(L, i, LUA_TTABLE);
    Rows rows;
    // The raw length ignores a __len metamethod. If the outer table has a nil in the middle, the
    // length may stop before it, and the rows after it are then left out.
    const lua_Integer n = static_cast<lua_Integer>(lua_rawlen(L, i));
    for (lua_Integer y = 1; y <= n; ++y) {
      lua_rawgeti(L, i, y);
      // The row just pushed is passed by absolute index, which stays right if the conversion
      // pushes values of its own. Row lengths are not compared, so rows of different lengths are
      // accepted.
      rows.push_back(Stack<std::vector<std::int32_t>>::get(L, lua_gettop(L)));
      lua_pop(L, 1);
    }
    return rows;
  }
  // Looks at the outer value only; whether the entries are rows of integers shows when get
  // converts them.
  static bool is(lua_State* L, int i) { return lua_istable(L, i); }
};

}  // namespace script

namespace {

// The views are templates over the map type, so each map needs its own pair of script classes,
// told apart by prefix: "MapInfo.GridRow" and "Map2D.MapInfo2D.GridRow", for example.
template <class Map>
void publishRowViews(script::Runtime& rt, const std::string& prefix) {
  using Row = GridRowView<Map>;
  using All = GridRowsView<Map>;
  // Length and the length operator both count the row as it is now, and both raise an error once
  // the row is gone. ToTable passes the address of the live row, so the cells are not copied into
  // another vector first.
  script::Class<Row>(rt, prefix + ".GridRow", "One row of cell types, 0-based.")
      .property(
          "Length", [](Row& r) { return r.length(); }, "Number of cells.")
      .op(script::Op::Len, [](Row& r) { return r.length(); })
      .indexer([](Row& r, std::int64_t x) { return r.at(x); },
               [](Row& r, std::int64_t x, std::int32_t v) { r.at(x) = v; })
      .method(
          "ToTable", [](Row& r) { return script::Sequence<std::int32_t>{&r.row()}; },
          "The cells as a 1-based table copy.");
  // The indexer has a getter but no setter: single cells are written through rows[y][x], and whole
  // grids by assigning the map's gridInfo.
  script::Class<All>(rt, prefix + ".GridRows", "The rows of cell types, 0-based: rows[y][x].")
      .property(
          "Length", [](All& a) { return a.length(); }, "Number of rows.")
      .op(script::Op::Len, [](All& a) { return a.length(); })
      .indexer([](All& a, std::int64_t y) { return a.at(y); }, nullptr)
      .method(
          "ToTable", [](All& a) { return a.rows(); }, "The rows as 1-based tables (a copy).");
}

// Fields and operations both maps share.
template <class Map>
void publishCommon(script::Class<Map>& cls) {
  // Reading gridInfo makes a new view that shares ownership of the map; assigning it replaces the
  // rows but leaves gridX and gridY as they are. Cell indices run down the columns: with gridY 10,
  // row 3 of column 2 is 3 + 2 * 10 = 23, and 23 / 10 and 23 % 10 give back 2 and 3. Changing
  // gridY therefore changes which cell a stored index means.
  cls.field("gridX", &Map::gridX, "Columns, along world x.")
      .field("gridY", &Map::gridY, "Rows.")
      .field("isEditor", &Map::isEditor, "Editor display switch; not read at run time.")
      .field("gridColor", &Map::gridColor, "Editor display colour.")
      .field("unableColor", &Map::unableColor, "Editor display colour.")
      .field("mapInfoCfg", &Map::mapInfoCfg, "The layout text loaded on awake (empty: none).")
      .property(
          "gridInfo", [](Map& m) { return GridRowsView<Map>(sharedOf(m)); },
          [](Map& m, Rows rows) { m.gridInfo = std::move(rows); },
          "Cell types, gridInfo[y][x] (0-based); assign a table of row tables to replace them.")
      .method("CreateOrLoad", &Map::CreateOrLoad,
              "Empties shelters and waters, then loads mapInfoCfg if set, else Create().")
      .method("LoadByCfg", &Map::LoadByCfg, {"Loads a layout (JSON text).", {"text"}})
      .method("Reload", &Map::Reload, {"A fresh grid, then the layout.", {"text"}})
      .method("NewCreate", &Map::NewCreate, "A fresh grid of gridX x gridY, no layout.")
      .method("Create", &Map::Create, "gridY new rows of gridX free cells.")
      .method("getGridXByIndex", &Map::getGridXByIndex, {"Column of a cell index.", {"index"}})
      .method("getGridYByIndex", &Map::getGridYByIndex, {"Row of a cell index.", {"index"}})
      .method("getIndexByGridYX", &Map::getIndexByGridYX,
              {"i is the row, j the column.", {"i", "j"}})
      .method("getGridInfo", &Map::getGridInfo, {"-1 outside the grid.", {"gx", "gy"}})
      .method("getSurroundGrids", &Map::getSurroundGrids,
              {"Indices of the cells within range, centre included.", {"index", "range"}});
}

void publishMapInfo(script::Runtime& rt) {
  script::Class<MapGridType>(rt, "MapGridType", "Cell types of a ground-plane map.")
      .value("Walk_Able", MapGridType::Walk_Able, "Free ground.")
      .value("Grass", MapGridType::Grass, "Free ground.")
      .value("Walk_Unable", MapGridType::Walk_Unable, "Blocked: the only type paths avoid.");

  // The class handle is kept because members are added in two more steps: the shared ones by
  // publishCommon, then those of this map alone.
  auto cls = ComponentClasses::publish<MapInfo>(
      rt, "MapInfo", "Square cells on the ground plane (world x and z), with shelters and waters.");
  // Nested under the class, which must exist first.
  publishRowViews<MapInfo>(rt, "MapInfo");
  publishCommon(cls);
  cls.field("gridSize", &MapInfo::gridSize, "Edge of a cell, world units.")
      .field("showShelters", &MapInfo::showShelters, "Editor display switch for shelters.")
      .field("showWaters", &MapInfo::showWaters, "Editor display switch for waters.")
      .field("grassColor", &MapInfo::grassColor, "Editor display colour.")
      .property(
          "shelters",
          [](MapInfo& m) {
            // An aliasing shared_ptr: it points at the shelters vector but owns the whole map, so
            // the list stays valid while a script holds it. The setter moves new contents into the
            // same vector object, so lists handed out earlier still point at the right place.
            return script::ListView<std::int32_t>(
                std::shared_ptr<std::vector<std::int32_t>>(sharedOf(m), &m.shelters));
          },
          [](MapInfo& m, std::vector<std::int32_t> v) { m.shelters = std::move(v); },
          "Cell indices marked as shelters.")
      .property(
          "waters",
          [](MapInfo& m) {
            // The same aliasing as for shelters: the pointer is to the member, the ownership is of
            // the map.
            return script::ListView<std::int32_t>(
                std::shared_ptr<std::vector<std::int32_t>>(sharedOf(m), &m.waters));
          },
          [](MapInfo& m, std::vector<std::int32_t> v) { m.waters = std::move(v); },
          "Cell indices marked as water.")
      .method("getWorldXByGridX", &MapInfo::getWorldXByGridX, {"Centre of column x.", {"x"}})
      .method("getWorldZByGridY", &MapInfo::getWorldZByGridY, {"Centre of row y.", {"y"}})
      .method("getGridXByWorldX", &MapInfo::getGridXByWorldX, {"Column at world x.", {"x"}})
      .method("getGridYByWorldZ", &MapInfo::getGridYByWorldZ, {"Row at world z.", {"z"}})
      .method("getIndexByWorldXZ", &MapInfo::getIndexByWorldXZ,
              {"Cell index at world (x, z); no bounds check.", {"x", "z"}})
      .method("setGridInfo", &MapInfo::setGridInfo,
              {"Outside the grid: ignored.", {"gx", "gy", "gridType"}})
      .method("getGridInfoByWorldXZ", &MapInfo::getGridInfoByWorldXZ,
              {"Cell type at world (x, z); -1 outside the grid.", {"x", "z"}})
      .method("hasSelter", &MapInfo::hasSelter, {"Position in shelters, or -1.", {"value"}})
      .method("addSelter", &MapInfo::addSelter, {"Marks cell (x, y) as a shelter.", {"x", "y"}})
      .method("removeSelter", &MapInfo::removeSelter,
              {"Removes the shelter mark of cell (x, y).", {"x", "y"}})
      .method("hasWater", &MapInfo::hasWater, {"Position in waters, or -1.", {"value"}})
      .method("addWater", &MapInfo::addWater, {"Marks cell (x, y) as water.", {"x", "y"}})
      .method("removeWater", &MapInfo::removeWater,
              {"Removes the water mark of cell (x, y).", {"x", "y"}});
}

void publishMapInfo2D(script::Runtime& rt) {
  using Map2D::MapGridType2D;
  script::Class<MapGridType2D>(rt, "Map2D.MapGridType2D", "Cell types of an x/y-plane map.")
      .value("Enable", MapGridType2D::Enable, "Free.")
      .value("Unable", MapGridType2D::Unable, "Blocked.")
      .value("Builded", MapGridType2D::Builded, "Built on.");

  auto cls = ComponentClasses::publish<MapInfo2D>(rt, "Map2D.MapInfo2D",
                                                  "Rectangular cells in the world x/y plane.");
  // Comes after the class itself, as for MapInfo, because the view classes are nested under its
  // name.
  publishRowViews<MapInfo2D>(rt, "Map2D.MapInfo2D");
  publishCommon(cls);
  cls.field("gridSizeX", &MapInfo2D::gridSizeX, "Cell width.")
      .field("gridSizeY", &MapInfo2D::gridSizeY, "Cell height.")
      .field("buildColor", &MapInfo2D::buildColor, "Editor display colour.")
      .method("getWorldXByGridX", &MapInfo2D::getWorldXByGridX, {"Left edge of column x.", {"x"}})
      .method("getWorldXByGridXCenter", &MapInfo2D::getWorldXByGridXCenter,
              {"Centre of column x.", {"x"}})
      .method("getWorldYByGridY", &MapInfo2D::getWorldYByGridY, {"Lower edge of row y.", {"y"}})
      .method("getWorldYByGridYCenter", &MapInfo2D::getWorldYByGridYCenter,
              {"Centre of row y.", {"y"}})
      .method("getGridXByWorldX", &MapInfo2D::getGridXByWorldX, {"Column at world x.", {"x"}})
      .method("getGridYByWorldY", &MapInfo2D::getGridYByWorldY, {"Row at world y.", {"y"}})
      .method("getIndexByWorldXY", &MapInfo2D::getIndexByWorldXY,
              {"Cell index at world (x, y); no bounds check.", {"x", "y"}})
      .method("setGridInfo", &MapInfo2D::setGridInfo,
              {"Outside the grid: an index error.", {"gx", "gy", "value"}})
      .method("getGridInfoByWorldXY", &MapInfo2D::getGridInfoByWorldXY,
              {"Cell type at world (x, y); -1 outside the grid.", {"x", "y"}});
}

void publishPathFinding(script::Runtime& rt) {
  // Published ahead of SimplePathFinder, which names it as its base class below.
  script::Class<PathFiner>(rt, "PathFinder.PathFiner", "A path finder and its last path.")
      .function("getDirection", &PathFiner::getDirection,
                {"Direction 0-7 from cell 1 toward cell 2.", {"x1", "y1", "x2", "y2"}})
      .property(
          "pathPoint",
          [](PathFiner& f) {
            // Unlike shelters and waters, this list is built on a new vector. A script's changes
            // to it do not reach the finder, and a list kept by a script does not change with the
            // next findPath.
            return script::ListView<engine::Vector2>(
                std::make_shared<std::vector<engine::Vector2>>(f.pathPoint()));
          },
          "The cells of the last path, the start first (a copy).")
      .method("nextPathPoint", &PathFiner::nextPathPoint,
              "The first step after the start, or (-1, -1) once none is left.")
      .method("findPath", &PathFiner::findPath,
              {"Plans from cell to cell.", {"sx", "sy", "ex", "ey"}});
  script::Class<SimplePathFinder>(rt, "PathFinder.SimplePathFinder",
                                  "Bounded greedy walker around obstacles.")
      .base<PathFiner>()
      .value("MAX_VALUE", SimplePathFinder::MAX_VALUE, "Cost of a side with no way round.");

  // Instance is handed out as a weak_ptr, so a script that keeps it does not keep the manager
  // alive. The pathFinder property goes through the method of that name, while _pathFinder reads
  // the field directly and cannot be assigned.
  ComponentClasses::publish<PathManager>(rt, "PathFinder.PathManager",
                                         "Path finding over the scene's MapInfo.")
      .staticProperty(
          "Instance", [] { return std::weak_ptr<PathManager>(PathManager::Instance()); },
          "The scene's manager, made when there is none.")
      .field("mapInfo", &PathManager::mapInfo, "The map paths are planned on.")
      .readonly("_pathFinder", &PathManager::_pathFinder, "The walker paths are planned with.")
      .field("luaGlobalFun", &PathManager::luaGlobalFun,
             "Kept for scripts; the host never calls it.")
      .property(
          "pathFinder", [](PathManager& m) { return m.pathFinder(); },
          "The walker paths are planned with.")
      .method("findPath", &PathManager::findPath,
              {"Plans from world (x, z) to world (tx, tz).", {"x", "z", "tx", "tz"}})
      .method("nextPos", &PathManager::nextPos, "The next cell centre as (world x, world z, 0).")
      .method("isWalkable", &PathManager::isWalkable,
              {"True when cell (x, y) of the map is not blocked.", {"x", "y"}});
}

void publishMinimap(script::Runtime& rt) {
  using XMiniMap::FreshState;
  using XMiniMap::MapMailData;
  script::Enum<FreshState>(rt, "XMiniMap.FreshState", "What a marker update asks for.")
      .value("Create", FreshState::Create, "A new marker.")
      .value("Update", FreshState::Update, "Moves the marker.")
      .value("Visible", FreshState::Visible, "Shows and moves the marker.")
      .value("InVisible", FreshState::InVisible, "Hides the marker where it is.")
      .value("Delete", FreshState::Delete, "Hides the marker and drops its record.");
  // The state property passes the enumerator as its number in both directions, so scripts can
  // store what they read and compare it as an integer.
  script::Class<MapMailData>(rt, "XMiniMap.MapMailData", "One marker update.")
      .constructor<>("An empty update.")
      .factory(
          [](std::weak_ptr<engine::GameObject> obj, engine::Vector3 pos, engine::Vector3 rot,
             std::int32_t state) {
            // The object arrives as a weak_ptr and is moved on, so taking part in an update does
            // not by itself keep it alive. The state arrives as a number and becomes a FreshState
            // here.
            return MapMailData(std::move(obj), pos, rot, static_cast<FreshState>(state));
          },
          {"The update of `obj`'s marker.", {"obj", "pos", "rot", "state"}})
      .field("worldPos", &MapMailData::worldPos, "World position of the object.")
      .field("worldEuler", &MapMailData::worldEuler, "World rotation of the object, degrees.")
      .property(
          "state", [](MapMailData& d) { return static_cast<std::int32_t>(d.state); },
          [](MapMailData& d, std::int32_t s) { d.state = static_cast<FreshState>(s); },
          "A XMiniMap.FreshState value.")
      .field("renderObj", &MapMailData::renderObj, "The marker's scene object.");
  // Fresh is registered twice under one name: once for a Lua table, through freshFromTable, and
  // once for a host vector. Both end in MinimapWaper::Fresh, so a change to how updates are
  // applied belongs there, and one to how script lists are read belongs in freshFromTable.
  script::Class<MinimapWaper>(rt, "MinimapWaper", "The minimap's functions.")
      .function("SetParams", &MinimapWaper::SetParams,
                {"Centre, world-to-panel scale and rotation; only the scale changes once the "
                 "minimap has been used.",
                 {"MapCenter", "Scale_WorldToMap", "UIRotEuler"}})
      .function("Fresh", &freshFromTable,
                {"Applies marker updates (a list of XMiniMap.MapMailData); nil holes and other "
                 "values are passed over.",
                 {"datas"}})
      .function("Fresh", &MinimapWaper::Fresh,
                {"The same from a host array of XMiniMap.MapMailData.", {"datas"}})
      .function("FocusOn", &MinimapWaper::FocusOn,
                {"Zooms the panel onto a world position over one second.", {"pos", "times"}})
      .function("CancleFocus", &MinimapWaper::CancleFocus, "Zooms the panel back over one second.")
      .function("Dispose", &MinimapWaper::Dispose,
                "Drops every marker record and the minimap object.")
      .function("SetMinimapUIRect", &MinimapWaper::SetMinimapUIRect,
                {"The rectangle that holds the marker elements.", {"rTran"}});
}

}  // namespace

void publishBehaviourHelpers(script::Runtime& rt) {
  using AI::AIInterface;
  ComponentClasses::publish<AIInterface>(rt, "AI.AIInterface",
                                         "A unit's identity for its tree's script nodes.")
      .field("idx", &AIInterface::idx, "The unit's id for scripts.")
      .field("target_idx", &AIInterface::target_idx, "The current target's id.")
      .field("sight", &AIInterface::sight, "How far the unit sees.")
      .field("TargetConditionFrame", &AIInterface::TargetConditionFrame,
             "Frames between target checks.");
  script::Class<engine::TaskStatus>(rt, "AI.TaskStatus", "States of behaviour-tree nodes.")
      .value("Inactive", engine::TaskStatus::Inactive, "Not run yet.")
      .value("Failure", engine::TaskStatus::Failure, "Done, failed.")
      .value("Success", engine::TaskStatus::Success, "Done, succeeded.")
      .value("Running", engine::TaskStatus::Running, "Still at work; ticked again.");
  script::Class<AI::AIUtils>(rt, "AI.AIUtils", "Task states for scripts.")
      .function("getTaskStatusById", &AI::AIUtils::getTaskStatusById,
                {"The state with that number (0 to 3), Failure for any other.", {"id"}});
  // The counter is published by address, so a script that sets it to 0 resets the one host
  // variable and not a copy. CommonConditionCount below works the same way.
  script::Class<AI::CommonAction>(rt, "AI.CommonAction",
                                  "Tree action whose result the scripts give.")
      .staticField("CommonActionCount", &AI::CommonAction::CommonActionCount,
                   "Ticks of every such node so far; scripts may reset it.");
  script::Class<AI::CommonCondition>(rt, "AI.CommonCondition",
                                     "Tree condition whose result the scripts give.")
      .staticField("CommonConditionCount", &AI::CommonCondition::CommonConditionCount,
                   "Ticks of every such node so far; scripts may reset it.");
  using vesk::ExComponent::TriggerHandler;
  ComponentClasses::publish<TriggerHandler>(
      rt, "vesk.ExComponent.TriggerHandler",
      "Calls global script functions on 2D trigger contacts with objects of one tag.")
      .field("onTriggerEnter2D", &TriggerHandler::onTriggerEnter2D,
             "Global function called when a contact begins; empty for none.")
      .field("onTriggerStay2D", &TriggerHandler::onTriggerStay2D,
             "Global function called each frame a contact lasts.")
      .field("onTriggerExit2D", &TriggerHandler::onTriggerExit2D,
             "Global function called when a contact ends.")
      .field("targetTag", &TriggerHandler::targetTag, "Only objects with this tag count.");
}

// The entry point for all map bindings. Both map classes are published before path finding, whose
// manager exposes a map through its mapInfo field.
void publishMap(script::Runtime& rt) {
  publishBehaviourHelpers(rt);
  publishMapInfo(rt);
  publishMapInfo2D(rt);
  publishPathFinding(rt);
  publishMinimap(rt);
}

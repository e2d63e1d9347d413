/*
 * Gives scripts a list of 32-bit integers with searching, inserting and removing, built on
 * ListView over a shared vector. Positions are 0-based throughout, unlike the Lua table a list can
 * be made from.
 */
#include <algorithm>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

#include "script/Class.h"

namespace bind {

// Engine.IntList: the host's list of 32-bit integers. Every host list of 32-bit integers
// reaches scripts as one, and a host function taking such a list takes one too.
void publishIntList(script::Runtime& rt) {
  using List = script::ListView<std::int32_t>;
  // Kept in a variable, unlike a chained temporary, because publishMembers needs the same class
  // object at the end.
  script::Class<List> c(rt, "Engine.IntList", "A list of 32-bit integers, 0-based.");
  c.constructor<>("An empty list.")
      .factory(
          [](std::vector<std::int32_t> items) {
            // The vector is moved into shared ownership, so the new list holds its own storage and
            // later changes to the source table do not reach it.
            return List(std::make_shared<std::vector<std::int32_t>>(std::move(items)));
          },
          {"A list holding the integers of a 1-based table.", {"items"}})
      .method("Contains",
              [](List& l, std::int32_t v) {
                return std::find(l.vec().begin(), l.vec().end(), v) != l.vec().end();
              },
              {"True when the value is in the list.", {"value"}})
      .method("IndexOf",
              [](List& l, std::int32_t v) -> std::int64_t {
                // In {5, 7, 7}, searching 7 gives 1 and searching 9 gives -1.
                auto it = std::find(l.vec().begin(), l.vec().end(), v);
                return it == l.vec().end() ? -1 : it - l.vec().begin();
              },
              {"0-based index of the first such value, or -1.", {"value"}})
      .method("Insert",
              [](List& l, std::int64_t i, std::int32_t v) {
                // The size itself is allowed, unlike in RemoveAt: a list of 3 accepts 0 to 3,
                // where 3 appends. Anything else would make an invalid iterator.
                if (i < 0 || i > l.size()) throw std::out_of_range("index out of range");
                l.vec().insert(l.vec().begin() + i, v);
              },
              {"Inserts a value before a 0-based index (Count: at the end).", {"index", "value"}})
      .method("RemoveAt",
              [](List& l, std::int64_t i) {
                // Called only for its check, which has to come before the erase, since erasing at
                // an invalid position is undefined.
                l.at(i);  // range check
                l.vec().erase(l.vec().begin() + i);
              },
              {"Removes the value at a 0-based index.", {"index"}})
      .method("Remove",
              [](List& l, std::int32_t v) {
                // Only the first match goes: removing 7 from {5, 7, 7} leaves {5, 7}.
                auto it = std::find(l.vec().begin(), l.vec().end(), v);
                if (it == l.vec().end()) return false;
                l.vec().erase(it);
                return true;
              },
              {"Removes the first such value; false when there was none.", {"value"}});
  // Adds the members ListView defines to the same class.
  List::publishMembers(c);
}

}  // namespace bind

/*
 * Publishes the layer mask, a 32-bit set with one bit per layer, with conversions between layer
 * names, numbers and masks. GetMask has two forms, a table of names or up to eight separate ones,
 * and both combine single-name masks.
 */
#include "engine/LayerMask.h"

#include <optional>
#include <string>
#include <vector>

#include "script/Class.h"

namespace bind {

void publishLayerMask(script::Runtime& rt) {
  using engine::LayerMask;
  using Name = std::optional<std::string>;
  script::Class<LayerMask>(rt, "Engine.LayerMask", "A set of the 32 layers, one bit each.")
      .constructor<>("The empty mask.")
      .factory([](int value) { return LayerMask{value}; }, {"A mask of these bits.", {"value"}})
      .field("value", &LayerMask::value, "The bits.")
      .function("NameToLayer", [](const std::string& n) { return LayerMask::nameToLayer(n); },
                {"The layer of that name, or -1.", {"layerName"}})
      .function("LayerToName", &LayerMask::layerToName,
                {"The name of the layer, or \"\" when unnamed.", {"layer"}})
      .function(
          "GetMask",
          [](std::vector<std::string> names) {
            int mask = 0;
            // Looks the names up one at a time and joins their bits. Layers 3 and 5 give 8 | 32 =
            // 40; a repeated name changes nothing, and an empty table gives 0.
            for (const std::string& n : names) mask |= LayerMask::getMask({n});
            return mask;
          },
          {"The mask of the layers named in a table; unknown names add nothing.", {"layerNames"}})
      .function("GetMask",
                [](std::string a, Name b, Name c, Name d, Name e, Name f, Name g, Name h) {
                  // The first name is required and the other seven are optional. Absent ones are
                  // skipped, not taken as the end, so a name after a gap still counts.
                  int mask = LayerMask::getMask({a});
                  for (const Name& n : {b, c, d, e, f, g, h})
                    if (n) mask |= LayerMask::getMask({*n});
                  return mask;
                },
                {"The mask of the named layers (up to eight); unknown names add nothing.",
                 {"name1", "name2", "name3", "name4", "name5", "name6", "name7", "name8"}});
}

}  // namespace bind

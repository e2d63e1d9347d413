#include "engine/ui/Text.h"

#include "engine/ComponentRegistry.h"

namespace engine {

void Text::registerType() { ComponentRegistry::instance().add<Text>().field("text", &Text::text); }

}  // namespace engine

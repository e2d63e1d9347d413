/*
 * Fills an event in one step; the client pointer is stored weakly, so a queued event adds no
 * owner.
 */
#include "net/Event.h"

namespace Core::Net {

Event::Event(Type type, const std::shared_ptr<Client>& c, std::int32_t error)
    : state_type(type), client(c), er(error) {}

}  // namespace Core::Net

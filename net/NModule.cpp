/*
 * Supplies the default packet handler, which returns false and touches neither argument.
 */
#include "net/NModule.h"

namespace Core::Net {

bool NModule::Dispatch(const std::shared_ptr<Client>&, const std::shared_ptr<Package>&) {
  return false;
}

}  // namespace Core::Net

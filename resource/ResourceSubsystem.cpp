// Files, bundles, scenes from bundles and pools by name.
#include "host/SubsystemRecord.h"
#include "resource/ResourceBindings.h"
#include "resource/ResourceWaperBindings.h"
#include "resource/ResourcesManager.h"

LH_SUBSYSTEM(resource) {
  SubsystemRecord r;
  r.needs = {"host", "pool_sound"};
  r.publish = [](script::Runtime& rt) {
    publishResource(rt);
    publishResourceBundles(rt);
  };
  // The bundle manager's tables are rebuilt by the next boot; a quit needs no reset of them.
  r.clear = {{100, true, [] { Core::Resource::ResourcesManager::Instance()->clearInfo(); }}};
  return r;
}

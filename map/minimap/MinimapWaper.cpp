/*
 * Forwards script calls to the Minimap and MinimapUI singletons, fetching them anew on each call.
 * The two focus calls act only in UI mode.
 */
#include "map/minimap/MinimapWaper.h"

#include "map/minimap/Minimap.h"
#include "map/minimap/MinimapUI.h"

using XMiniMap::Minimap;
using XMiniMap::MinimapUI;
using XMiniMap::RenderMode;

void MinimapWaper::SetParams(const engine::Vector3& MapCenter, float Scale_WorldToMap,
                             const engine::Vector3& UIRotEuler) {
  auto m = Minimap::Instance();
  // These are settings only: an existing logic picks up the scale at the next non-empty Fresh, but
  // keeps its centre and rotation until Dispose.
  m->MapOffset = MapCenter;
  m->ScaleBar = Scale_WorldToMap;
  m->MapRotEuler = UIRotEuler;
}

void MinimapWaper::Fresh(const std::vector<XMiniMap::MapMailData>& datas) {
  Minimap::Instance()->Fresh(datas);
}

void MinimapWaper::FocusOn(const engine::Vector3& pos, float times) {
  auto m = Minimap::Instance();
  if (m->render().mode != RenderMode::UI) return;
  // Projects the position like a marker's; z then becomes the panel's y, since the container moves
  // in x and y.
  const engine::Vector3 p = m->logic().mapData ? m->logic().mapData->PosTransform(pos) : pos;
  MinimapUI::Instance()->SetFocus({p.x, p.z, 0}, times);
}

void MinimapWaper::CancleFocus() {
  auto m = Minimap::Instance();
  if (m->render().mode != RenderMode::UI) return;
  MinimapUI::Instance()->SetFocus({0, 0, 0}, 1);
}

void MinimapWaper::Dispose() { Minimap::Instance()->Dispose(); }

void MinimapWaper::SetMinimapUIRect(std::weak_ptr<engine::RectTransform> rTran) {
  MinimapUI::Instance()->addNodeTrans = std::move(rTran);
}

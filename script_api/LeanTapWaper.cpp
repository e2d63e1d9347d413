/*
 * Keeps one weak, static reference to a finger-tap component, found by name on demand, and adds or
 * clears tap listeners on it.
 */
#include "script_api/LeanTapWaper.h"

#include "engine/GameObject.h"
#include "engine/gesture/Finger.h"

std::weak_ptr<engine::FingerTap>& LeanTapWaper::_leanFingerTap() {
  static std::weak_ptr<engine::FingerTap> tap;
  return tap;
}

std::shared_ptr<engine::FingerTap> LeanTapWaper::Get_Finger_Tap(bool nid_find) {
  auto tap = _leanFingerTap().lock();
  // The weak pointer can still lock while something else holds a destroyed component, so the flag
  // is checked too.
  if (tap && tap->isDestroyed()) tap = nullptr;
  if (!tap && nid_find) {
    if (auto go = engine::GameObject::find("LeanTap")) tap = go->getComponent<engine::FingerTap>();
    _leanFingerTap() = tap;
  }
  return tap;
}

void LeanTapWaper::Add_Tap_Listener(OnTaped on_taped, float finger_dis) {
  // Written as a negation so that NaN is turned away along with zero and negative distances.
  if (!(finger_dis > 0)) return;
  auto tap = Get_Finger_Tap(true);
  if (!tap) return;
  tap->onTap.addListener([on_taped = std::move(on_taped), finger_dis](const engine::Finger& f) {
    if (on_taped) on_taped(f.getWorldPosition(finger_dis), f.screenPosition);
  });
}

void LeanTapWaper::Remove_Tap_listeners() {
  auto tap = _leanFingerTap().lock();
  if (tap) tap->onTap.removeAllListeners();
}

/*
 * Forwards the scripts' static calls to the single XTapTapManager and keeps no state of its own.
 * Results come back through the callbacks given to login and initAnti, not as return values.
 * startupWithTapTap has no effect until a login has given the manager a user id.
 */
#include "platform/login/XTapTapWaper.h"

#include <utility>

#include "platform/login/XTapTapManager.h"

void XTapTapWaper::initLogin() { XTapTapManager::Instance()->initLogin(); }

void XTapTapWaper::login(std::function<void(std::string, std::string, std::string)> loginCallback) {
  // The callback is taken by value and moved on, which saves a second copy of the std::function.
  XTapTapManager::Instance()->login(std::move(loginCallback));
}

void XTapTapWaper::initAnti(std::function<void(std::string)> antiCallback) {
  XTapTapManager::Instance()->initAnti(std::move(antiCallback));
}

void XTapTapWaper::startupWithTapTap() { XTapTapManager::Instance()->startupWithTapTap(); }

void XTapTapWaper::enterAnti() { XTapTapManager::Instance()->enterAnti(); }

void XTapTapWaper::leaveAnti() { XTapTapManager::Instance()->leaveAnti(); }

// The manager's outAnti is empty, so this call changes nothing.
void XTapTapWaper::outAnti() { XTapTapManager::Instance()->outAnti(); }

void XTapTapWaper::initMoment() { XTapTapManager::Instance()->initMoment(); }

void XTapTapWaper::openMoment(const std::optional<std::string>& sceneId) {
  XTapTapManager::Instance()->openMoment(sceneId);
}

void XTapTapWaper::closeMoment(const std::string& title, const std::string& content) {
  XTapTapManager::Instance()->closeMoment(title, content);
}

void XTapTapWaper::publishMoment(const std::string& content) {
  XTapTapManager::Instance()->publishMoment(content);
}

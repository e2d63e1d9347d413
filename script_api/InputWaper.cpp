/*
 * Each query passes its name straight to the engine's input class and returns the answer
 * unchanged, so no state is kept here and the engine settles what a name means.
 */
#include "script_api/InputWaper.h"

#include "engine/input/Input.h"

float InputWaper::GetAxis(const std::string& name) { return engine::Input::getAxis(name); }
bool InputWaper::GetButtonDown(const std::string& name) {
  return engine::Input::getButtonDown(name);
}
bool InputWaper::GetButtonUp(const std::string& name) { return engine::Input::getButtonUp(name); }
bool InputWaper::GetButton(const std::string& name) { return engine::Input::getButton(name); }
bool InputWaper::GetKey(const std::string& name) { return engine::Input::getKey(name); }
bool InputWaper::GetKeyDown(const std::string& name) { return engine::Input::getKeyDown(name); }
bool InputWaper::GetKeyUp(const std::string& name) { return engine::Input::getKeyUp(name); }

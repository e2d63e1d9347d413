/*
 * Declares a stateless set of static queries, so scripts can ask about axes, buttons and keys
 * without holding an object.
 */
#pragma once

#include <string>

// The engine's named input queries for scripts.
class InputWaper {
 public:
  static float GetAxis(const std::string& name);
  static bool GetButtonDown(const std::string& name);
  static bool GetButtonUp(const std::string& name);
  static bool GetButton(const std::string& name);
  static bool GetKey(const std::string& name);
  static bool GetKeyDown(const std::string& name);
  static bool GetKeyUp(const std::string& name);
};

#pragma once

#include <cstdint>
#include <functional>
#include <string>

// Script callables of the main-thread queue (zero to three text arguments).
using XCommonCallbackLua = std::function<void()>;
using XCommonCallbackLua_1 = std::function<void(std::string arg_1)>;
using XCommonCallbackLua_2 = std::function<void(std::string arg_1, std::string arg_2)>;
using XCommonCallbackLua_3 =
    std::function<void(std::string arg_1, std::string arg_2, std::string arg_3)>;

// One record of the main-thread callback queue. Types 0-3 name a script function by a dotted
// path, resolved on the main thread when the record runs; types 10-13 hold a host action.
struct XCommonCallbackLuaObj {
  std::int32_t type = 0;
  std::string arg1 = "--";
  std::string arg2 = "--";
  std::string arg3 = "--";
  std::string callbackStr;  // the path, for types 0-3
  XCommonCallbackLua callback;
  XCommonCallbackLua_1 callback_1;
  XCommonCallbackLua_2 callback_2;
  XCommonCallbackLua_3 callback_3;
  std::function<void()> callbackAction;
  std::function<void(std::string)> callbackAction_1;
  std::function<void(std::string, std::string)> callbackAction_2;
  std::function<void(std::string, std::string, std::string)> callbackAction_3;
};

#pragma once

#include <deque>
#include <functional>
#include <mutex>
#include <string>

#include "host/PersistentSingleton.h"
#include "host/XCommonCallbackLuaObj.h"

// The road from other threads to the scripts: producers on any thread enqueue a record, and
// the frame loop runs one record per frame on the main thread, oldest first.
class XCallbackLuaManager : public Core::PersistentSingleton<XCallbackLuaManager> {
 public:
  // Script function at a dotted path, with zero to three texts.
  void addCallbackLua(const std::string& callbackStr);
  void addCallbackLua(const std::string& callbackStr, const std::string& arg1);
  void addCallbackLua(const std::string& callbackStr, const std::string& arg1,
                      const std::string& arg2);
  void addCallbackLua(const std::string& callbackStr, const std::string& arg1,
                      const std::string& arg2, const std::string& arg3);
  // Host actions with zero to three texts.
  void addCallbackLua(std::function<void()> callback);
  void addCallbackLua(std::function<void(std::string)> callback, const std::string& arg1);
  void addCallbackLua(std::function<void(std::string, std::string)> callback,
                      const std::string& arg1, const std::string& arg2);
  void addCallbackLua(std::function<void(std::string, std::string, std::string)> callback,
                      const std::string& arg1, const std::string& arg2, const std::string& arg3);
  // Runs a host action on the main thread.
  void addAsyncAction(std::function<void()> call);

  // Appends a record as it is; `errorPrefix` is logged with the error if appending fails.
  void enqueue(XCommonCallbackLuaObj record, const char* errorPrefix);

  // Runs at most one record (once per frame).
  void updateCallbackLua();
  void clearInfo() override;

  std::size_t pending() const;

 private:
  mutable std::mutex mutex_;
  std::deque<XCommonCallbackLuaObj> callback_queue;
};

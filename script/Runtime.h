#pragma once

#include <functional>
#include <lua.hpp>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "script/FunctionRef.h"
#include "script/Ref.h"
#include "script/TableRef.h"
#include "script/Value.h"

namespace script {

class Registry;

// Thrown by a module loader to make the `require` fail with this message.
class LoadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The one Lua runtime: a main state, its published surface and its handles.
// Everything here runs on the main thread, except dropping handles.
class Runtime {
 public:
  // Given the module name by reference (it may rewrite it into the path it used),
  // returns the chunk's bytes, nothing when it does not have the module, or throws
  // LoadError to fail the `require`.
  using Loader = std::function<std::optional<std::string>(std::string& name)>;
  using PrintSink = std::function<void(std::string_view)>;

  Runtime();
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  lua_State* state() const { return L_; }
  Registry& registry() { return *registry_; }
  const Registry& registry() const { return *registry_; }

  void fullGc();
  // The per-frame step: releases the references that handles dropped since the last one.
  void maintenance();
  std::size_t pendingReleases() const;

  // A native module opened on the first `require(name)`.
  void registerBuiltin(const std::string& name, lua_CFunction open);
  // Searched after built-ins and before the default file searchers, in the order added.
  // dofile and loadfile read through the same loaders: the file "a/b.lu" is the module "a.b".
  void addLoader(Loader loader);
  // Where `print` goes: one line per call, arguments joined by tabs. Empty restores the
  // engine's information log.
  void setPrintSink(PrintSink sink);

  // Runs a chunk; its returned values, or the runtime's error (also logged).
  CallResult doString(std::string_view code, std::string_view chunkName = "chunk");

  // Globals; a missing one (or one of another type) reads as empty.
  TableRef globalTable(std::string_view name) const;
  std::optional<std::string> globalText(std::string_view name) const;
  bool globalBool(std::string_view name) const;
  FunctionRef globalFunction(std::string_view name) const;
  template <class T>
  void setGlobal(std::string_view name, T&& value) {
    script::push(L_, std::forward<T>(value));
    setGlobalFromTop(name);
  }
  TableRef newTable();

  // A function reachable from the global table by names separated by ".", indexed as a
  // script would (inherited through metatables too); empty if any step is missing, cannot
  // be indexed or raises.
  FunctionRef lookupPath(std::string_view dotted) const;
  // The same, as a host callable of a fixed shape (empty when not found).
  template <class Sig>
  std::function<Sig> lookupAs(std::string_view dotted) const {
    return Stack<std::function<Sig>>::wrap(lookupPath(dotted));
  }

  // Calls the global named `name` now; a missing global fails with the runtime's error.
  template <class... A>
  CallResult callGlobal(std::string_view name, A&&... args) {
    return globalForCall(name).call(std::forward<A>(args)...);
  }
  CallResult callGlobalValues(std::string_view name, const std::vector<Value>& args);

 private:
  void setGlobalFromTop(std::string_view name);
  // A handle to the global even when it is not a function, so the call reports it.
  FunctionRef globalForCall(std::string_view name);
  static int printThunk(lua_State* L);
  static int searcherThunk(lua_State* L);
  static int pathThunk(lua_State* L);
  static int dofileThunk(lua_State* L);
  static int loadfileThunk(lua_State* L);
  // Loads the file `path` through the loaders (as the module it names) and pushes the chunk;
  // false with `error` set when no loader has it or one refuses it.
  bool loadThroughLoaders(lua_State* L, std::string_view path, const char* mode,
                          std::string& error);

  std::shared_ptr<detail::RuntimeCore> core_;
  lua_State* L_ = nullptr;
  std::unique_ptr<Registry> registry_;
  std::vector<std::unique_ptr<Loader>> loaders_;
  PrintSink print_;
};

}  // namespace script

#include "script/Runtime.h"

#include <string>

#include "engine/Log.h"
#include "script/Registry.h"
#include "script/ScriptErrors.h"

namespace script {

namespace {

Runtime* runtimeOf(lua_State* L) {
  return static_cast<Runtime*>(lua_touserdata(L, lua_upvalueindex(1)));
}

}  // namespace

Runtime::Runtime() : core_(std::make_shared<detail::RuntimeCore>()) {
  // The extra space is filled before any coroutine can exist: lua_newthread copies the main
  // thread's area, which is how RuntimeCore::from works on any thread of this state.
  L_ = luaL_newstate();
  if (!L_) throw std::runtime_error("cannot create the script runtime");
  *static_cast<detail::RuntimeCore**>(lua_getextraspace(L_)) = core_.get();
  core_->state = L_;
  // The libraries are opened first; done later, this would put the stock print, dofile and
  // loadfile back.
  luaL_openlibs(L_);
  registry_ = std::make_unique<Registry>(L_);
  core_->registry = registry_.get();

  lua_pushlightuserdata(L_, this);
  lua_pushcclosure(L_, printThunk, 1);
  lua_setglobal(L_, "print");
  // Code runs only through the host's loaders, which check signatures: files are read
  // through them, and native libraries do not load at all.
  lua_pushlightuserdata(L_, this);
  lua_pushcclosure(L_, dofileThunk, 1);
  lua_setglobal(L_, "dofile");
  lua_pushlightuserdata(L_, this);
  lua_pushcclosure(L_, loadfileThunk, 1);
  lua_setglobal(L_, "loadfile");
  lua_getglobal(L_, "package");
  lua_pushnil(L_);
  lua_setfield(L_, -2, "loadlib");
  lua_pop(L_, 1);
}

// close comes first so that references dropped by finalizers inside lua_close are ignored rather
// than queued. registry_ and loaders_ are members and outlive this body, so closures run by those
// finalizers still find their data.
Runtime::~Runtime() {
  core_->close();
  lua_close(L_);
  core_->state = nullptr;
  core_->registry = nullptr;
}

void Runtime::fullGc() { lua_gc(L_, LUA_GCCOLLECT); }

// The queue is taken in one swap, so the mutex is free while luaL_unref works and other threads
// can go on releasing.
void Runtime::maintenance() {
  for (int ref : core_->takePending()) luaL_unref(L_, LUA_REGISTRYINDEX, ref);
}

std::size_t Runtime::pendingReleases() const { return core_->pendingCount(); }

// Only stores the opener in package.preload; it runs on the first require of the name.
void Runtime::registerBuiltin(const std::string& name, lua_CFunction open) {
  luaL_getsubtable(L_, LUA_REGISTRYINDEX, LUA_PRELOAD_TABLE);
  lua_pushcfunction(L_, open);
  lua_setfield(L_, -2, name.c_str());
  lua_pop(L_, 1);
}

void Runtime::addLoader(Loader loader) {
  loaders_.push_back(std::make_unique<Loader>(std::move(loader)));
  lua_getglobal(L_, "package");
  lua_getfield(L_, -1, "searchers");
  // After the built-ins (preload) and the loaders added before, ahead of the file searchers.
  const auto position = static_cast<lua_Integer>(1 + loaders_.size());
  const auto n = static_cast<lua_Integer>(lua_rawlen(L_, -1));
  // Shifts from the end so no entry is overwritten before it has moved. With four stock searchers,
  // the first loader has position 2: entries 4, 3, 2 move to 5, 4, 3. The second loader gets
  // position 3, behind the first.
  for (lua_Integer i = n; i >= position; --i) {
    lua_rawgeti(L_, -1, i);
    lua_rawseti(L_, -2, i + 1);
  }
  lua_pushlightuserdata(L_, loaders_.back().get());
  lua_pushcclosure(L_, searcherThunk, 1);
  lua_rawseti(L_, -2, position);
  lua_pop(L_, 2);
}

// Follows the searcher protocol of require: one string explains why nothing was found and the
// search goes on, while a function plus the file name ends it. C++ exceptions are turned into Lua
// errors, as they must not cross the interpreter.
int Runtime::searcherThunk(lua_State* L) {
  auto* loader = static_cast<Loader*>(lua_touserdata(L, lua_upvalueindex(1)));
  std::string name = luaL_checkstring(L, 1);
  std::optional<std::string> bytes;
  std::string failure;
  bool failed = false;
  try {
    bytes = (*loader)(name);
  } catch (const std::exception& e) {
    failure = e.what();
    failed = true;
  }
  if (failed) {
    lua_pushlstring(L, failure.data(), failure.size());
    return lua_error(L);
  }
  if (!bytes) {
    // The loader may have rewritten the name into the last path it tried.
    if (name != lua_tostring(L, 1)) {
      lua_pushfstring(L, "no file '%s'", name.c_str());
    } else {
      lua_pushfstring(L, "no module '%s' from the host loader", lua_tostring(L, 1));
    }
    return 1;
  }
  // "@path" so that messages and tracebacks name the file as it is.
  const std::string chunkName = "@" + name;
  if (luaL_loadbufferx(L, bytes->data(), bytes->size(), chunkName.c_str(), "bt") != LUA_OK) {
    return luaL_error(L, "error loading module '%s' from '%s':\n\t%s", lua_tostring(L, 1),
                      name.c_str(), lua_tostring(L, -1));
  }
  lua_pushlstring(L, name.data(), name.size());
  return 2;
}

namespace {

// The module a file path names: "a/b.lu" is "a.b". Empty for a path that cannot name one
// (absolute, "..", backslashes, empty or dotted steps).
std::string moduleOfPath(std::string_view path) {
  constexpr std::string_view kExt = ".lu";
  if (path.size() > kExt.size() && path.substr(path.size() - kExt.size()) == kExt)
    path.remove_suffix(kExt.size());
  std::string out;
  std::size_t start = 0;
  // The bound includes path.size() so that the part after a final slash is examined: "a/" reaches
  // start 2 at size 2, finds an empty step and is refused.
  while (start <= path.size()) {
    std::size_t slash = path.find('/', start);
    if (slash == std::string_view::npos) slash = path.size();
    const std::string_view step = path.substr(start, slash - start);
    if (step.empty() || step.find_first_of(".\\") != std::string_view::npos) return {};
    if (!out.empty()) out += '.';
    out += step;
    start = slash + 1;
  }
  return out;
}

}  // namespace

// On success the compiled chunk is on top of the stack; on failure the stack is as before and
// error is set. Only an empty result moves on to the next loader: an exception or a chunk that
// does not compile ends the search.
bool Runtime::loadThroughLoaders(lua_State* L, std::string_view path, const char* mode,
                                 std::string& error) {
  const std::string module = moduleOfPath(path);
  if (module.empty()) {
    error = "cannot open " + std::string(path);
    return false;
  }
  for (const auto& loader : loaders_) {
    // Each loader starts from the original name, since it may rewrite its argument.
    std::string name = module;
    std::optional<std::string> bytes;
    try {
      bytes = (*loader)(name);
    } catch (const std::exception& e) {
      error = e.what();
      return false;
    }
    if (!bytes) continue;
    const std::string chunkName = "@" + name;
    if (luaL_loadbufferx(L, bytes->data(), bytes->size(), chunkName.c_str(), mode) != LUA_OK) {
      error = lua_tostring(L, -1);
      lua_pop(L, 1);
      return false;
    }
    return true;
  }
  error = "cannot open " + std::string(path);
  return false;
}

int Runtime::dofileThunk(lua_State* L) {
  Runtime* self = runtimeOf(L);
  std::size_t n = 0;
  const char* path = luaL_checklstring(L, 1, &n);
  // With only the path left below the chunk, the results are everything above slot 1: three
  // results give a top of 4 and a return of 3.
  lua_settop(L, 1);
  std::string error;
  if (!self->loadThroughLoaders(L, std::string_view(path, n), "bt", error)) {
    lua_pushlstring(L, error.data(), error.size());
    return lua_error(L);
  }
  lua_call(L, 0, LUA_MULTRET);
  return lua_gettop(L) - 1;
}

int Runtime::loadfileThunk(lua_State* L) {
  Runtime* self = runtimeOf(L);
  std::size_t n = 0;
  const char* path = luaL_checklstring(L, 1, &n);
  const char* mode = luaL_optstring(L, 2, "bt");
  // Tested before loading because the chunk is pushed on top: after loadfile(path, mode) it would
  // land in slot 3 and pass for an environment. An explicit nil counts as given.
  const bool hasEnv = !lua_isnone(L, 3);
  std::string error;
  if (!self->loadThroughLoaders(L, std::string_view(path, n), mode, error)) {
    luaL_pushfail(L);
    lua_pushlstring(L, error.data(), error.size());
    return 2;
  }
  if (hasEnv) {
    lua_pushvalue(L, 3);
    // Upvalue 1 of a loaded chunk is _ENV. lua_setupvalue pops the value only when that upvalue
    // exists, hence the pop on failure.
    if (!lua_setupvalue(L, -2, 1)) lua_pop(L, 1);
  }
  return 1;
}

void Runtime::setPrintSink(PrintSink sink) { print_ = std::move(sink); }

int Runtime::printThunk(lua_State* L) {
  Runtime* self = runtimeOf(L);
  const int n = lua_gettop(L);
  luaL_Buffer b;
  luaL_buffinit(L, &b);
  for (int i = 1; i <= n; ++i) {
    if (i > 1) luaL_addchar(&b, '\t');
    luaL_tolstring(L, i, nullptr);
    luaL_addvalue(&b);
  }
  luaL_pushresult(&b);
  std::size_t len = 0;
  const char* s = lua_tolstring(L, -1, &len);
  std::string message;
  bool failed = false;
  try {
    if (self->print_)
      self->print_(std::string_view(s, len));
    else
      engine::Log::game(std::string_view(s, len));
  } catch (const std::exception& e) {
    message = e.what();
    failed = true;
  }
  if (failed) {
    lua_pushlstring(L, message.data(), message.size());
    return lua_error(L);
  }
  return 0;
}

CallResult Runtime::doString(std::string_view code, std::string_view chunkName) {
  CallResult out;
  const std::string name(chunkName);
  lua_pushcfunction(L_, detail::messageHandler);
  const int base = lua_gettop(L_);
  if (luaL_loadbufferx(L_, code.data(), code.size(), name.c_str(), "bt") != LUA_OK) {
    out.error = lua_tostring(L_, -1);
    out.traceback = out.error;
    ScriptErrors::report(out.error);
    lua_settop(L_, base - 1);
    return out;
  }
  detail::finishCall(L_, base, 0, true, out);
  return out;
}

TableRef Runtime::globalTable(std::string_view name) const {
  lua_pushglobaltable(L_);
  lua_pushlstring(L_, name.data(), name.size());
  lua_rawget(L_, -2);
  TableRef out;
  if (lua_istable(L_, -1)) out = TableRef(detail::Ref::make(L_, -1));
  lua_pop(L_, 2);
  return out;
}

std::optional<std::string> Runtime::globalText(std::string_view name) const {
  const std::string key(name);
  lua_pushglobaltable(L_);
  lua_pushlstring(L_, key.data(), key.size());
  lua_rawget(L_, -2);
  std::optional<std::string> out;
  const int t = lua_type(L_, -1);
  if (t == LUA_TSTRING || t == LUA_TNUMBER) {
    std::size_t n = 0;
    // Converts a number in its stack slot, so a global 42 yields "42" but stays a number itself.
    // The bytes are copied before the pop, while Lua still holds the string.
    const char* s = lua_tolstring(L_, -1, &n);
    out.emplace(s, n);
  }
  lua_pop(L_, 2);
  return out;
}

bool Runtime::globalBool(std::string_view name) const {
  const std::string key(name);
  lua_pushglobaltable(L_);
  lua_pushlstring(L_, key.data(), key.size());
  lua_rawget(L_, -2);
  // Lua truthiness: nil and false give false, while 0 gives true.
  const bool out = lua_toboolean(L_, -1) != 0;
  lua_pop(L_, 2);
  return out;
}

FunctionRef Runtime::globalFunction(std::string_view name) const {
  lua_pushglobaltable(L_);
  lua_pushlstring(L_, name.data(), name.size());
  lua_rawget(L_, -2);
  FunctionRef out;
  if (lua_isfunction(L_, -1)) out = FunctionRef(detail::Ref::make(L_, -1));
  lua_pop(L_, 2);
  return out;
}

// Unlike globalFunction, this does not test the type. A missing global becomes a Ref holding
// LUA_REFNIL, which pushes nil and which release ignores, so the problem surfaces at the call.
FunctionRef Runtime::globalForCall(std::string_view name) {
  lua_pushglobaltable(L_);
  lua_pushlstring(L_, name.data(), name.size());
  lua_rawget(L_, -2);
  FunctionRef out(detail::Ref::make(L_, -1));
  lua_pop(L_, 2);
  return out;
}

CallResult Runtime::callGlobalValues(std::string_view name, const std::vector<Value>& args) {
  return globalForCall(name).callValues(args);
}

// Consumes the value: the final pop removes it along with the globals table.
void Runtime::setGlobalFromTop(std::string_view name) {
  lua_pushglobaltable(L_);
  lua_pushlstring(L_, name.data(), name.size());
  lua_pushvalue(L_, -3);
  lua_rawset(L_, -3);
  lua_pop(L_, 2);
}

TableRef Runtime::newTable() {
  lua_newtable(L_);
  TableRef out(detail::Ref::make(L_, -1));
  lua_pop(L_, 1);
  return out;
}

// Walks the dotted path from the global table with ordinary indexing (metatables included);
// runs protected, since an __index may raise. Leaves the value found, or nil.
int Runtime::pathThunk(lua_State* L) {
  std::size_t n = 0;
  const char* text = lua_tolstring(L, 1, &n);
  const std::string_view dotted(text, n);
  lua_pushglobaltable(L);
  std::size_t start = 0;
  while (true) {
    const std::size_t dot = dotted.find('.', start);
    const std::string_view part =
        dotted.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
    const int t = lua_type(L, -1);
    // Only tables and userdata are indexed further; a string, for instance, ends the walk with nil
    // although its metatable has an __index.
    if (part.empty() || (t != LUA_TTABLE && t != LUA_TUSERDATA)) {
      lua_pushnil(L);
      return 1;
    }
    lua_pushlstring(L, part.data(), part.size());
    lua_gettable(L, -2);
    lua_remove(L, -2);
    if (dot == std::string_view::npos) return 1;
    start = dot + 1;
  }
}

FunctionRef Runtime::lookupPath(std::string_view dotted) const {
  if (dotted.empty()) return {};
  lua_pushcfunction(L_, pathThunk);
  lua_pushlstring(L_, dotted.data(), dotted.size());
  FunctionRef out;
  // lua_pcall leaves one value either way, a result or an error object, so a single pop suffices.
  // Errors are not reported: the caller gets an empty FunctionRef.
  if (lua_pcall(L_, 1, 1, 0) == LUA_OK && lua_isfunction(L_, -1))
    out = FunctionRef(detail::Ref::make(L_, -1));
  lua_pop(L_, 1);
  return out;
}

}  // namespace script

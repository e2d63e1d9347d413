#include "app/SignCommand.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <lua.hpp>
#include <sstream>

#include "app/CommandLine.h"
#include "host/ScriptSigner.h"

namespace fs = std::filesystem;

const char* const kSignHelp =
    "usage: luahost sign --key KEY.pem [--compile] SRC_DIR OUT_DIR\n"
    "  Signs every .lua file below SRC_DIR into OUT_DIR with the same relative path\n"
    "  and the extension .lu (a/b.lua becomes a/b.lu): 128 bytes of signature, then the\n"
    "  chunk. With --compile the chunk is stored precompiled instead of as source.\n"
    "  Other files are not copied. Files are processed in name order.\n";

namespace {

// lua_dump hands the chunk over in pieces, so each is appended to the string behind ud. Returning
// 0 lets the dump continue.
int writer(lua_State*, const void* p, size_t sz, void* ud) {
  static_cast<std::string*>(ud)->append(static_cast<const char*>(p), sz);
  return 0;
}

// Compiles `source` to a binary chunk; false with `error` on a syntax error.
bool compile(const std::string& source, const std::string& chunkName, std::string* out,
             std::string* error) {
  lua_State* L = luaL_newstate();
  if (!L) {
    *error = "out of memory";
    return false;
  }
  // The leading @ marks the chunk name as a file name, so a syntax error in a/b.lua is reported as
  // a/b.lua:3: and the message.
  bool ok = luaL_loadbuffer(L, source.data(), source.size(), ("@" + chunkName).c_str()) == LUA_OK;
  if (ok) {
    // The last argument, 0, keeps the debug information, so errors in a compiled module can still
    // name their line.
    lua_dump(L, writer, out, 0);
  } else {
    *error = lua_tostring(L, -1);
  }
  // The error text belongs to the Lua state, so it has to be copied out before this call frees it.
  lua_close(L);
  return ok;
}

}  // namespace

int runSign(const std::vector<std::string>& args) {
  CommandLine cl({"key"}, {"compile", "help"});
  std::string error;
  if (!cl.parse(args, &error) || cl.has("help") || !cl.value("key") ||
      cl.positionals().size() != 2) {
    if (!error.empty()) std::cerr << "luahost sign: " << error << "\n";
    // Asked-for help is the output; help after a mistake goes with the error.
    (cl.has("help") && error.empty() ? std::cout : std::cerr) << kSignHelp;
    return cl.has("help") ? 0 : 2;
  }
  auto signer = ScriptSigner::fromPemFile(*cl.value("key"), &error);
  if (!signer) {
    std::cerr << "luahost sign: " << error << "\n";
    return 1;
  }
  fs::path src = cl.positionals()[0];
  fs::path out = cl.positionals()[1];
  std::error_code ec;
  if (!fs::is_directory(src, ec)) {
    std::cerr << "luahost sign: " << src.string() << " is not a directory\n";
    return 1;
  }
  std::vector<fs::path> files;
  for (auto it = fs::recursive_directory_iterator(src, ec); !ec && it != fs::end(it);
       it.increment(ec)) {
    if (it->is_regular_file() && it->path().extension() == ".lua") files.push_back(it->path());
  }
  if (ec) {
    std::cerr << "luahost sign: " << ec.message() << "\n";
    return 1;
  }
  std::sort(files.begin(), files.end());
  bool compileChunks = cl.has("compile");
  int failures = 0;
  for (const auto& file : files) {
    fs::path rel = fs::relative(file, src);
    fs::path target = out / rel;
    target.replace_extension(".lu");
    std::ifstream in(file, std::ios::binary);
    std::ostringstream body;
    body << in.rdbuf();
    std::string chunk = body.str();
    if (compileChunks) {
      std::string binary;
      if (!compile(chunk, rel.generic_string(), &binary, &error)) {
        std::cerr << "luahost sign: " << error << "\n";
        ++failures;
        continue;
      }
      chunk = std::move(binary);
    }
    std::string module = signer->signModule(chunk);
    fs::create_directories(target.parent_path(), ec);
    std::ofstream o(target, std::ios::binary | std::ios::trunc);
    o.write(module.data(), std::streamsize(module.size()));
    o.close();
    if (!o || module.size() < 128) {
      std::cerr << "luahost sign: cannot write " << target.string() << "\n";
      ++failures;
      continue;
    }
    std::cout << rel.generic_string() << " -> " << fs::relative(target, out).generic_string()
              << "\n";
  }
  return failures ? 1 : 0;
}

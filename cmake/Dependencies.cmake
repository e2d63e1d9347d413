# Every third-party library the host links, found once here. The packages that
# provide them are listed in scripts/install-deps.sh.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(ZLIB REQUIRED)
find_package(CURL REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(glm REQUIRED)

# Lua built as C++: script errors unwind as exceptions, so host destructors run.
pkg_check_modules(LUA REQUIRED IMPORTED_TARGET lua5.4-c++)
add_library(lh::lua ALIAS PkgConfig::LUA)

pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
# FriBiDi: bidirectional ordering and Arabic joining forms for the text shaper.
pkg_check_modules(FRIBIDI REQUIRED IMPORTED_TARGET fribidi)

# Snapshots: cairo fills the meshes and reads PNG sprites, Pango (with HarfBuzz and fontconfig)
# lays out and shapes the texts, libjpeg decodes JPEG sprites; the pictures are written by our
# own PNG encoder (zlib).
pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET GLOBAL cairo)
pkg_check_modules(PANGOCAIRO REQUIRED IMPORTED_TARGET GLOBAL pangocairo)
pkg_check_modules(JPEG REQUIRED IMPORTED_TARGET GLOBAL libjpeg)

# The engine's 3D collision queries, 2D rays and triggers, and audio files.
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
find_package(box2d REQUIRED)
pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET sndfile)

# The sockets' "pb" module (and protoc for its test fixtures).
find_package(Protobuf REQUIRED)
# The update server of `luahost serve`.
pkg_check_modules(LH_HTTPLIB REQUIRED IMPORTED_TARGET GLOBAL cpp-httplib)

pkg_check_modules(GMP REQUIRED IMPORTED_TARGET gmp gmpxx)
add_library(lh::gmp ALIAS PkgConfig::GMP)

if(LH_BUILD_TESTS)
  find_package(GTest REQUIRED)
endif()
if(LH_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()

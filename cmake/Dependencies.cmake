# Imported targets for the system libraries, all found through pkg-config. Debian 12 names.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

function(corvath_pkg target)
  pkg_check_modules(${target} REQUIRED IMPORTED_TARGET ${ARGN})
  add_library(${target} INTERFACE)
  target_link_libraries(${target} INTERFACE PkgConfig::${target})
endfunction()

corvath_pkg(dep_glm glm)
target_compile_definitions(dep_glm INTERFACE GLM_FORCE_XYZW_ONLY GLM_ENABLE_EXPERIMENTAL)
corvath_pkg(dep_fmt fmt)
corvath_pkg(dep_zip libzip)
corvath_pkg(dep_lzma liblzma)
corvath_pkg(dep_curl libcurl)
corvath_pkg(dep_websockets libwebsockets)
corvath_pkg(dep_ssl openssl)
corvath_pkg(dep_freetype freetype2)
corvath_pkg(dep_bullet bullet)
corvath_pkg(dep_sdl sdl2)
corvath_pkg(dep_epoxy epoxy)
corvath_pkg(dep_egl egl)
corvath_pkg(dep_openal openal)
corvath_pkg(dep_sndfile sndfile)
corvath_pkg(dep_pcre libpcre2-8)
corvath_pkg(dep_json nlohmann_json)

add_library(dep_gl INTERFACE)
target_link_libraries(dep_gl INTERFACE dep_sdl dep_epoxy dep_egl)
add_library(dep_audio INTERFACE)
target_link_libraries(dep_audio INTERFACE dep_openal dep_sndfile)

# LuaJIT first, then the Lua C modules by bare name: their own pkg-config files pull in plain
# Lua 5.1, whose symbols would silently replace LuaJIT's.
pkg_check_modules(dep_luajit REQUIRED IMPORTED_TARGET luajit)
add_library(dep_lua INTERFACE)
target_link_libraries(dep_lua INTERFACE PkgConfig::dep_luajit lua5.1-cjson lua5.1-mime)

find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
find_path(CLI11_INCLUDE CLI/CLI.hpp REQUIRED)
add_library(dep_cli11 INTERFACE)
target_include_directories(dep_cli11 SYSTEM INTERFACE ${CLI11_INCLUDE})

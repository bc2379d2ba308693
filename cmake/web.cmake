# The browser build (emcc, the preset `web`, driven by `./dev web`): the same layers as the desktop
# game, from the same folders, with the browser host (src/web/) and its entry point
# (app/web_main.cpp) in place of the window's. SDL2, Dear ImGui and Box2D come compiled for the
# browser from Debian's source packages (tools/web/build_deps.sh), in HOMERIG_WEB_DEPS.
set(HOMERIG_WEB_DEPS "" CACHE PATH "SDL2, imgui and box2d built for the browser (lib/, include/)")
set(HOMERIG_WEB_HEADERS "" CACHE PATH
  "A folder of header-only libraries alone (nlohmann/, stb/): /usr/include itself would shadow emscripten's C headers")
set(HOMERIG_WEB_FONT "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf" CACHE FILEPATH
  "The font shipped with the site (Latin, Cyrillic, Đ and ₿)")
foreach(v HOMERIG_WEB_DEPS HOMERIG_WEB_HEADERS HOMERIG_WEB_FONT)
  if(NOT EXISTS "${${v}}")
    message(FATAL_ERROR "${v} is not set to what the browser build needs (./dev web sets it)")
  endif()
endforeach()

include(cmake/compiler.cmake)
# The browser build's libc++ lacks <coroutine> and the floating-point charconv; src/web/compat
# gives both (and nothing else) to every file.
add_compile_options(-Wno-deprecated-experimental-coroutine
  -isystem ${CMAKE_SOURCE_DIR}/src/web/compat
  -include ${CMAKE_SOURCE_DIR}/src/web/compat/charconv_floats.h)
# emcc 3.1.6 has C++ exceptions only through JavaScript: every call in a file built with them
# that may unwind goes out to JavaScript and back, which makes the whole game twice as slow. So
# only the files that catch an exception (the JSON readers: a file a player cannot change) are
# built with them; anywhere else a throw stops the game, as an uncaught one would.
add_link_options(-fexceptions)

set(S ${CMAKE_SOURCE_DIR}/src)
function(web_sources out)
  set(all)
  foreach(dir ${ARGN})
    file(GLOB found CONFIGURE_DEPENDS ${S}/${dir}/*.cpp)
    list(APPEND all ${found})
  endforeach()
  set(${out} ${all} PARENT_SCOPE)
endfunction()

# The fontconfig lookup and the SQLite profile folder are left out; src/web/ stands in for each.
web_sources(game_sources wire platform platform/os platform/headless platform/sim_ads
  platform/box2d engine common economy finance net social company minigames ads ui window host web)
list(FILTER game_sources EXCLUDE REGEX "/(font_lookup|game_session_start)\\.cpp$")
foreach(source ${game_sources})
  file(READ ${source} text)
  string(FIND "${text}" "catch (" at)
  if(at GREATER -1)
    set_property(SOURCE ${source} APPEND PROPERTY COMPILE_OPTIONS -fexceptions)
  endif()
endforeach()

add_library(web_deps INTERFACE)
target_include_directories(web_deps SYSTEM INTERFACE ${HOMERIG_WEB_DEPS}/include/SDL2
  ${HOMERIG_WEB_DEPS}/include/imgui ${HOMERIG_WEB_DEPS}/include ${HOMERIG_WEB_HEADERS}
  ${HOMERIG_WEB_HEADERS}/stb)
target_link_libraries(web_deps INTERFACE ${HOMERIG_WEB_DEPS}/lib/libimgui.a
  ${HOMERIG_WEB_DEPS}/lib/libSDL2.a ${HOMERIG_WEB_DEPS}/lib/libbox2d.a)

add_executable(homerig_web ${game_sources} ${CMAKE_SOURCE_DIR}/app/web_main.cpp
  ${CMAKE_SOURCE_DIR}/app/ad_overlay.cpp)
target_include_directories(homerig_web PRIVATE ${S} ${CMAKE_SOURCE_DIR})
target_link_libraries(homerig_web PRIVATE web_deps homerig_warnings)
target_compile_definitions(homerig_web PRIVATE HOMERIG_VERSION="${PROJECT_VERSION}"
  HOMERIG_ASSETS_DIR="/assets" HOMERIG_INSTALLED_ASSETS="../assets")
set_target_properties(homerig_web PROPERTIES OUTPUT_NAME game SUFFIX .js)

# The assets the game reads, packed into game.data beside game.js and mounted at /assets.
set(web_assets)
foreach(pair screens@/assets/screens images@/assets/images sounds@/assets/sounds
    translations@/assets/translations)
  list(APPEND web_assets "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets/${pair}")
endforeach()
list(APPEND web_assets "SHELL:--preload-file ${HOMERIG_WEB_FONT}@/assets/fonts/homerig.ttf")
target_link_options(homerig_web PRIVATE ${web_assets}
  -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=33554432 -sTOTAL_STACK=1048576
  -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=2 -sDISABLE_EXCEPTION_CATCHING=0
  -sEXPORTED_RUNTIME_METHODS=[UTF8ToString,stringToUTF8,lengthBytesUTF8,addRunDependency,removeRunDependency]
  -sEXPORTED_FUNCTIONS=[_main,_malloc,_free]
  --js-library ${S}/web/homerig_web.js)
set_property(TARGET homerig_web APPEND PROPERTY LINK_DEPENDS ${S}/web/homerig_web.js)

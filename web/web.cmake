# The browser build (scripts/web): the libraries built for it by scripts/web, under the names the
# desktop build finds them by, then the families and the browser program (src/host/web/), and
# the page around it (this folder).
if(NOT JIEDAI_WEB_DEPS OR NOT EXISTS ${JIEDAI_WEB_DEPS}/lib/libSDL2.a)
  message(FATAL_ERROR "JIEDAI_WEB_DEPS must name the libraries scripts/web builds")
endif()
if(NOT JIEDAI_WEB_OUT)
  set(JIEDAI_WEB_OUT ${CMAKE_BINARY_DIR}/page)
endif()
set(deps ${JIEDAI_WEB_DEPS})
set(JIEDAI_RESOURCES ${CMAKE_SOURCE_DIR}/resources)
# The game reports its failures as C++ exceptions, caught inside the frame: they must unwind.
string(APPEND CMAKE_CXX_FLAGS " -fexceptions")

function(web_library name)
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(files "")
  foreach(archive ${ARGN})
    list(APPEND files ${deps}/lib/${archive})
  endforeach()
  set_target_properties(${name} PROPERTIES INTERFACE_LINK_LIBRARIES "${files}"
    INTERFACE_INCLUDE_DIRECTORIES "${deps}/include")
endfunction()

web_library(nlohmann_json::nlohmann_json)
web_library(CLI11::CLI11)
web_library(SQLite::SQLite3 libsqlite3.a)
web_library(muparser::muparser libmuparser.a)
web_library(SDL2::SDL2 libSDL2.a)
set_property(TARGET SDL2::SDL2 APPEND PROPERTY INTERFACE_INCLUDE_DIRECTORIES ${deps}/include/SDL2)
web_library(SDL2_ttf::SDL2_ttf libSDL2_ttf.a libfreetype.a libz.a)
web_library(PNG::PNG libpng16.a libz.a)
web_library(SDL2_mixer::SDL2_mixer libSDL2_mixer.a libvorbisfile.a libvorbis.a libogg.a)
set(CSV_LIBRARY ${deps}/lib/libcsv.a)
set(CSV_INCLUDE_DIR ${deps}/include)

add_subdirectory(src)

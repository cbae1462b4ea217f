# The WebAssembly build (configured by scripts/web through emcmake).
#
# The libraries come from TENFOLD_WEB_DEPS, a prefix built from Debian's source packages by
# tools/web/build-deps.sh; they are declared here under the same target names the native
# build gets from find_package, so src/ links the same way in both builds. libcurl and
# fontconfig have no place in a browser: sources under a `native/` folder are left out of this
# build and those under `web/` take their place (see tenfold_library).

set(TENFOLD_WEB_DEPS "" CACHE PATH "Prefix of the libraries built for WebAssembly")
if(NOT TENFOLD_WEB_DEPS OR NOT EXISTS "${TENFOLD_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "TENFOLD_WEB_DEPS must name the prefix built by tools/web/build-deps.sh (scripts/web does this)")
endif()

set(TENFOLD_TESTS OFF CACHE BOOL "" FORCE)
set(TENFOLD_BENCH OFF CACHE BOOL "" FORCE)
set(TENFOLD_FUZZ OFF CACHE BOOL "" FORCE)

# Threads: the remote-configuration fetch runs on a worker, as on desktop.
set(TENFOLD_WEB_FLAGS -pthread -fexceptions)
add_compile_options(${TENFOLD_WEB_FLAGS})
add_link_options(${TENFOLD_WEB_FLAGS})

function(tenfold_web_import target library)
  add_library(${target} STATIC IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES
    IMPORTED_LOCATION "${TENFOLD_WEB_DEPS}/lib/${library}"
    INTERFACE_INCLUDE_DIRECTORIES "${TENFOLD_WEB_DEPS}/include;${ARGN}")
endfunction()

set(_inc "${TENFOLD_WEB_DEPS}/include")
tenfold_web_import(SDL2::SDL2 libSDL2.a "${_inc}/SDL2")
tenfold_web_import(tenfold_web_freetype libfreetype.a "${_inc}/freetype2")
tenfold_web_import(tenfold_web_harfbuzz libharfbuzz.a "${_inc}/harfbuzz")
tenfold_web_import(SDL2_image::SDL2_image libSDL2_image.a "${_inc}/SDL2")
tenfold_web_import(SDL2_ttf::SDL2_ttf libSDL2_ttf.a "${_inc}/SDL2")
tenfold_web_import(SDL2_mixer::SDL2_mixer libSDL2_mixer.a "${_inc}/SDL2")
tenfold_web_import(SQLite::SQLite3 libsqlite3.a)
tenfold_web_import(OpenSSL::Crypto libcrypto.a)
set_property(TARGET SDL2_image::SDL2_image SDL2_ttf::SDL2_ttf SDL2_mixer::SDL2_mixer
  APPEND PROPERTY INTERFACE_LINK_LIBRARIES SDL2::SDL2)
set_property(TARGET SDL2_ttf::SDL2_ttf APPEND PROPERTY INTERFACE_LINK_LIBRARIES
  tenfold_web_harfbuzz tenfold_web_freetype)
set_property(TARGET tenfold_web_harfbuzz APPEND PROPERTY INTERFACE_LINK_LIBRARIES tenfold_web_freetype)

# nlohmann/json is header-only: the host's copy, without the rest of /usr/include.
find_path(TENFOLD_NLOHMANN_DIR nlohmann/json.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)
file(COPY "${TENFOLD_NLOHMANN_DIR}/nlohmann" DESTINATION "${CMAKE_BINARY_DIR}/web-include")
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${CMAKE_BINARY_DIR}/web-include")

find_package(Threads REQUIRED)

# The browser's fetch and file system replace libcurl and the data directory on disk.
add_library(CURL::libcurl INTERFACE IMPORTED GLOBAL)
set_target_properties(CURL::libcurl PROPERTIES INTERFACE_LINK_LIBRARIES "-sFETCH=1")
add_library(Fontconfig::Fontconfig INTERFACE IMPORTED GLOBAL)

find_program(TENFOLD_PYTHON python3 REQUIRED)

# tenfold_web_page(TARGET): links TARGET as the page: tenfold.html, .js, .wasm, .data (the
# assets, the build settings and the bundled fonts, cut to the characters of the string tables).
function(tenfold_web_page target)
  set(fonts_dir "${CMAKE_BINARY_DIR}/web-fonts")
  file(GLOB string_tables CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/assets/Data/string_*.json")
  set(font_list "${fonts_dir}/fonts.txt")
  add_custom_command(
    OUTPUT "${font_list}"
    COMMAND "${TENFOLD_PYTHON}" "${PROJECT_SOURCE_DIR}/tools/web/subset-fonts.py"
            --out "${fonts_dir}" ${string_tables}
    DEPENDS "${PROJECT_SOURCE_DIR}/tools/web/subset-fonts.py" ${string_tables}
    COMMENT "Cutting the bundled fonts down to the characters of the string tables"
    VERBATIM)
  add_custom_target(tenfold_web_fonts DEPENDS "${font_list}")
  add_dependencies(${target} tenfold_web_fonts)

  file(GLOB_RECURSE asset_files CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/assets/*")
  set(shell "${PROJECT_SOURCE_DIR}/tools/web/shell.html")
  set(pre_js "${PROJECT_SOURCE_DIR}/tools/web/pre.js")
  set(library_funcs "${PROJECT_SOURCE_DIR}/tools/web/library-funcs.json")
  set(pixel_ratio_js "${PROJECT_SOURCE_DIR}/tools/web/library-pixel-ratio.js")
  set_target_properties(${target} PROPERTIES SUFFIX ".html"
    LINK_DEPENDS "${shell};${pre_js};${library_funcs};${pixel_ratio_js};${font_list};${asset_files};${TENFOLD_BUILD_SETTINGS_FILE}")
  target_link_options(${target} PRIVATE
    "SHELL:--shell-file ${shell}"
    "SHELL:--pre-js ${pre_js}"
    "SHELL:--js-library ${pixel_ratio_js}"
    # The page's file system: the game looks for assets/ and config/build_settings.json
    # from the working folder (/) when there is no installed share folder, as in a source tree.
    "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets@/assets"
    "SHELL:--preload-file ${TENFOLD_BUILD_SETTINGS_FILE}@/config/build_settings.json"
    "SHELL:--preload-file ${fonts_dir}@/fonts"
    -lidbfs.js
    -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=64MB
    -sPTHREAD_POOL_SIZE=2
    -sMINIFY_HTML=0
    -sEXIT_RUNTIME=0
    -sENVIRONMENT=web,worker
    # SDL's audio resumes on the first touch through autoResumeAudioContext; its names start
    # with $, which the build tools would mangle on a command line, so they come from a file.
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${PROJECT_SOURCE_DIR}/tools/web/library-funcs.json"
    "-sEXPORTED_RUNTIME_METHODS=['FS','IDBFS','ccall']")
endfunction()

# Shared build settings for every target of ours: warnings as errors, sanitizers.

add_library(tenfold_options INTERFACE)
# Warnings are errors with the desktop build's compiler; the web build's (emscripten's clang)
# has other opinions, which stay warnings there.
target_compile_options(tenfold_options INTERFACE
  -Wall -Wextra -Wpedantic $<$<NOT:$<BOOL:${TENFOLD_WEB}>>:-Werror>
  -Wno-error=deprecated-declarations
  # g++ 12 raises false alarms of these at -O2 and above inside the standard library.
  $<$<CXX_COMPILER_ID:GNU>:-Wno-error=maybe-uninitialized -Wno-restrict
    -Wno-stringop-overflow -Wno-array-bounds>)
target_include_directories(tenfold_options INTERFACE "${PROJECT_SOURCE_DIR}/src")

# Hardening, as distributions build: fortified string and memory calls (optimised builds
# only: the checks need the optimiser), stack protector, position-independent executable,
# read-only relocations bound at start-up. (Not in the web build: WebAssembly has no such
# loader, and its memory is checked by the browser.)
if(NOT TENFOLD_SANITIZE AND NOT TENFOLD_FUZZ AND NOT TENFOLD_WEB)
  target_compile_options(tenfold_options INTERFACE
    $<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2>
    -fstack-protector-strong -Wformat -Werror=format-security -fPIE)
  target_link_options(tenfold_options INTERFACE -pie -Wl,-z,relro -Wl,-z,now)
endif()

if(TENFOLD_SANITIZE AND TENFOLD_TSAN)
  message(FATAL_ERROR "TENFOLD_SANITIZE and TENFOLD_TSAN cannot be combined")
endif()
# The checked builds keep their debugging information compressed (-gz): most of their two
# dozen programs carry much of the game, and uncompressed they fill gigabytes of disk. The
# sanitizers' reports still name file and line.
if(TENFOLD_SANITIZE)
  target_compile_options(tenfold_options INTERFACE
    -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined -gz)
  target_link_options(tenfold_options INTERFACE -fsanitize=address,undefined -gz)
endif()
if(TENFOLD_TSAN)
  target_compile_options(tenfold_options INTERFACE -fsanitize=thread -fno-omit-frame-pointer -gz)
  target_link_options(tenfold_options INTERFACE -fsanitize=thread -gz)
endif()

# What only one of the two builds has lives in a native/ or web/ folder of its subsystem; this
# matches the folders the current build leaves out.
if(TENFOLD_WEB)
  set(TENFOLD_OTHER_BUILD_DIR "/native/")
else()
  set(TENFOLD_OTHER_BUILD_DIR "/web/")
endif()

# tenfold_library(NAME DIR [LIBS ...]): a static library of every .cpp under src/DIR
# (recursively; a native/ folder only in the desktop build, a web/ folder only in the web one). New files are picked up at the next configure of the build.
function(tenfold_library name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/src/${dir}/*.cpp")
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/src/${dir}/*.h")
  list(FILTER sources EXCLUDE REGEX "${TENFOLD_OTHER_BUILD_DIR}")
  list(FILTER headers EXCLUDE REGEX "${TENFOLD_OTHER_BUILD_DIR}")
  if(NOT sources)
    # A folder with no code yet still gives a library, so that everything links.
    set(placeholder "${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp")
    file(WRITE "${placeholder}" "// ${dir} has no sources yet\n")
    set(sources "${placeholder}")
  endif()
  add_library(${name} STATIC ${sources} ${headers})
  target_link_libraries(${name} PUBLIC tenfold_options ${ARGN})
endfunction()

# tenfold_test(NAME DIR [LIBS ...]): one GoogleTest program of the .cpp files in tests/DIR (its
# sub-folders are programs of their own), linking LIBS: the library of the layer it tests.
function(tenfold_test name dir)
  file(GLOB sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/tests/${dir}/*.cpp")
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE tenfold_testing GTest::gtest GTest::gmock GTest::gtest_main ${ARGN})
  target_compile_definitions(${name} PRIVATE
    TENFOLD_TEST_ASSETS="${TENFOLD_SOURCE_ASSETS}"
    TENFOLD_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    TENFOLD_BINARY="$<TARGET_FILE:tenfold>")
  # Tests may run the executable (TENFOLD_BINARY): build it with them. What it caches (the
  # rasterised art) goes to the build tree, not to the caches of whoever runs the tests.
  add_dependencies(${name} tenfold)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
    PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;XDG_CACHE_HOME=${PROJECT_BINARY_DIR}/test-cache")
endfunction()

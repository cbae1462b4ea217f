# Fails when a source file includes a header of a layer above its own, or of a layer its
# library does not link, when a library links a layer above its own, and when a test program
# links or includes above the layer it tests
# (cmake -DSRC=<src> [-DLINKS=<links>] [-DTESTS=<tests> -DTEST_FOLDERS=<...> -DTEST_LINKS=<...>] -P).
#
# The layers, from the bottom: engine (and its backends in platform), core (shared game types
# and helpers), data < content < services (the player's data, text and sound, the outside
# services), board, pieces, features, game (the session), ui (screens), app (the application
# root), cli. A folder may include its own headers and those of every layer below it; the
# engine and its backends include no game code.
#
# LAYER_EXCEPTIONS would list includes that still run upward ("file|included header"). It is
# empty and stays so: an include that runs up is mended with an interface the lower layer
# declares, an event it raises or something handed in. An exception that no longer occurs is
# reported too, so the list cannot go stale.
#
# LINKS gives what each game library links, as "folder=lib,lib,...|folder=..." (tests/
# CMakeLists.txt passes the libraries' LINK_LIBRARIES): a folder that includes another layer's
# header must link that layer's library (tenfold_<folder>), so that every library links what
# it uses and nothing links by luck; and no library links a layer above its own.
#
# The tests: TEST_FOLDERS gives the layer each folder of tests/ tests ("folder=layer ...", a
# sub-folder in its parent's unless listed; the backends' layers headless and sdl are the
# engine's), TEST_LINKS each test program as "folder>layer>lib,lib,...|..." (its LINK_LIBRARIES).
# A program may link only libraries of its layer and below (tenfold_testing is the engine's),
# and a file under tests/ may include only headers, of src/ or of other test folders, of its
# folder's layer and below: a test that needs a higher layer belongs to that layer's program.

set(LAYER_ORDER engine core data content services board pieces features game ui app cli)

set(LAYER_EXCEPTIONS
)

if(NOT SRC)
  message(FATAL_ERROR "CheckLayers: pass -DSRC=<the src folder>")
endif()

# LINKS_<folder>: the libraries that folder's library links.
set(linked_folders "")
if(LINKS)
  string(REPLACE "|" ";" link_entries "${LINKS}")
  foreach(entry IN LISTS link_entries)
    string(REGEX MATCH "^[^=]+" linked_folder "${entry}")
    string(REGEX REPLACE "^[^=]+=" "" libs "${entry}")
    string(REPLACE "," ";" libs "${libs}")
    set(LINKS_${linked_folder} ${libs})
    list(APPEND linked_folders ${linked_folder})
  endforeach()
endif()

function(layer_rank folder out)
  if(folder STREQUAL "platform" OR folder STREQUAL "headless" OR folder STREQUAL "sdl")
    set(folder engine)
  endif()
  list(FIND LAYER_ORDER "${folder}" rank)
  set(${out} ${rank} PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE sources RELATIVE "${SRC}" "${SRC}/*.h" "${SRC}/*.cpp")
set(faults "")
set(seen "")
foreach(file IN LISTS sources)
  string(REGEX MATCH "^[^/]+" folder "${file}")
  if(folder STREQUAL file)
    continue()  # main.cpp: the program, on top of everything
  endif()
  layer_rank("${folder}" own)
  if(own LESS 0)
    list(APPEND faults "${file}: the folder '${folder}' has no layer (cmake/CheckLayers.cmake)")
    continue()
  endif()
  file(STRINGS "${SRC}/${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+\"")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" header "${line}")
    string(REGEX MATCH "^[^/]+" target "${header}")
    if(target STREQUAL header OR target STREQUAL folder)
      continue()
    endif()
    layer_rank("${target}" rank)
    if(rank LESS 0)
      continue()  # not one of ours
    endif()
    set(up FALSE)
    if(folder STREQUAL "platform" AND NOT target STREQUAL "engine")
      set(up TRUE)
    elseif(rank GREATER own)
      set(up TRUE)
    endif()
    if(NOT up)
      list(FIND linked_folders "${folder}" checked)
      if(checked GREATER_EQUAL 0 AND NOT target STREQUAL "platform")
        list(FIND LINKS_${folder} "tenfold_${target}" links)
        if(links LESS 0)
          list(APPEND faults "${file} includes ${header}: tenfold_${folder} does not link tenfold_${target} (src/CMakeLists.txt)")
        endif()
      endif()
      continue()
    endif()
    set(entry "${file}|${header}")
    list(FIND LAYER_EXCEPTIONS "${entry}" known)
    if(known GREATER_EQUAL 0)
      list(APPEND seen "${entry}")
    else()
      list(APPEND faults "${file} includes ${header}: '${target}' is a layer above '${folder}'")
    endif()
  endforeach()
endforeach()

# The layer of a library of ours ("" for anything else).
function(library_layer lib out)
  set(layer "")
  if(lib MATCHES "^tenfold_(.+)$")
    set(name "${CMAKE_MATCH_1}")
    if(name STREQUAL "testing")
      set(name engine)
    endif()
    layer_rank("${name}" rank)
    if(rank GREATER_EQUAL 0)
      set(layer "${name}")
    endif()
  endif()
  set(${out} "${layer}" PARENT_SCOPE)
endfunction()

foreach(folder IN LISTS linked_folders)
  layer_rank("${folder}" own)
  foreach(lib IN LISTS LINKS_${folder})
    library_layer("${lib}" layer)
    if(layer)
      layer_rank("${layer}" rank)
      if(rank GREATER own)
        list(APPEND faults "tenfold_${folder} links ${lib}: '${layer}' is a layer above '${folder}' (src/CMakeLists.txt)")
      endif()
    endif()
  endforeach()
endforeach()

if(TESTS)
  string(REPLACE " " ";" test_folder_entries "${TEST_FOLDERS}")

  include(${CMAKE_CURRENT_LIST_DIR}/TestFolderLayer.cmake)

  # Programs: what they link.
  string(REPLACE "|" ";" program_entries "${TEST_LINKS}")
  foreach(entry IN LISTS program_entries)
    string(REPLACE ">" ";" parts "${entry}")
    list(GET parts 0 dir)
    list(GET parts 1 program_layer)
    list(LENGTH parts count)
    set(libs "")
    if(count GREATER 2)
      list(GET parts 2 libs)
      string(REPLACE "," ";" libs "${libs}")
    endif()
    string(REPLACE "/" "_" program "tests_${dir}")
    layer_rank("${program_layer}" own)
    foreach(lib IN LISTS libs)
      library_layer("${lib}" layer)
      if(layer)
        layer_rank("${layer}" rank)
        if(rank GREATER own)
          list(APPEND faults "${program} links ${lib}: '${layer}' is a layer above '${program_layer}', the layer tests/${dir} tests (tests/CMakeLists.txt)")
        endif()
      endif()
    endforeach()
  endforeach()

  # Files: what they include.
  file(GLOB_RECURSE test_sources RELATIVE "${TESTS}" "${TESTS}/*.h" "${TESTS}/*.cpp")
  foreach(file IN LISTS test_sources)
    get_filename_component(dir "${file}" DIRECTORY)
    if(NOT dir)
      continue()
    endif()
    tenfold_test_folder_layer("${test_folder_entries}" "${dir}" own_layer)
    if(NOT own_layer)
      list(APPEND faults "tests/${file}: the folder tests/${dir} has no layer (TENFOLD_TEST_LAYERS in tests/CMakeLists.txt)")
      continue()
    endif()
    layer_rank("${own_layer}" own)
    file(STRINGS "${TESTS}/${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+\"")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" header "${line}")
      set(target "")
      if(EXISTS "${TESTS}/${dir}/${header}")
        continue()  # beside it: its own folder
      elseif(EXISTS "${SRC}/${header}")
        string(REGEX MATCH "^[^/]+" target "${header}")
        set(where "src/")
      elseif(EXISTS "${TESTS}/${header}")
        get_filename_component(header_dir "${header}" DIRECTORY)
        tenfold_test_folder_layer("${test_folder_entries}" "${header_dir}" target)
        set(where "tests/")
      endif()
      if(NOT target)
        continue()  # not one of ours
      endif()
      layer_rank("${target}" rank)
      if(rank GREATER own)
        list(APPEND faults "tests/${file} includes ${where}${header}: '${target}' is a layer above '${own_layer}', the layer tests/${dir} tests")
      endif()
    endforeach()
  endforeach()
endif()

foreach(entry IN LISTS LAYER_EXCEPTIONS)
  list(FIND seen "${entry}" found)
  if(found LESS 0)
    list(APPEND faults "${entry}: no longer included; drop it from LAYER_EXCEPTIONS")
  endif()
endforeach()

if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "Includes that run up a layer or past the libraries linked:\n  ${text}")
endif()
list(LENGTH seen left)
message(STATUS "Layers: every include and link points down, in src and in tests (${left} known exceptions left)")

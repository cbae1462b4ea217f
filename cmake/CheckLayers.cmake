# Fails when a source file includes a header of a layer above its own, or of a layer its
# library does not link (cmake -DSRC=<src> [-DLINKS=<links>] -P).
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
# it uses and nothing links by luck.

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
  if(folder STREQUAL "platform")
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
message(STATUS "Layers: every include points down (${left} known exceptions left)")

# Fails when a source file includes a header of a layer above its own (cmake -DSRC=<src> -P).
#
# The layers, from the bottom: engine (and its backends in platform), core (shared game types
# and helpers), data < content < services (the player's data, text and sound, the outside
# services), board, pieces, features, game (the session), ui (screens), app (the application
# root), cli. A folder may include its own headers and those of every layer below it; the
# engine and its backends include no game code.
#
# LAYER_EXCEPTIONS lists the includes that still run upward ("file|included header"): each is
# work left to do, and the list only shrinks. An exception that no longer occurs is reported
# too, so the list cannot go stale.

set(LAYER_ORDER engine core data content services board pieces features game ui app cli)

set(LAYER_EXCEPTIONS
)

if(NOT SRC)
  message(FATAL_ERROR "CheckLayers: pass -DSRC=<the src folder>")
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
  message(FATAL_ERROR "Includes that run up a layer:\n  ${text}")
endif()
list(LENGTH seen left)
message(STATUS "Layers: every include points down (${left} known exceptions left)")

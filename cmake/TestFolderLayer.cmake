# tenfold_test_folder_layer(<entries> <folder under tests> <out>): the layer a folder of tests/
# tests, from <entries> ("folder=layer" items): its own entry or its nearest listed parent's;
# "" when it has none. Used by tests/CMakeLists.txt and by the layer check (cmake/CheckLayers.cmake).
function(tenfold_test_folder_layer entries dir out)
  set(layer "")
  set(probe "${dir}")
  while(probe AND NOT layer)
    foreach(entry IN LISTS entries)
      if(entry MATCHES "^${probe}=(.+)$")
        set(layer "${CMAKE_MATCH_1}")
      endif()
    endforeach()
    if(NOT probe MATCHES "/")
      break()
    endif()
    string(REGEX REPLACE "/[^/]+$" "" probe "${probe}")
  endwhile()
  set(${out} "${layer}" PARENT_SCOPE)
endfunction()

# Writes the library stack and the link graph to ${CMAKE_BINARY_DIR}/layers.txt
# for the layering test (tests/tools/LayeringTest.cpp):
#   module <rank> <target> <folder>   one per library, bottom (0) to top
#   link <target> <dependency>        each direct link of a library or tool
#   tool <target>                     a program that must stay lean
# Call qr_write_layers() once every target exists.
function(qr_write_layers)
  set(out "")
  set(rank 0)
  foreach(m ${QR_ENGINE_MODULES})
    string(APPEND out "module ${rank} engine_${m} engine/${m}\n")
    math(EXPR rank "${rank} + 1")
  endforeach()
  set(i 0)
  foreach(m ${QR_GAME_MODULES})
    list(GET QR_GAME_LIBS ${i} lib)
    string(APPEND out "module ${rank} ${lib} ${m}\n")
    math(EXPR rank "${rank} + 1")
    math(EXPR i "${i} + 1")
  endforeach()
  foreach(t ${QR_ENGINE_LIBS} ${QR_GAME_LIBS} ${ARGN})
    get_target_property(deps ${t} LINK_LIBRARIES)
    if(deps)
      foreach(d ${deps})
        string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" d "${d}")
        string(APPEND out "link ${t} ${d}\n")
      endforeach()
    endif()
  endforeach()
  foreach(t ${ARGN})
    string(APPEND out "tool ${t}\n")
  endforeach()
  file(WRITE ${CMAKE_BINARY_DIR}/layers.txt "${out}")
endfunction()

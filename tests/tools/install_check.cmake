# Installs the build tree into a fresh prefix: velmaro-check must lie beside
# velmaro (when the program is built), with its manual page, and answer
# --help with what check and repair do.
#   cmake -DBUILD_DIR=... -DPREFIX=... -DWITH_PROGRAM=ON|OFF -P install_check.cmake
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                RESULT_VARIABLE installed OUTPUT_QUIET)
if(NOT installed EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${installed}")
endif()
set(expected bin/velmaro-check share/man/man1/velmaro-check.1)
if(WITH_PROGRAM)
  list(APPEND expected bin/velmaro)
endif()
foreach(file IN LISTS expected)
  if(NOT EXISTS ${PREFIX}/${file})
    message(FATAL_ERROR "${file} was not installed")
  endif()
endforeach()
execute_process(COMMAND ${PREFIX}/bin/velmaro-check --help RESULT_VARIABLE answered OUTPUT_VARIABLE help)
if(NOT answered EQUAL 0 OR NOT help MATCHES "--repair" OR NOT help MATCHES "SAMMLUNG\\.ZBK\\.bak")
  message(FATAL_ERROR "velmaro-check --help answered ${answered}:\n${help}")
endif()
file(REMOVE_RECURSE ${PREFIX})

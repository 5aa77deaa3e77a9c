# Makes the program's pictures again and checks that the committed files
# are what the tool makes now.
file(REMOVE_RECURSE "${OUT}")
file(MAKE_DIRECTORY "${OUT}")
execute_process(COMMAND "${TOOL}" "${OUT}" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "velmaro-make-pictures failed: ${result}")
endif()
foreach(name titel.rle demo.rle)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${OUT}/${name}" "${RESOURCES}/${name}"
                  RESULT_VARIABLE differs)
  if(differs)
    message(FATAL_ERROR "resources/${name} is not what velmaro-make-pictures makes: run it again")
  endif()
endforeach()

# For the install checks: install_stage() installs the build ${BUILD} into a fresh folder ${STAGE}
# and leaves what cmake --install said in `install_output`.
function(install_stage)
  file(REMOVE_RECURSE ${STAGE})
  execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${STAGE}
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install failed:\n${output}")
  endif()
  set(install_output "${output}" PARENT_SCOPE)
endfunction()

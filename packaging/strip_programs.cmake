# Run by CPack on the staged files before it packs them: strips each program as dpkg's tools do,
# its symbols and its .comment and .note sections.
file(GLOB programs "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/bin/*")
if(NOT programs)
  message(FATAL_ERROR "no programs to strip in ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/bin")
endif()
foreach(program IN LISTS programs)
  execute_process(COMMAND ${CPACK_CATPRINT_STRIP} --remove-section=.comment --remove-section=.note
    --strip-unneeded ${program} COMMAND_ERROR_IS_FATAL ANY)
endforeach()

# What `cmake --install` places and `make package` puts into the Debian
# package: the program, the radio simulator as zok-radio-sim, the shell
# completions (made by the program itself from its command line), the
# manual page and the documents.
include(GNUInstallDirs)

install(TARGETS zok-editor RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET zok-radio-sim)
  install(TARGETS zok-radio-sim RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

# The completions, from `zok-editor completion bash|zsh`.
set(ZOK_COMPLETIONS ${CMAKE_BINARY_DIR}/completions)
add_custom_command(
  OUTPUT ${ZOK_COMPLETIONS}/zok-editor ${ZOK_COMPLETIONS}/_zok-editor
  COMMAND ${CMAKE_COMMAND} -E make_directory ${ZOK_COMPLETIONS}
  COMMAND sh -c "\"$1\" completion bash > \"$2\"/zok-editor && \"$1\" completion zsh > \"$2\"/_zok-editor"
          completions $<TARGET_FILE:zok-editor> ${ZOK_COMPLETIONS}
  DEPENDS zok-editor
  COMMENT "Shell completions from the command line"
  VERBATIM)
add_custom_target(zok-completions ALL DEPENDS ${ZOK_COMPLETIONS}/zok-editor ${ZOK_COMPLETIONS}/_zok-editor)
# bash-completion loads a command's file from here on its first TAB; Debian's
# zsh looks in vendor-completions, any other zsh in site-functions.
install(FILES ${ZOK_COMPLETIONS}/zok-editor DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
  set(ZOK_ZSH_COMPLETIONS ${CMAKE_INSTALL_DATADIR}/zsh/vendor-completions)
else()
  set(ZOK_ZSH_COMPLETIONS ${CMAKE_INSTALL_DATADIR}/zsh/site-functions)
endif()
install(FILES ${ZOK_COMPLETIONS}/_zok-editor DESTINATION ${ZOK_ZSH_COMPLETIONS})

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
# zsh looks in vendor-completions, any other zsh in site-functions. Which one
# follows the prefix of the install itself (cmake --install --prefix, or /usr
# when make package packs the build folder), not the one the folder was set
# up with.
install(FILES ${ZOK_COMPLETIONS}/zok-editor DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
install(CODE "
  if(CMAKE_INSTALL_PREFIX STREQUAL \"/usr\")
    set(zok_zsh_folder vendor-completions)
  else()
    set(zok_zsh_folder site-functions)
  endif()
  file(INSTALL \"${ZOK_COMPLETIONS}/_zok-editor\"
       DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/zsh/\${zok_zsh_folder}\")")

# The manual pages and the documents, compressed as Debian keeps them
# (gzip -n: no name or time in the header, so the same source gives the same
# bytes).
find_program(GZIP_PROGRAM gzip REQUIRED)
set(ZOK_DOCS ${CMAKE_BINARY_DIR}/doc)
set(ZOK_COMPRESSED)
foreach(source doc/zok-editor.1 doc/zok-radio-sim.1 doc/changelog)
  get_filename_component(name ${source} NAME)
  add_custom_command(
    OUTPUT ${ZOK_DOCS}/${name}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${ZOK_DOCS}
    COMMAND sh -c "\"$1\" -9nc \"$2\" > \"$3\"" gzip ${GZIP_PROGRAM} ${CMAKE_SOURCE_DIR}/${source}
            ${ZOK_DOCS}/${name}.gz
    DEPENDS ${CMAKE_SOURCE_DIR}/${source}
    VERBATIM)
  list(APPEND ZOK_COMPRESSED ${ZOK_DOCS}/${name}.gz)
endforeach()
add_custom_target(zok-docs ALL DEPENDS ${ZOK_COMPRESSED})
install(FILES ${ZOK_DOCS}/zok-editor.1.gz ${ZOK_DOCS}/zok-radio-sim.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
set(ZOK_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/zok-editor)
install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION ${ZOK_DOC_DIR})
install(FILES ${ZOK_DOCS}/changelog.gz DESTINATION ${ZOK_DOC_DIR})
install(FILES ${CMAKE_SOURCE_DIR}/doc/copyright DESTINATION ${ZOK_DOC_DIR})
# Sample radios for the simulator's --eeprom (a 14-channel VHF and a 2-channel
# UHF radio, so that a first read is not all zeros) and a channel list to
# write onto one, as the README's first steps use them.
install(FILES ${CMAKE_SOURCE_DIR}/tools/radio-sim/radios/vhf-14-channels.txt
              ${CMAKE_SOURCE_DIR}/tools/radio-sim/radios/uhf-2-channels.txt
              ${CMAKE_SOURCE_DIR}/doc/examples/channel-list.csv
        DESTINATION ${ZOK_DOC_DIR}/examples)

# The disk menu's message about a file that is not there keeps the spelling
# the editor has always shown (lintian takes it for a typing error).
install(FILES ${CMAKE_SOURCE_DIR}/doc/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
        RENAME zok-editor)

# make package: a Debian package of the same files, its dependencies taken
# from the libraries the binaries link (dpkg-shlibdeps).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zok-editor)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The zok-editor developers")
set(CPACK_PACKAGE_CONTACT "The zok-editor developers <zok-editor@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "editor for the EEPROM of two-way radios over a serial cable")
# The extended description; CPack puts the summary above it and indents it.
set(CPACK_PACKAGE_DESCRIPTION
    "A full-screen, keyboard-driven editor for the 64-word EEPROM of a family of
VHF and UHF two-way radios with 2 or 14 channels: read a radio over its
programming cable, edit every setting on one page, write it back word by
word with verification, keep radios as image files, print the page.

The same program has commands for scripts (read, write several radios at
once, show, diff, check, convert between the image file, a TOML text file,
JSON and CSV channel lists, ports). The package also holds zok-radio-sim, a
simulated radio on a pseudo-terminal for trying without hardware.")
set(CPACK_DEBIAN_PACKAGE_SECTION hamradio)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_OUTPUT_FILE_PREFIX ${CMAKE_BINARY_DIR})
include(CPack)


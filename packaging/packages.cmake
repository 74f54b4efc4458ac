# What `cmake --install` puts where, and the packages `cpack` makes of it
# (scripts/package): a zip for Windows; a .deb and a .tar.gz for Linux.
set(CPACK_PACKAGE_NAME fromto)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "turns a schematic's pin list into a From-To list")
set(CPACK_STRIP_FILES ON)
set(arch ${CMAKE_SYSTEM_PROCESSOR})
if(arch MATCHES "^(x86_64|AMD64|amd64)$")
  set(arch x64)
endif()

if(WIN32)
  # One folder: the program with the default profile beside it, where the
  # lookup finds it, and a README that Notepad shows right whatever the code
  # page: UTF-8 with a byte-order mark, lines ending CR LF.
  set(folder fromto-${PROJECT_VERSION})
  string(ASCII 239 187 191 utf8_bom)
  file(READ ${PROJECT_SOURCE_DIR}/packaging/README-windows.txt.in readme)
  file(CONFIGURE OUTPUT README.txt CONTENT "${utf8_bom}${readme}" @ONLY NEWLINE_STYLE CRLF)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
                                         ${PROJECT_SOURCE_DIR}/packaging/README-windows.txt.in)
  install(TARGETS fromto RUNTIME DESTINATION ${folder})
  install(FILES ${PROJECT_SOURCE_DIR}/profiles/DEDODERA.kvs ${PROJECT_BINARY_DIR}/README.txt
          DESTINATION ${folder})

  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME fromto-${PROJECT_VERSION}-windows-${arch})
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
else()
  include(GNUInstallDirs)
  install(TARGETS fromto RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${PROJECT_SOURCE_DIR}/profiles/DEDODERA.kvs
          DESTINATION ${CMAKE_INSTALL_DATADIR}/fromto)
  # The manual page, compressed as Debian installs them.
  configure_file(${PROJECT_SOURCE_DIR}/packaging/fromto.1.in fromto.1 @ONLY)
  find_program(GZIP gzip REQUIRED)
  add_custom_command(OUTPUT fromto.1.gz
                     COMMAND ${GZIP} -9nkf fromto.1
                     DEPENDS ${PROJECT_BINARY_DIR}/fromto.1)
  add_custom_target(manual_page ALL DEPENDS fromto.1.gz)
  install(FILES ${PROJECT_BINARY_DIR}/fromto.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})

  set(CPACK_GENERATOR DEB TGZ)
  # The .tar.gz unpacks to one folder of bin/ and share/.
  set(CPACK_PACKAGE_FILE_NAME fromto-${PROJECT_VERSION}-linux-${arch})
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "fromto maintainers <maintainers@users.noreply.c-seed-1dad1b75.example>")
  set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
  set(CPACK_PACKAGE_DESCRIPTION
      "fromto reads the pin list a schematic CAD suite exports and replaces it\n\
with a From-To list, one row per wire, for wire shops and harness machines.")
  # The dependencies are worked out from the program by dpkg-shlibdeps.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()

include(CPack)

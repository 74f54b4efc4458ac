# What `cmake --install` puts where. scripts/package makes the packages of it
# with dpkg-deb, tar and zip, which, unlike CPack's generators, can be told to
# give the same bytes at every build: a zip for Windows; a .deb and a .tar.gz
# for Linux.

# Not the commit identity: the project has no mailbox of its own, and a name
# under .invalid (RFC 2606) can never reach a stranger. lintian checks only
# that the address is well formed.
set(FROMTO_MAINTAINER "The fromto authors <authors@fromto.invalid>")
file(READ ${PROJECT_SOURCE_DIR}/LICENSE license)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE)

if(WIN32)
  # One folder: the program with the default profile beside it, where the
  # lookup finds it, a README and the licence that Notepad shows right
  # whatever the code page: UTF-8 (the README with a byte-order mark), lines
  # ending CR LF.
  set(folder fromto-${PROJECT_VERSION})
  string(ASCII 239 187 191 utf8_bom)
  file(READ ${PROJECT_SOURCE_DIR}/packaging/README-windows.txt.in readme)
  file(CONFIGURE OUTPUT README.txt CONTENT "${utf8_bom}${readme}" @ONLY NEWLINE_STYLE CRLF)
  file(CONFIGURE OUTPUT LICENSE.txt CONTENT "${license}" @ONLY NEWLINE_STYLE CRLF)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
                                         ${PROJECT_SOURCE_DIR}/packaging/README-windows.txt.in)
  install(TARGETS fromto RUNTIME DESTINATION ${folder})
  install(FILES ${PROJECT_SOURCE_DIR}/profiles/DEDODERA.kvs ${PROJECT_BINARY_DIR}/README.txt
                ${PROJECT_BINARY_DIR}/LICENSE.txt
          DESTINATION ${folder})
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

  # Debian's machine-readable copyright file, made of LICENSE: its copyright
  # line and its text, each line indented, an empty one written " .".
  string(REGEX MATCH "Copyright \\(c\\) ([^\n]*)" copyright_line "${license}")
  set(FROMTO_COPYRIGHT ${CMAKE_MATCH_1})
  string(REGEX REPLACE "^.*Copyright \\(c\\) [^\n]*\n+" "" license_text "${license}")
  string(STRIP "${license_text}" license_text)
  string(REPLACE "\n\n" "\n.\n" license_text "${license_text}")
  string(REPLACE "\n" "\n " FROMTO_LICENSE_TEXT " ${license_text}")
  configure_file(${PROJECT_SOURCE_DIR}/packaging/copyright.in copyright @ONLY)

  # The Debian changelog, made of CHANGELOG.md.
  find_program(AWK NAMES mawk gawk awk REQUIRED)
  add_custom_command(OUTPUT changelog.gz
                     COMMAND ${AWK} -v package=fromto -v "maintainer=${FROMTO_MAINTAINER}"
                             -v out=changelog -f ${PROJECT_SOURCE_DIR}/packaging/debian-changelog.awk
                             ${PROJECT_SOURCE_DIR}/CHANGELOG.md
                     COMMAND ${GZIP} -9nf changelog
                     DEPENDS ${PROJECT_SOURCE_DIR}/CHANGELOG.md
                             ${PROJECT_SOURCE_DIR}/packaging/debian-changelog.awk
                     VERBATIM)
  add_custom_target(documents ALL DEPENDS fromto.1.gz changelog.gz)

  install(FILES ${PROJECT_BINARY_DIR}/fromto.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_BINARY_DIR}/copyright
                ${PROJECT_BINARY_DIR}/changelog.gz
          DESTINATION ${CMAKE_INSTALL_DOCDIR})
  # The README's pages, beside it as in the sources, so that its links hold.
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs
          FILES_MATCHING PATTERN "*.md" PATTERN "*.png")

  # The .deb's control file; scripts/package fills in the fields written ${...}.
  configure_file(${PROJECT_SOURCE_DIR}/packaging/control.in control @ONLY)
endif()

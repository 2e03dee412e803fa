# Installation in the standard places and a Debian package.
include(GNUInstallDirs)

set(app_id org.polkano.Polkano)
# A game goes where the system keeps games (/usr/games, /usr/local/games).
set(POLKANO_INSTALL_BINDIR games CACHE STRING "Where the program is installed, below the prefix")
install(TARGETS polkano RUNTIME DESTINATION ${POLKANO_INSTALL_BINDIR})
# Without the compiler's notes, as Debian's own packages are stripped.
find_program(OBJCOPY NAMES ${CMAKE_OBJCOPY} objcopy REQUIRED)
install(CODE "execute_process(COMMAND ${OBJCOPY} --remove-section=.comment --remove-section=.note
                                      \$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${POLKANO_INSTALL_BINDIR}/polkano
                              COMMAND_ERROR_IS_FATAL ANY)")

# The manual page and the changelog go compressed, as Debian keeps them;
# -n leaves the name and time out, so the same sources give the same bytes.
find_program(GZIP gzip REQUIRED)
set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/polkano)
foreach(doc polkano.6 changelog)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/${doc}.gz
                     COMMAND ${GZIP} -9n -c ${CMAKE_SOURCE_DIR}/data/${doc} > ${CMAKE_BINARY_DIR}/${doc}.gz
                     DEPENDS ${CMAKE_SOURCE_DIR}/data/${doc} VERBATIM)
endforeach()
add_custom_target(compressed_docs ALL DEPENDS ${CMAKE_BINARY_DIR}/polkano.6.gz ${CMAKE_BINARY_DIR}/changelog.gz)
install(FILES ${CMAKE_BINARY_DIR}/polkano.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${CMAKE_BINARY_DIR}/changelog.gz ${CMAKE_SOURCE_DIR}/data/copyright DESTINATION ${doc_dir})
install(FILES ${CMAKE_SOURCE_DIR}/data/${app_id}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/data/${app_id}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_SOURCE_DIR}/data/icons/polkano.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${app_id}.svg)
foreach(size 16 24 32 48 64 128 256)
  install(FILES ${CMAKE_SOURCE_DIR}/data/icons/polkano-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${app_id}.png)
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME polkano)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Polkano team <team@polkano.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Algebra drill game: pair factored products with their expansions")
set(CPACK_PACKAGE_DESCRIPTION "A drill game for school algebra. Blocks show products in factored\nform or expanded; the player removes matching pairs against the clock.\nThe best times are kept with the players' names.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_STRIP_FILES ON)
# Libraries come from dpkg-shlibdeps; the platform plugin, the Japanese font
# and Qt's Japanese texts are loaded at run time, so they are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-ipafont-gothic, qt6-translations-l10n")
# A game built for a shared record file gets it from the package: made at
# the install, kept over upgrades, removed by a purge.
if(POLKANO_SHARED_RECORD_DIR)
  set(record_file 70518.rnk)
  foreach(script postinst postrm)
    configure_file(${CMAKE_SOURCE_DIR}/data/debian/${script}.in ${CMAKE_BINARY_DIR}/debian/${script} @ONLY
                   FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                    WORLD_READ WORLD_EXECUTE)
    list(APPEND CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_BINARY_DIR}/debian/${script})
  endforeach()
  set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
endif()
include(CPack)

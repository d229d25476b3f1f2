# Installing (cmake --install) and the Debian package (cpack):
#   bin/                     tolvar99, Lintaro, tolvar-poke
#   lib/tolvar99/            libplatform.so, libqz32.so and the media module libplatform_media.so
#   share/tolvar99/program/  the sample book's program folder, with the launcher's pictures
#   share/tolvar99/tolvar99/ the sample book's CD folder
#   share/applications/, share/icons/hicolor/scalable/apps/: desktop entries and icons
# The programs find the libraries through a run path relative to themselves, and the book
# through shell::set_program_folder, so the tree works under any prefix.
include(GNUInstallDirs)

set(TOLVAR_INSTALL_LIBDIR ${CMAKE_INSTALL_LIBDIR}/tolvar99)
set(TOLVAR_INSTALL_BOOKDIR ${CMAKE_INSTALL_DATADIR}/tolvar99)

file(RELATIVE_PATH book_from_bin ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR}/tolvar99)
foreach(target tolvar_helpers shell_tests)
  if(TARGET ${target})
    target_compile_definitions(${target} PRIVATE TOLVAR_INSTALLED_BOOK="${book_from_bin}")
  endif()
endforeach()
file(RELATIVE_PATH libs_from_bin ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_LIBDIR}/tolvar99)

set(programs tolvar99 Lintaro tolvar-poke)
set_target_properties(${programs} PROPERTIES INSTALL_RPATH "$ORIGIN/${libs_from_bin}")
set_target_properties(platform qz32 platform_media PROPERTIES INSTALL_RPATH "$ORIGIN")
install(TARGETS ${programs} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS platform qz32 LIBRARY DESTINATION ${TOLVAR_INSTALL_LIBDIR})
install(TARGETS platform_media LIBRARY DESTINATION ${TOLVAR_INSTALL_LIBDIR})

set(book ${CMAKE_BINARY_DIR}/samplebook)
install(DIRECTORY ${book}/program/ DESTINATION ${TOLVAR_INSTALL_BOOKDIR}/program)
install(DIRECTORY ${book}/cd/tolvar99/ DESTINATION ${TOLVAR_INSTALL_BOOKDIR}/tolvar99)

install(FILES ${CMAKE_SOURCE_DIR}/app/desktop/tolvar99.desktop ${CMAKE_SOURCE_DIR}/launcher/Lintaro.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/app/desktop/tolvar99.svg ${CMAKE_SOURCE_DIR}/launcher/lintaro.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tolvar99)
# The version the launcher's version resource carries (Lintaro.desktop).
set(CPACK_PACKAGE_VERSION 1.01.0001)
set(CPACK_PACKAGE_VENDOR "Corvane Publishing")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Multimedia encyclopedia viewer with its sample book and web-link launcher")
set(CPACK_PACKAGE_CONTACT "tolvar99 maintainers <tolvar99@localhost>")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The fonts that stand in for the book's faces, the sound font for its MIDI music, and the
# opener of web addresses.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "fonts-liberation, fonts-wine, fonts-dejavu-core, fonts-dejavu-extra, timgm6mb-soundfont | fluid-soundfont-gm, xdg-utils")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)

if(TOLVAR_TESTS)
  add_test(NAME install_into_prefix COMMAND sh ${CMAKE_SOURCE_DIR}/tests/install/install_test.sh ${CMAKE_BINARY_DIR}
                                            ${CMAKE_INSTALL_LIBDIR})
  set_tests_properties(install_into_prefix PROPERTIES TIMEOUT 600)
endif()

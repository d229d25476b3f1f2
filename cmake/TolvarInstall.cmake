# Installing (cmake --install) and the Debian package (cpack):
#   bin/                     tolvar99, Lintaro, tolvar-poke
#   lib/<arch>/tolvar99/     libplatform.so, libqz32.so and the media module libplatform_media.so
#                            (lib/tolvar99/ where the system has no architecture folders)
#   share/tolvar99/program/  the sample book's program folder, with the launcher's pictures
#   share/tolvar99/tolvar99/ the sample book's CD folder
#   share/applications/, share/icons/hicolor/scalable/apps/: desktop entries and icons
#   share/man/man1/          the three programs' manual pages
#   share/doc/tolvar99/      copyright and changelog
# The programs find the libraries through a run path relative to themselves, and the book
# through shell::set_program_folder, so the tree works under any prefix. The libraries are
# private: they lie in a folder of their own below the architecture's library folder, which
# the dynamic loader's cache does not cover, so the package needs no ldconfig.
include(GNUInstallDirs)

if(CMAKE_LIBRARY_ARCHITECTURE AND CMAKE_INSTALL_LIBDIR STREQUAL "lib")
  set(TOLVAR_INSTALL_ARCH_LIBDIR lib/${CMAKE_LIBRARY_ARCHITECTURE})
else()
  set(TOLVAR_INSTALL_ARCH_LIBDIR ${CMAKE_INSTALL_LIBDIR})
endif()
set(TOLVAR_INSTALL_LIBDIR ${TOLVAR_INSTALL_ARCH_LIBDIR}/tolvar99)
set(TOLVAR_INSTALL_BOOKDIR ${CMAKE_INSTALL_DATADIR}/tolvar99)

file(RELATIVE_PATH book_from_bin ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR}/tolvar99)
foreach(target tolvar_helpers shell_tests)
  if(TARGET ${target})
    target_compile_definitions(${target} PRIVATE TOLVAR_INSTALLED_BOOK="${book_from_bin}")
  endif()
endforeach()
file(RELATIVE_PATH libs_from_bin ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_PREFIX}/${TOLVAR_INSTALL_LIBDIR})

# The run path of an installed target. In the build folder it is the folders of the project's
# libraries that the target loads, relative to its own ($ORIGIN), followed by its installed
# run path; installing cuts it down to the installed run path. CMake's own rewriting at
# install would leave empty entries in the build folder's run path, room for the installed
# one (a run path can be shortened where it stands, never lengthened), and the loader reads
# an empty entry as the folder a program is started in.
function(tolvar_install_with_run_path target destination installed)
  get_target_property(own ${target} BINARY_DIR)
  set(path "")
  foreach(library IN LISTS ARGN)
    get_target_property(folder ${library} BINARY_DIR)
    file(RELATIVE_PATH relative ${own} ${folder})
    list(APPEND path "$ORIGIN/${relative}")
  endforeach()
  list(APPEND path "${installed}")
  list(TRANSFORM path REPLACE "/$" "")
  list(REMOVE_DUPLICATES path)
  set_target_properties(${target} PROPERTIES BUILD_WITH_INSTALL_RPATH ON INSTALL_RPATH "${path}")
  install(TARGETS ${target} RUNTIME DESTINATION ${destination} LIBRARY DESTINATION ${destination})
  install(CODE "file(RPATH_SET FILE \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${destination}/$<TARGET_FILE_NAME:${target}>\"
                     NEW_RPATH \"${installed}\")")
endfunction()
foreach(program tolvar99 Lintaro)
  tolvar_install_with_run_path(${program} ${CMAKE_INSTALL_BINDIR} "$ORIGIN/${libs_from_bin}" platform qz32)
endforeach()
# tolvar-poke links none of the libraries (it has the run time and the poke client built in).
install(TARGETS tolvar-poke RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
tolvar_install_with_run_path(platform ${TOLVAR_INSTALL_LIBDIR} "$ORIGIN")
tolvar_install_with_run_path(qz32 ${TOLVAR_INSTALL_LIBDIR} "$ORIGIN" platform)
tolvar_install_with_run_path(platform_media ${TOLVAR_INSTALL_LIBDIR} "$ORIGIN")

set(book ${CMAKE_BINARY_DIR}/samplebook)
# The built book's indexing tool stays out: the installed book cannot be written to, so it
# has nothing to index.
install(DIRECTORY ${book}/program/ DESTINATION ${TOLVAR_INSTALL_BOOKDIR}/program PATTERN indexer EXCLUDE)
install(DIRECTORY ${book}/cd/tolvar99/ DESTINATION ${TOLVAR_INSTALL_BOOKDIR}/tolvar99)

install(FILES ${CMAKE_SOURCE_DIR}/app/desktop/tolvar99.desktop ${CMAKE_SOURCE_DIR}/launcher/Lintaro.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/app/desktop/tolvar99.svg ${CMAKE_SOURCE_DIR}/launcher/lintaro.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# The manual pages, compressed as Debian keeps them.
set(man_pages "")
foreach(page app/tolvar99.1 launcher/Lintaro.1 tools/poke/tolvar-poke.1)
  get_filename_component(name ${page} NAME)
  set(plain ${CMAKE_BINARY_DIR}/man/${name})
  add_custom_command(
    OUTPUT ${plain}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/${page} ${plain}
    COMMAND gzip -9nf ${plain}
    DEPENDS ${CMAKE_SOURCE_DIR}/${page}
    VERBATIM)
  list(APPEND man_pages ${plain}.gz)
endforeach()
add_custom_target(man_pages ALL DEPENDS ${man_pages})
install(FILES ${man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The package's maintainer, as its changelog and control file name them.
set(TOLVAR_MAINTAINER "Seed 721499c9 maintainers <maintainers@users.noreply.c-seed-721499c9.example>")
configure_file(${CMAKE_SOURCE_DIR}/packaging/changelog.in ${CMAKE_BINARY_DIR}/packaging/changelog @ONLY)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/packaging/changelog.gz
  COMMAND gzip -9nkf ${CMAKE_BINARY_DIR}/packaging/changelog
  DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog
  VERBATIM)
add_custom_target(package_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright ${CMAKE_BINARY_DIR}/packaging/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The last step of `cmake --install`: the list of what it put into the prefix, in the prefix
# itself (share/tolvar99/installed-files, one path a line, relative to the prefix, the list
# included), from which scripts/uninstall removes exactly those files of that prefix.
# build-rel/install_manifest.txt cannot serve: the next install from the build folder, cpack's
# among them, writes it anew. The package is made without this step (CPACK_INSTALL_CMAKE_PROJECTS).
install(CODE [[
  set(record share/tolvar99/installed-files)
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${CMAKE_INSTALL_PREFIX}/${record}")
  set(listed "")
  foreach(file IN LISTS CMAKE_INSTALL_MANIFEST_FILES)
    file(RELATIVE_PATH relative "${CMAKE_INSTALL_PREFIX}" "${file}")
    if(NOT relative MATCHES "^\\.\\./")
      string(APPEND listed "${relative}\n")
    endif()
  endforeach()
  message(STATUS "Listing what was installed: $ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${record}")
  file(WRITE "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${record}" "${listed}")
]] COMPONENT install_record)

# libtiff is opened when the image control reads its first TIFF picture, not linked, so the
# package's scan of the linked libraries does not see it: it is named here, as the system's
# package of the library the build compiled against declares itself (its shlibs entry).
find_package(TIFF REQUIRED)
set(tiff_depends "")
find_program(TOLVAR_DPKG_QUERY dpkg-query)
if(TOLVAR_DPKG_QUERY)
  get_filename_component(tiff_file ${TIFF_LIBRARY} REALPATH)
  execute_process(COMMAND ${TOLVAR_DPKG_QUERY} -S ${tiff_file} OUTPUT_VARIABLE tiff_owner ERROR_QUIET)
  if(tiff_owner MATCHES "^([^:, ]+)")
    set(tiff_package ${CMAKE_MATCH_1})
    set(tiff_depends ${tiff_package})
    execute_process(COMMAND ${TOLVAR_DPKG_QUERY} --control-show ${tiff_package} shlibs OUTPUT_VARIABLE tiff_shlibs
                    ERROR_QUIET)
    if(tiff_shlibs MATCHES "libtiff [0-9]+ ([^\n]+)")
      string(STRIP "${CMAKE_MATCH_1}" tiff_depends)
    endif()
  endif()
endif()
if(NOT tiff_depends)
  set(tiff_depends libtiff6)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tolvar99)
set(CPACK_PACKAGE_VERSION ${TOLVAR_VERSION})
set(CPACK_PACKAGE_VENDOR "Corvane Publishing")
set(CPACK_PACKAGE_CONTACT "${TOLVAR_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TOLVAR_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "multimedia encyclopedia viewer with a sample book")
# The package's description below its summary; CPack indents it as the control file wants.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Tolvar Encyclopedia 99 is a reference work of chapters, sections and pages:
articles with pictures, tables, charts, sounds and films. The viewer browses
it through a contents screen, an A-Z title index, keyword and full-text
search, two dictionaries, bookmarks, notes, printing, picture tools and
projects played as timed documentaries. It carries a hidden authoring kit
for the book's editors.

The package holds the viewer tolvar99, its image control library, the
web-link launcher Lintaro, the command tolvar-poke that opens a page in the
running viewer, and a sample book.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The binaries are stripped as the package is made; their debug symbols go to the
# tolvar99-dbgsym package, mended after CPack has made it.
set(CPACK_DEBIAN_DEBUGINFO_PACKAGE ON)
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/TolvarDbgsym.cmake)
# libtiff (above), the fonts that stand in for the book's faces, the sound font for its
# MIDI music, and the opener of web addresses. Printing uses a print queue when cups-client
# is there, and the background picture is set through gsettings on GNOME.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "${tiff_depends}, fonts-liberation, fonts-wine, fonts-dejavu-core, fonts-dejavu-extra, timgm6mb-soundfont | fluid-soundfont-gm, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-user-dirs")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "cups-client, libglib2.0-bin")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The package holds the program's files only, not the list of a prefix install (above).
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};Unspecified;/")
include(CPack)

if(TOLVAR_TESTS)
  tolvar_add_test(NAME install_into_prefix COMMAND sh ${CMAKE_SOURCE_DIR}/tests/install/install_test.sh ${CMAKE_BINARY_DIR}
                                                   ${TOLVAR_INSTALL_ARCH_LIBDIR} ${CMAKE_SOURCE_DIR})
  set_tests_properties(install_into_prefix PROPERTIES TIMEOUT 1800)
  tolvar_add_test(NAME uninstall_cases COMMAND sh ${CMAKE_SOURCE_DIR}/tests/install/uninstall_test.sh ${CMAKE_SOURCE_DIR})
  tolvar_add_test(NAME build_run_paths COMMAND sh ${CMAKE_SOURCE_DIR}/tests/install/build_run_paths_test.sh ${CMAKE_BINARY_DIR})
  # Each takes a core (cmake/TolvarSuites.cmake).
  set_tests_properties(install_into_prefix uninstall_cases build_run_paths PROPERTIES RESOURCE_GROUPS cores:4)
  # The commit message hook (scripts/commit-msg) judges a message as git keeps it.
  tolvar_add_test(NAME commit_msg_hook COMMAND sh ${CMAKE_SOURCE_DIR}/tests/scripts/commit_msg_test.sh ${CMAKE_SOURCE_DIR})
  # The ctest run's own temporary folder (tests/support/run_temp.sh) leaves nothing behind.
  tolvar_add_test(NAME run_temp_script COMMAND sh ${CMAKE_SOURCE_DIR}/tests/scripts/run_temp_test.sh ${CMAKE_SOURCE_DIR})
  set_tests_properties(commit_msg_hook run_temp_script PROPERTIES RESOURCE_GROUPS cores:4)
  # The table of scripts/bench-compare tells the program's own figures from its peers'.
  find_program(TOLVAR_PYTHON3 python3)
  if(TOLVAR_PYTHON3)
    tolvar_add_test(NAME bench_table COMMAND ${TOLVAR_PYTHON3} ${CMAKE_SOURCE_DIR}/tests/scripts/bench_table_test.py
                                             ${CMAKE_SOURCE_DIR})
    set_tests_properties(bench_table PROPERTIES RESOURCE_GROUPS cores:4)
  endif()
endif()

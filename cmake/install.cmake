# make install and make deb: the Linux builder, its manual page, the Windows
# builders beside it (the 64-bit one in win64/), the examples, the copyright
# and the changelog. Nothing of the build tree goes in.
include(GNUInstallDirs)

get_filename_component(sfx_windows_programs ${SFX_STUB} DIRECTORY)
get_filename_component(sfx_programs ${sfx_windows_programs} DIRECTORY)
set(sfx_man_source ${CMAKE_SOURCE_DIR}/builder/sfxbuild.1)
set(sfx_man_page ${CMAKE_BINARY_DIR}/man/sfxbuild.1.gz)
add_custom_command(OUTPUT ${sfx_man_page}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
  COMMAND gzip -9nc ${sfx_man_source} > ${sfx_man_page}
  DEPENDS ${sfx_man_source} VERBATIM)
add_custom_target(sfx_man_page ALL DEPENDS ${sfx_man_page})
set(sfx_changelog_source ${CMAKE_SOURCE_DIR}/cmake/debian/changelog)
set(sfx_changelog ${CMAKE_BINARY_DIR}/doc/changelog.Debian.gz)
add_custom_command(OUTPUT ${sfx_changelog}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/doc
  COMMAND gzip -9nc ${sfx_changelog_source} > ${sfx_changelog}
  DEPENDS ${sfx_changelog_source} VERBATIM)
add_custom_target(sfx_changelog ALL DEPENDS ${sfx_changelog})

install(TARGETS sfxbuild RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${sfx_man_page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${sfx_windows_programs}/sfxbuild.exe DESTINATION ${CMAKE_INSTALL_DATADIR}/sfxkit)
install(FILES ${sfx_programs}/win64/sfxbuild.exe DESTINATION ${CMAKE_INSTALL_DATADIR}/sfxkit/win64)
# Packages built from the examples in the clone stay out.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/examples/ DESTINATION ${CMAKE_INSTALL_DATADIR}/sfxkit/examples
  PATTERN "*.exe" EXCLUDE)
install(FILES ${CMAKE_SOURCE_DIR}/cmake/debian/copyright ${sfx_changelog}
  DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${CMAKE_SOURCE_DIR}/cmake/debian/lintian-overrides
  DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME sfxkit)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME sfxkit)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "builds self-extracting installation packages for 32-bit Windows")
set(CPACK_PACKAGE_DESCRIPTION [=[
sfxbuild writes one .exe from a short description of an installation: where
it extracts to, how it shows its progress, the product's name, version and
company for its file properties, and the files, by name or wildcard. The .exe
is a small extractor stub followed by the files; run on a 32-bit or 64-bit
Windows machine, it checks its own bytes and the free space, then extracts
every file with its time and attributes.

The description is typed at a console or kept in a file; sfxbuild --list,
--verify and --extract read packages without Windows. The package holds the
Linux builder, its manual page, the Windows builders (32-bit, and 64-bit
for all of a 64-bit machine's cores and memory) and an example.]=])
set(CPACK_PACKAGE_CONTACT "sfxkit maintainers <sfxkit@example.org>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/cpack)
set(CPACK_OUTPUT_FILE_PREFIX ${CMAKE_SOURCE_DIR}/out)
# With a Debian revision the package is not native: its changelog is changelog.Debian.gz.
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_FILE_NAME sfxkit_${PROJECT_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE}_amd64.deb)
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE amd64)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Packages run on Windows; on Linux they can be tried under Wine.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "wine")
set(CPACK_STRIP_FILES ON)
include(CPack)

# make install and make deb: the Linux builder, its manual page, the Windows
# builder beside it and the examples. Nothing of the build tree goes in.
include(GNUInstallDirs)

get_filename_component(sfx_windows_programs ${SFX_STUB} DIRECTORY)
set(sfx_man_source ${CMAKE_SOURCE_DIR}/builder/sfxbuild.1)
set(sfx_man_page ${CMAKE_BINARY_DIR}/man/sfxbuild.1.gz)
add_custom_command(OUTPUT ${sfx_man_page}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
  COMMAND gzip -9nc ${sfx_man_source} > ${sfx_man_page}
  DEPENDS ${sfx_man_source} VERBATIM)
add_custom_target(sfx_man_page ALL DEPENDS ${sfx_man_page})

install(TARGETS sfxbuild RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${sfx_man_page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${sfx_windows_programs}/sfxbuild.exe DESTINATION ${CMAKE_INSTALL_DATADIR}/sfxkit)
# Packages built from the examples in the clone stay out.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/examples/ DESTINATION ${CMAKE_INSTALL_DATADIR}/sfxkit/examples
  PATTERN "*.exe" EXCLUDE)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME sfxkit)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "builds self-extracting installation packages for 32-bit Windows")
set(CPACK_PACKAGE_CONTACT "sfxkit maintainers <sfxkit@example.org>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/cpack)
set(CPACK_OUTPUT_FILE_PREFIX ${CMAKE_SOURCE_DIR}/out)
set(CPACK_DEBIAN_FILE_NAME sfxkit_${PROJECT_VERSION}_amd64.deb)
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE amd64)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Packages run on Windows; on Linux they can be tried under Wine.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "wine")
set(CPACK_STRIP_FILES ON)
include(CPack)

# `cpack -G DEB` in the build folder makes one Debian package of everything
# `cmake --install` installs: the programs, the engine library with its
# SONAME, its headers, archive and pkg-config file, the desktop entry, icon
# and MIME types, the manual page and the bash completion. Its
# dependencies are computed from the programs' shared libraries by
# dpkg-shlibdeps, never typed here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tessel-studio)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Workbench for Bitcoin locking and unlocking scripts")
set(CPACK_PACKAGE_DESCRIPTION
    "Write, run and debug Bitcoin scripts and Tessel programs: the Qt studio, the tessel command-line tool (with a language server and a debug adapter for editors) and the TesselEngine library.")
set(CPACK_PACKAGE_CONTACT "Tessel Studio developers <tessel-studio@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The programs need the engine library of this same package: dpkg-shlibdeps
# finds it among the package's own files.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${PROJECT_BINARY_DIR}/engine)
include(CPack)

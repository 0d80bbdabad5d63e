# SPDX-License-Identifier: MIT
# The Debian package of both programs: `cpack` in the build folder (or `cmake --build build
# --target package`) writes varnholt_<version>_<arch>.deb from the install rules. The shared
# libraries' packages are found by dpkg-shlibdeps (dpkg-dev and file must be installed).

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME varnholt)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Varnholt developers")
set(CPACK_PACKAGE_CONTACT "${VARNHOLT_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "hydraulic design of water pipes (Chinese user interface)")
# The extended description, in lines that stay under 80 characters once Debian indents them.
set(CPACK_PACKAGE_DESCRIPTION
  "A desktop calculator for water pipes: from the design flow, the pipe
material, its size and its length it computes the velocity, the hydraulic
gradient and the friction, local and total head losses of steel, cast-iron,
asbestos-cement, plastic and UPVC pressure pipes and of reinforced-concrete
pipes flowing full or partly full. The window's text is in Chinese.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${VARNHOLT_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${VARNHOLT_HOMEPAGE_URL}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time, so invisible to dpkg-shlibdeps: Qt's own Chinese texts (the standard
# buttons and dialogs).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-translations-l10n")
# No font package: the window carries its own subset of a CJK font (the Chinese captions and
# messages), and the message boxes and menus take from it the glyphs the system lacks.
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)

include(CPack)

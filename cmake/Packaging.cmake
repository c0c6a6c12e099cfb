# `make package` (cpack -G DEB): a Debian package of what cmake/Install.cmake installs, with its
# library dependencies computed by dpkg-shlibdeps and the program stripped.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ggt)
set(CPACK_PACKAGE_VENDOR "ggt-Entwickler")
set(CPACK_PACKAGE_CONTACT "ggt-Entwickler <ggt@ggt-rechner.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "greatest common divisor of two integers, in a window")
set(CPACK_PACKAGE_DESCRIPTION
    "A small desktop program with German texts: type or step two signed 32-bit
integers into its two fields, press Berechnen (calculate), and their
greatest common divisor appears in the result field. It is computed by
Euclid's remainder recursion and keeps the sign the recursion leaves, so 12
and -18 give -6.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's catalogues, from which Qt's own texts in the window (a field's context menu, the error
# box's button) come in the desktop's language; dpkg-shlibdeps cannot see data files.
set(CPACK_DEBIAN_PACKAGE_DEPENDS qt6-translations-l10n)
# Qt's Wayland platform plugin, so the program runs natively on a Wayland desktop.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-wayland)

include(CPack)

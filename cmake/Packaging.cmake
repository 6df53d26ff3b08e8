# One Debian package, quillo, holding quillo, quillo-render and uploader: they are used
# together in the same office, share the fonts and Qt's Hungarian translation, and are
# released from one source tree at one version.
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "quillo")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "report printing and race data transfer for the race office")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "quillo turns a report job (bracket markup in code page 852) into RTF and prints it or shows\n"
       "a print preview; quillo-render lays out, renders, prints and exports RTF to PDF and PNG\n"
       "with the same engine; uploader moves race data between the working directory and the\n"
       "organisation's web server.")
# The package's Maintainer field; set it per installation (a placeholder until then).
set(QUILLO_PACKAGE_CONTACT "quillo maintainers <race-office@example.org>"
    CACHE STRING "Maintainer of the Debian package: name <address>")
set(CPACK_PACKAGE_CONTACT "${QUILLO_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_FILE_NAME "DEB-DEFAULT")
set(CPACK_DEBIAN_PACKAGE_SECTION "misc")
set(CPACK_STRIP_FILES ON)

# Libraries the programs link: found by dpkg-shlibdeps. The engine is our own and lives in
# the package, where dpkg-shlibdeps finds it through the programs' run path.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

# Needed at run time but not linked, so dpkg-shlibdeps cannot see them: the fonts the engine
# substitutes for Arial, Times New Roman and Courier New and for Wingdings bullets, Qt's own
# texts in Hungarian, and lpstat/lpoptions for choosing a printer by hand. Qt's xcb and
# offscreen platform plugins ship in libqt6gui6, which is linked. Printing goes to CUPS
# directly (libcups2, linked).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2, fonts-dejavu-core, qt6-translations-l10n, cups-client")

include(CPack)

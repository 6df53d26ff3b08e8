# One Debian package, quillo, holding quillo, quillo-render and uploader: they are used
# together in the same office, share the fonts and Qt's Hungarian translation, and are
# released from one source tree at one version.
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "quillo")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
# Debian's description: a synopsis under 80 columns, then lines of at most 80 columns.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "report printing and race data transfer for the race office")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "quillo turns a report job (bracket markup in code page 852) into RTF and\n"
       "prints it or shows a print preview; quillo-render lays out, renders, prints\n"
       "and exports RTF to PDF and PNG with the same engine; uploader moves race data\n"
       "between the working directory and the organisation's web server.")
# The one place that names the maintainer: the package's Maintainer field and the
# changelog's entries. Set it per installation; the default is a placeholder.
set(QUILLO_PACKAGE_CONTACT "Race Office Software Team <race-office@example.org>"
    CACHE STRING "Maintainer of the Debian package: name <address>")
set(CPACK_PACKAGE_CONTACT "${QUILLO_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_FILE_NAME "DEB-DEFAULT")
set(CPACK_DEBIAN_PACKAGE_SECTION "misc")
set(CPACK_STRIP_FILES ON)

# Libraries the programs link: found by dpkg-shlibdeps, which finds our own engine in its
# private folder through the programs' run path.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

# Needed at run time but not linked, so dpkg-shlibdeps cannot see them: libcups2, which the
# programs load only to print (dlopen; 1.7 brought httpConnect2), the fonts the engine
# substitutes for Arial, Times New Roman, Courier New, Calibri and Cambria and for Wingdings
# bullets, the hyphenation patterns for automatic hyphenation, Qt's own texts in Hungarian,
# and lpstat/lpoptions for choosing a printer by hand.
# Qt's xcb and offscreen platform plugins ship in libqt6gui6, which is linked.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libcups2 (>= 1.7.0), fonts-liberation2, fonts-crosextra-carlito, fonts-crosextra-caladea, fonts-dejavu-core, hyphen-en-us, hyphen-hu, qt6-translations-l10n, cups-client")

# What Debian asks of every package's documentation folder: the copyright in its
# machine-readable form and the changelog, compressed (a native package's changelog.gz).
set(QUILLO_DOC_DIR "${CMAKE_INSTALL_DATADIR}/doc/quillo")
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright DESTINATION ${QUILLO_DOC_DIR})
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.in ${PROJECT_BINARY_DIR}/packaging/changelog @ONLY)
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/packaging/changelog.gz
  COMMAND gzip -9nc ${PROJECT_BINARY_DIR}/packaging/changelog > ${PROJECT_BINARY_DIR}/packaging/changelog.gz
  DEPENDS ${PROJECT_BINARY_DIR}/packaging/changelog
  COMMENT "Compressing the changelog")
install(FILES ${PROJECT_BINARY_DIR}/packaging/changelog.gz DESTINATION ${QUILLO_DOC_DIR})

# uploader has a menu entry; quillo runs inside a job folder the results program prepares
# and gets none.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/uploader.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

# Every file made at build time only to be installed (compressed manual pages, changelog).
get_property(made_files GLOBAL PROPERTY QUILLO_PACKAGE_FILE_TARGETS)
add_custom_target(package_files ALL DEPENDS ${PROJECT_BINARY_DIR}/packaging/changelog.gz)
add_dependencies(package_files ${made_files})

include(CPack)

# Where the programs' private parts go under the install prefix. The engine is ours alone:
# quillo binds it by file name and quillo-render links it, nothing else may, so it sits in
# a folder of its own under the library folder, unversioned, with no headers, and the
# programs find it through their run path relative to themselves (the prefix may move).
# Under the multiarch folder wherever there is one, as Debian places a package's private
# libraries, whatever the prefix: a package packed from any build then looks the same.
if(CMAKE_LIBRARY_ARCHITECTURE)
  set(QUILLO_PRIVATE_LIBDIR "lib/${CMAKE_LIBRARY_ARCHITECTURE}/quillo")
else()
  set(QUILLO_PRIVATE_LIBDIR "${CMAKE_INSTALL_LIBDIR}/quillo")
endif()
set(QUILLO_PROGRAM_RPATH "$ORIGIN/../${QUILLO_PRIVATE_LIBDIR}")

# A manual page, installed compressed as Debian's policy asks (gzip -n: no name or time
# stamp, so the package is the same from one build to the next).
function(install_man_page source section)
  get_filename_component(name "${source}" NAME)
  set(compressed "${PROJECT_BINARY_DIR}/man/${name}.gz")
  add_custom_command(OUTPUT "${compressed}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${PROJECT_BINARY_DIR}/man"
    COMMAND gzip -9nc "${source}" > "${compressed}"
    DEPENDS "${source}"
    COMMENT "Compressing ${name}")
  add_custom_target("man_${name}" ALL DEPENDS "${compressed}")
  set_property(GLOBAL APPEND PROPERTY QUILLO_PACKAGE_FILE_TARGETS "man_${name}")
  install(FILES "${compressed}" DESTINATION "${CMAKE_INSTALL_MANDIR}/man${section}")
endfunction()

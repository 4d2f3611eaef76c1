# The Debian package, made from the build by `cpack -G DEB`: what cmake --install
# puts in place, under /usr, with the libraries it needs worked out from the
# binaries, and the copyright, changelog and manual page a Debian package carries.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME klavio)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Klavio maintainers <maintainers@users.noreply.c-seed-8dc422b3.example>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The toolkit opens a window through a platform plugin, which the libraries
# only recommend: without it the program could not start on a desktop. The
# Wayland client library is loaded by name when a compositor is asked, so
# the binaries' own links no longer bring it in.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, libwayland-client0")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "touch-typing tutor with lessons, speed tests and a game")
# The summary comes first in the package's description, then these lines.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Klavio teaches touch typing in eight lessons, each adding a few keys, with
practice screens built from the keys that were slowest or mistyped before.
Speed tests in five styles keep a log of results; a teacher can keep several
students, each with a history file of lessons and settings, on one machine.
A keyboard picture shows which finger presses each key, and there is a
reaction game.")
# Directories the install makes are the usual rwxr-xr-x, whatever the umask.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# The changelog is dated by SOURCE_DATE_EPOCH when it is set, so that a
# package made again from the same source is the same.
string(TIMESTAMP KLAVIO_PACKAGE_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
configure_file(${CMAKE_CURRENT_LIST_DIR}/changelog.in ${CMAKE_BINARY_DIR}/packaging/changelog @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/klavio.1 ${CMAKE_BINARY_DIR}/packaging/klavio.1 @ONLY)
# Both go compressed, without a time stamp, as Debian keeps them.
foreach(name changelog klavio.1)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/packaging/${name}.gz
    COMMAND gzip -9nkf ${CMAKE_BINARY_DIR}/packaging/${name}
    DEPENDS ${CMAKE_BINARY_DIR}/packaging/${name})
endforeach()
add_custom_target(klavio_package_docs ALL
  DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog.gz ${CMAKE_BINARY_DIR}/packaging/klavio.1.gz)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright ${CMAKE_BINARY_DIR}/packaging/changelog.gz
  DESTINATION share/doc/klavio)
install(FILES ${CMAKE_BINARY_DIR}/packaging/klavio.1.gz DESTINATION share/man/man1)
include(CPack)

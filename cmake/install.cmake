# Install rules and the Debian packages (CPack). Two components, one package each:
#   homerig         the game and its assets (DATADIR/homerig, which the game finds beside its
#                   executable at run time: src/host/assets.cpp)
#   homerig-server  the server, its systemd unit and system user, an example config, its guide
#
# `cmake --install BUILD --prefix DIR` puts both anywhere (the test install.prefix does that); the
# package preset configures for /usr, the only prefix whose config goes to /etc.

set(HOMERIG_SYSTEMD_UNIT_DIR lib/systemd/system CACHE STRING
  "Folder of the systemd unit, relative to the install prefix")
set(HOMERIG_SYSUSERS_DIR lib/sysusers.d CACHE STRING
  "Folder of the systemd-sysusers file, relative to the install prefix")
# A /usr install keeps its configuration in /etc, as GNUInstallDirs has it; any other prefix in
# PREFIX/etc, a relative folder that --prefix moves with the rest.
if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
  set(server_config_dir /etc/homerig-server)
else()
  set(server_config_dir ${CMAKE_INSTALL_SYSCONFDIR}/homerig-server)
endif()
set(server_doc_dir ${CMAKE_INSTALL_DATADIR}/doc/homerig-server)

# The game.
install(TARGETS homerig RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT homerig)
install(DIRECTORY assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/homerig COMPONENT homerig
  PATTERN web EXCLUDE)

# The server. The unit names the files where a package for this prefix installs them.
install(TARGETS homerig-server RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
  COMPONENT homerig-server)
set(HOMERIG_SERVER_EXECUTABLE ${CMAKE_INSTALL_FULL_BINDIR}/homerig-server)
cmake_path(ABSOLUTE_PATH server_config_dir BASE_DIRECTORY ${CMAKE_INSTALL_PREFIX}
  OUTPUT_VARIABLE server_config_full_dir)
set(HOMERIG_SERVER_CONFIG ${server_config_full_dir}/homerig-server.conf)
cmake_path(ABSOLUTE_PATH server_doc_dir BASE_DIRECTORY ${CMAKE_INSTALL_PREFIX}
  OUTPUT_VARIABLE HOMERIG_SERVER_DOC_DIR)
set(packaging ${CMAKE_CURRENT_BINARY_DIR}/packaging)
configure_file(packaging/homerig-server.service.in ${packaging}/homerig-server.service @ONLY)
install(FILES ${packaging}/homerig-server.service DESTINATION ${HOMERIG_SYSTEMD_UNIT_DIR}
  COMPONENT homerig-server)
install(FILES packaging/homerig-server.sysusers DESTINATION ${HOMERIG_SYSUSERS_DIR}
  RENAME homerig-server.conf COMPONENT homerig-server)
# It may come to hold the admin token: readable by the service's group only (the package's
# postinst hands it to the group).
# The browser game's site, when this tree has one (./dev web builds it), goes with the server,
# and the example config serves it.
set(HOMERIG_WEB_SITE ${CMAKE_SOURCE_DIR}/build/web/site CACHE PATH "the browser game's site")
set(web_site_dir ${CMAKE_INSTALL_DATADIR}/homerig-server/web)
if(EXISTS ${HOMERIG_WEB_SITE}/index.html)
  install(DIRECTORY ${HOMERIG_WEB_SITE}/ DESTINATION ${web_site_dir} COMPONENT homerig-server)
  set(HOMERIG_SERVER_WEB_ROOT "web_root = ${CMAKE_INSTALL_FULL_DATADIR}/homerig-server/web")
else()
  set(HOMERIG_SERVER_WEB_ROOT
    "#web_root = ${CMAKE_INSTALL_FULL_DATADIR}/homerig-server/web  (this package was built without it)")
endif()
configure_file(packaging/homerig-server.conf ${packaging}/homerig-server.conf @ONLY)
install(FILES ${packaging}/homerig-server.conf DESTINATION ${server_config_dir}
  PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ COMPONENT homerig-server)
install(FILES docs/server.md DESTINATION ${server_doc_dir} COMPONENT homerig-server)

# The Debian packages: `cmake --workflow --preset package` builds them into build/package/.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_VENDOR homerig)
set(CPACK_PACKAGE_CONTACT "homerig developers <homerig@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL homerig homerig-server)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

set(CPACK_DEBIAN_HOMERIG_PACKAGE_NAME homerig)
set(CPACK_DEBIAN_HOMERIG_PACKAGE_SECTION games)
set(CPACK_DEBIAN_HOMERIG_PACKAGE_DEPENDS fonts-noto-core)
# The first line is the package's synopsis; CPack wraps the rest.
set(CPACK_COMPONENT_HOMERIG_DESCRIPTION "idle mining game
Buy home computers, upgrade and cool them, pay the bank, trade mined bitcoin for dollars and \
compete with friends on a homerig-server. Plays in a desktop window, or headless with --script.")

set(CPACK_DEBIAN_HOMERIG-SERVER_PACKAGE_NAME homerig-server)
set(CPACK_DEBIAN_HOMERIG-SERVER_PACKAGE_SECTION games)
set(CPACK_DEBIAN_HOMERIG-SERVER_PACKAGE_DEPENDS "systemd | adduser")
set(CPACK_COMPONENT_HOMERIG-SERVER_DESCRIPTION "game server of homerig
The HTTP server every online feature of the homerig game talks to, with its data in SQLite. It \
runs as the systemd service homerig-server under a system user of its own.")
configure_file(packaging/debian/postinst.in ${packaging}/debian/postinst @ONLY
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ
    WORLD_EXECUTE)
file(WRITE ${packaging}/debian/conffiles "${HOMERIG_SERVER_CONFIG}\n")
set(CPACK_DEBIAN_HOMERIG-SERVER_PACKAGE_CONTROL_EXTRA ${packaging}/debian/postinst
  ${CMAKE_CURRENT_SOURCE_DIR}/packaging/debian/prerm
  ${CMAKE_CURRENT_SOURCE_DIR}/packaging/debian/postrm ${packaging}/debian/conffiles)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)

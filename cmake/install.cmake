# Install rules and the Debian packages (CPack). Two components, one package each:
#   homerig         the game (in /usr/games for a /usr install) and its assets (DATADIR/homerig,
#                   which the game finds beside its executable at run time: src/host/assets.cpp),
#                   its menu entry, icons, AppStream data and manual page
#   homerig-server  the server, its systemd unit and system user, an example config, its guides,
#                   the backup script and timer, the deployment examples and manual page, the
#                   operator's console page (DATADIR/homerig-server/console)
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

find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(packaging ${CMAKE_CURRENT_BINARY_DIR}/packaging)
set(game_doc_dir ${CMAKE_INSTALL_DATADIR}/doc/homerig)
set(man_dir ${CMAKE_INSTALL_MANDIR})

# Both packages' copyright file and changelog; Debian keeps the changelog compressed.
add_custom_command(OUTPUT ${packaging}/changelog.gz
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/tools/gzip_n.py
    ${CMAKE_CURRENT_SOURCE_DIR}/packaging/debian/changelog ${packaging}/changelog.gz
  DEPENDS packaging/debian/changelog tools/gzip_n.py)

# A manual page for each executable, made from its --help by running it once it is built.
function(homerig_manpage target section summary)
  set(page ${packaging}/${target}.${section}.gz)
  add_custom_command(OUTPUT ${page}
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/tools/make_manpage.py
      --section ${section} --summary ${summary}
      --extra ${CMAKE_CURRENT_SOURCE_DIR}/packaging/man/${target}.${section}.extra
      $<TARGET_FILE:${target}> ${ARGN} ${page}
    DEPENDS ${target} tools/make_manpage.py packaging/man/${target}.${section}.extra VERBATIM)
  set(${target}_manpage ${page} PARENT_SCOPE)
endfunction()
homerig_manpage(homerig 6 "idle mining game")
homerig_manpage(homerig-server 1 "game server of homerig" serve admin)
add_custom_target(homerig_package_docs ALL
  DEPENDS ${packaging}/changelog.gz ${homerig_manpage} ${homerig-server_manpage})

# The game. The desktop entry and the assets' own copy of the icons go elsewhere.
install(TARGETS homerig RUNTIME DESTINATION ${HOMERIG_GAME_BINDIR} COMPONENT homerig)
install(DIRECTORY assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/homerig COMPONENT homerig
  PATTERN homerig.desktop EXCLUDE PATTERN icons EXCLUDE PATTERN web EXCLUDE)
install(FILES ${homerig_manpage} DESTINATION ${man_dir}/man6 COMPONENT homerig)
install(FILES packaging/copyright ${packaging}/changelog.gz DESTINATION ${game_doc_dir}
  COMPONENT homerig)
# The desktop's way in, for a game built with its window: the menu entry, its icons where desktops
# look for them, and what software centres show (AppStream). The id and the screenshots' address
# are the project's home on the web.
get_target_property(game_definitions homerig COMPILE_DEFINITIONS)
if("HOMERIG_HAVE_WINDOW=1" IN_LIST game_definitions)
  set(HOMERIG_APP_ID io.github.homerig.homerig CACHE STRING
    "The game's AppStream id (reverse domain name)")
  set(HOMERIG_SCREENSHOT_URL https://homerig.github.io/images CACHE STRING
    "Web folder of docs/images/, where software centres fetch the screenshots")
  configure_file(packaging/homerig.metainfo.xml.in
    ${packaging}/${HOMERIG_APP_ID}.metainfo.xml @ONLY)
  install(FILES assets/homerig.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications
    COMPONENT homerig)
  install(DIRECTORY assets/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons COMPONENT homerig)
  install(FILES ${packaging}/${HOMERIG_APP_ID}.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT homerig)
endif()

# The server. The unit names the files where a package for this prefix installs them.
install(TARGETS homerig-server RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
  COMPONENT homerig-server)
set(HOMERIG_SERVER_EXECUTABLE ${CMAKE_INSTALL_FULL_BINDIR}/homerig-server)
cmake_path(ABSOLUTE_PATH server_config_dir BASE_DIRECTORY ${CMAKE_INSTALL_PREFIX}
  OUTPUT_VARIABLE server_config_full_dir)
set(HOMERIG_SERVER_CONFIG ${server_config_full_dir}/homerig-server.conf)
cmake_path(ABSOLUTE_PATH server_doc_dir BASE_DIRECTORY ${CMAKE_INSTALL_PREFIX}
  OUTPUT_VARIABLE HOMERIG_SERVER_DOC_DIR)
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
install(FILES docs/server.md docs/alerting.md DESTINATION ${server_doc_dir}
  COMPONENT homerig-server)
install(FILES ${homerig-server_manpage} DESTINATION ${man_dir}/man1 COMPONENT homerig-server)
install(FILES packaging/copyright ${packaging}/changelog.gz DESTINATION ${server_doc_dir}
  COMPONENT homerig-server)
# Ready-made pieces the operator turns on: the alert rules, a container and a compose file.
install(FILES deploy/homerig-alerts.yml deploy/Containerfile deploy/compose.yaml
  deploy/nginx-compose.conf deploy/nginx-homerig.conf DESTINATION ${server_doc_dir}/examples COMPONENT homerig-server)
# Nightly backups with rotation: the script, and a timer the operator enables.
set(HOMERIG_SERVER_BACKUP ${CMAKE_INSTALL_FULL_LIBEXECDIR}/homerig-server/homerig-server-backup)
configure_file(packaging/backup/homerig-server-backup.in ${packaging}/homerig-server-backup @ONLY
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ
    WORLD_EXECUTE)
configure_file(packaging/backup/homerig-server-backup.service.in
  ${packaging}/homerig-server-backup.service @ONLY)
install(PROGRAMS ${packaging}/homerig-server-backup
  DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/homerig-server COMPONENT homerig-server)
install(FILES ${packaging}/homerig-server-backup.service packaging/backup/homerig-server-backup.timer
  DESTINATION ${HOMERIG_SYSTEMD_UNIT_DIR} COMPONENT homerig-server)
# lintian's reading of what is meant (each override says why).
install(FILES packaging/debian/homerig-server.lintian-overrides
  DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME homerig-server
  COMPONENT homerig-server)
# The operator's console page, as the build laid it out (server/CMakeLists.txt).
install(DIRECTORY ${HOMERIG_CONSOLE_BUILD_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/homerig-server/console
  COMPONENT homerig-server)

# The Debian packages: `cmake --workflow --preset package` builds them into build/package/.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_VENDOR homerig)
set(HOMERIG_PACKAGE_MAINTAINER "homerig developers <homerig@users.noreply.example.org>"
  CACHE STRING "Maintainer field of the Debian packages")
set(CPACK_PACKAGE_CONTACT ${HOMERIG_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SOURCE homerig)
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL homerig homerig-server)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

set(CPACK_DEBIAN_HOMERIG_PACKAGE_NAME homerig)
set(CPACK_DEBIAN_HOMERIG_PACKAGE_SECTION games)
set(CPACK_DEBIAN_HOMERIG_PACKAGE_DEPENDS fonts-noto-core)
# The first line is the package's synopsis; the lines after it are the long description as
# dpkg shows it (CPack indents them), so they are wrapped here.
set(CPACK_COMPONENT_HOMERIG_DESCRIPTION "idle mining game
Buy home computers, upgrade and cool them, pay the bank, trade mined
bitcoin for dollars and compete with friends on a homerig-server.
Plays in a desktop window, or headless with --script.")

set(CPACK_DEBIAN_HOMERIG-SERVER_PACKAGE_NAME homerig-server)
set(CPACK_DEBIAN_HOMERIG-SERVER_PACKAGE_SECTION net)
# adduser makes the system user where systemd-sysusers is not there (a container).
set(CPACK_DEBIAN_HOMERIG-SERVER_PACKAGE_DEPENDS adduser)
set(CPACK_COMPONENT_HOMERIG-SERVER_DESCRIPTION "game server of homerig
The HTTP server every online feature of the homerig game talks to, with
its data in SQLite or PostgreSQL. It runs as the systemd service
homerig-server under a system user of its own.")
configure_file(packaging/debian/postinst.in ${packaging}/debian/postinst @ONLY
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ
    WORLD_EXECUTE)
file(WRITE ${packaging}/debian/conffiles "${HOMERIG_SERVER_CONFIG}\n")
set(CPACK_DEBIAN_HOMERIG-SERVER_PACKAGE_CONTROL_EXTRA ${packaging}/debian/postinst
  ${CMAKE_CURRENT_SOURCE_DIR}/packaging/debian/prerm
  ${CMAKE_CURRENT_SOURCE_DIR}/packaging/debian/postrm ${packaging}/debian/conffiles)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)

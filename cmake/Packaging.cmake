# What the two Debian packages hold, and how CPack builds them (scripts/package.sh):
#   zarnimix         the app, its data files, a desktop entry with the app's drawn icon in the hicolor sizes,
#                    AppStream metainfo and the man page
#   zarnimix-server  the room service, its default settings in /etc/zarnimix, a systemd unit and the man page
# The icons and man pages are made at build time (targets zx_icons, zx_man) from the programs themselves.
set(ZX_PKG_DIR ${CMAKE_BINARY_DIR}/packaging)
# Installing (and so CPack) takes what was built; scripts/package.sh builds the programs it needs first,
# rather than every test and benchmark.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
set(ZX_ICON_SIZES 16 24 32 48 64 128 256 512)

set(icon_args "")
set(icon_files "")
foreach(size ${ZX_ICON_SIZES})
  set(out ${ZX_PKG_DIR}/icons/${size}x${size}/apps/de.tovar.zarnimix.png)
  list(APPEND icon_args ${size} ${out})
  list(APPEND icon_files ${out})
endforeach()
add_custom_command(OUTPUT ${icon_files}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${ZX_PKG_DIR}/icons
  COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=dummy $<TARGET_FILE:zarnimix-pictures> app_icon ${icon_args}
  DEPENDS zarnimix-pictures
  COMMENT "Painting the app's icon in the hicolor sizes")
foreach(size ${ZX_ICON_SIZES})
  file(MAKE_DIRECTORY ${ZX_PKG_DIR}/icons/${size}x${size}/apps)
endforeach()
add_custom_target(zx_icons DEPENDS ${icon_files})

find_program(HELP2MAN help2man)
set(man_app ${ZX_PKG_DIR}/zarnimix.6.gz)
set(man_server ${ZX_PKG_DIR}/zarnimix-server.8.gz)
if(HELP2MAN)
  add_custom_command(OUTPUT ${man_app}
    COMMAND ${HELP2MAN} --no-info --section 6 --source "Zarnimix ${PROJECT_VERSION}" --manual "Games"
            --name "party games and arcade games in one app" --include ${CMAKE_SOURCE_DIR}/packaging/zarnimix.h2m
            --output ${ZX_PKG_DIR}/zarnimix.6 $<TARGET_FILE:zarnimix>
    COMMAND gzip -9nf ${ZX_PKG_DIR}/zarnimix.6
    DEPENDS zarnimix ${CMAKE_SOURCE_DIR}/packaging/zarnimix.h2m
    COMMENT "Writing the man page of zarnimix from its --help")
  add_custom_command(OUTPUT ${man_server}
    COMMAND ${HELP2MAN} --no-info --section 8 --source "Zarnimix ${PROJECT_VERSION}" --manual "System Administration"
            --name "the room service of the Zarnimix party games"
            --include ${CMAKE_SOURCE_DIR}/packaging/zarnimix-server.h2m --output ${ZX_PKG_DIR}/zarnimix-server.8
            $<TARGET_FILE:zarnimix-server>
    COMMAND gzip -9nf ${ZX_PKG_DIR}/zarnimix-server.8
    DEPENDS zarnimix-server ${CMAKE_SOURCE_DIR}/packaging/zarnimix-server.h2m
    COMMENT "Writing the man page of zarnimix-server from its --help")
  add_custom_target(zx_man DEPENDS ${man_app} ${man_server})
endif()

set(ZX_VERSION ${PROJECT_VERSION})
configure_file(${CMAKE_SOURCE_DIR}/packaging/de.tovar.zarnimix.metainfo.xml ${ZX_PKG_DIR}/de.tovar.zarnimix.metainfo.xml
               @ONLY)

# ---- zarnimix ----
install(TARGETS zarnimix RUNTIME DESTINATION games COMPONENT app)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION share/zarnimix/assets COMPONENT app)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/de.tovar.zarnimix.desktop DESTINATION share/applications COMPONENT app)
install(FILES ${ZX_PKG_DIR}/de.tovar.zarnimix.metainfo.xml DESTINATION share/metainfo COMPONENT app)
install(DIRECTORY ${ZX_PKG_DIR}/icons/ DESTINATION share/icons/hicolor COMPONENT app)
install(FILES ${man_app} DESTINATION share/man/man6 COMPONENT app OPTIONAL)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright DESTINATION share/doc/zarnimix COMPONENT app)

# ---- zarnimix-server ----
if(TARGET zarnimix-server)
  install(TARGETS zarnimix-server RUNTIME DESTINATION sbin COMPONENT server)
  # What the web service serves: the question bank and the house adverts' creatives.
  install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/quiz ${CMAKE_SOURCE_DIR}/assets/ads
          DESTINATION share/zarnimix-server/assets COMPONENT server)
  install(FILES ${CMAKE_SOURCE_DIR}/packaging/zarnimix-server.toml DESTINATION /etc/zarnimix COMPONENT server)
  install(FILES ${CMAKE_SOURCE_DIR}/packaging/zarnimix-server.service DESTINATION /lib/systemd/system COMPONENT server)
  install(FILES ${man_server} DESTINATION share/man/man8 COMPONENT server OPTIONAL)
  install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright DESTINATION share/doc/zarnimix-server COMPONENT server)
  install(FILES ${CMAKE_SOURCE_DIR}/docs/web-api.md DESTINATION share/doc/zarnimix-server COMPONENT server OPTIONAL)
  if(EXISTS ${CMAKE_SOURCE_DIR}/docs/operations.md)
    install(FILES ${CMAKE_SOURCE_DIR}/docs/operations.md DESTINATION share/doc/zarnimix-server COMPONENT server)
  endif()
endif()

# ---- CPack ----
file(WRITE ${ZX_PKG_DIR}/conffiles "/etc/zarnimix/zarnimix-server.toml\n")
foreach(script postinst prerm postrm)
  configure_file(${CMAKE_SOURCE_DIR}/packaging/server-${script} ${ZX_PKG_DIR}/server/${script} COPYONLY)
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zarnimix)
set(CPACK_PACKAGE_VENDOR "Tovar")
set(CPACK_PACKAGE_CONTACT "Tovar <zarnimix@tovar.de>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_OUTPUT_FILE_PREFIX ${CMAKE_BINARY_DIR}/packages)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL app server)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://tovar.de/zarnimix")

set(CPACK_DEBIAN_APP_PACKAGE_NAME zarnimix)
set(CPACK_DEBIAN_APP_PACKAGE_SECTION games)
set(CPACK_DEBIAN_APP_PACKAGE_DEPENDS "fonts-dejavu-core")
# Names in other scripts and emoji are drawn with these where they are installed (see ZX_FALLBACK_FONTS).
set(CPACK_DEBIAN_APP_PACKAGE_RECOMMENDS "fonts-noto-cjk | fonts-droid-fallback, fonts-noto-color-emoji")
set(CPACK_COMPONENT_APP_DESCRIPTION "party games and arcade games in one app
Five party games (rock-paper-scissors, memory, quiz, bingo and tic-tac-toe)
against the computer, online against random players, or with friends in a
private room met by a four-digit code; quick arcade games to play alone; a
coin balance and a daily coin wheel.")

set(CPACK_DEBIAN_SERVER_PACKAGE_NAME zarnimix-server)
set(CPACK_DEBIAN_SERVER_PACKAGE_SECTION net)
set(CPACK_DEBIAN_SERVER_PACKAGE_CONTROL_EXTRA
    "${ZX_PKG_DIR}/conffiles;${ZX_PKG_DIR}/server/postinst;${ZX_PKG_DIR}/server/prerm;${ZX_PKG_DIR}/server/postrm")
set(CPACK_DEBIAN_SERVER_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_COMPONENT_SERVER_DESCRIPTION "room service of the Zarnimix party games
The realtime multiplayer service the online games of Zarnimix play through
(rooms over WebSocket, health and metrics), with the maker's small web API.
Runs under systemd as a user of its own.")

include(CPack)

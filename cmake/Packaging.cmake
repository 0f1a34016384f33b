# Installation of the program's desktop files and the Debian package (CPack DEB).
include(GNUInstallDirs)

# The hicolor PNG icons are drawn by the program's own icon code, off screen.
add_executable(velmora_render_icons ${PROJECT_SOURCE_DIR}/src/app/tools/render_icons.cpp)
target_link_libraries(velmora_render_icons PRIVATE velmora_app velmora_warnings)
set(VELMORA_ICON_SIZES 16 22 24 32 48 64 128 256)
set(VELMORA_ICON_DIR ${PROJECT_BINARY_DIR}/icons)
set(VELMORA_ICON_FILES)
foreach(size ${VELMORA_ICON_SIZES})
    list(APPEND VELMORA_ICON_FILES ${VELMORA_ICON_DIR}/${size}x${size}/apps/velmora.png)
endforeach()
add_custom_command(OUTPUT ${VELMORA_ICON_FILES}
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0
            $<TARGET_FILE:velmora_render_icons> ${VELMORA_ICON_DIR}
    DEPENDS velmora_render_icons
    COMMENT "Drawing the hicolor icons")

# Manual page and package changelog, compressed as Debian wants them.
set(VELMORA_GZIPPED ${PROJECT_BINARY_DIR}/velmora.1.gz ${PROJECT_BINARY_DIR}/changelog.gz)
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/velmora.1.gz
    COMMAND gzip -9n -c ${PROJECT_SOURCE_DIR}/data/velmora.1 > ${PROJECT_BINARY_DIR}/velmora.1.gz
    DEPENDS ${PROJECT_SOURCE_DIR}/data/velmora.1)
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/changelog.gz
    COMMAND gzip -9n -c ${PROJECT_SOURCE_DIR}/data/debian/changelog > ${PROJECT_BINARY_DIR}/changelog.gz
    DEPENDS ${PROJECT_SOURCE_DIR}/data/debian/changelog)
add_custom_target(velmora_desktop_files ALL DEPENDS ${VELMORA_ICON_FILES} ${VELMORA_GZIPPED})

install(DIRECTORY ${VELMORA_ICON_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES ${PROJECT_SOURCE_DIR}/data/org.orvanti.velmora.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PROJECT_BINARY_DIR}/velmora.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/data/debian/copyright ${PROJECT_BINARY_DIR}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/velmora)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velmora)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Velmora")
set(CPACK_PACKAGE_CONTACT "Velmora maintainers <velmora@velmora.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "world clocks of any time zone on the desktop")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Velmora keeps any number of small clock windows on the desktop, each showing
the time of its own zone with its own daylight-saving rule, caption template,
colours and 12- or 24-hour format. It lives in the system tray, whose icon
hides or shows all clocks at once.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT) # velmora_<version>_<arch>.deb
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# qt6-wayland: native Wayland with -platform wayland; qt6-translations-l10n: Qt's own texts (standard
# buttons, the colour dialog, key names) in the user's language, beside the program's built-in ones.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "tzdata, qt6-wayland, qt6-translations-l10n")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/package)
include(CPack)

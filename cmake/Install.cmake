# `cmake --install` lays the program out as a Linux desktop expects (XDG locations under the
# prefix): the program and its library, the .desktop entry, the AppStream metainfo, the MIME type
# of data-source files and the icon in every size.
include(GNUInstallDirs)

set(VANTORA_APP_ID org.vantora.Vantora)
set(VANTORA_DESKTOP_DIR ${CMAKE_SOURCE_DIR}/assets/desktop)

set_target_properties(vantora PROPERTIES INSTALL_RPATH "$ORIGIN/../${CMAKE_INSTALL_LIBDIR}")
install(TARGETS vantora App
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})

install(FILES ${VANTORA_DESKTOP_DIR}/${VANTORA_APP_ID}.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${VANTORA_DESKTOP_DIR}/${VANTORA_APP_ID}.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${VANTORA_DESKTOP_DIR}/${VANTORA_APP_ID}.mime.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME ${VANTORA_APP_ID}.xml)
install(FILES ${VANTORA_DESKTOP_DIR}/icons/${VANTORA_APP_ID}.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size 16 24 32 48 64 128 256 512)
    install(FILES ${VANTORA_DESKTOP_DIR}/icons/${VANTORA_APP_ID}-${size}.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
        RENAME ${VANTORA_APP_ID}.png)
endforeach()

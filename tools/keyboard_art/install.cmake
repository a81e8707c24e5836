# Installs what the desktop needs to show the program: its menu entry and the window
# icon in the hicolor theme. Include it from a folder where install() may be called;
# paths are found from this file, so it works from anywhere in the tree.
get_filename_component(_kc_assets "${CMAKE_CURRENT_LIST_DIR}/../../assets" ABSOLUTE)
include(GNUInstallDirs)
install(FILES "${_kc_assets}/keyboard-chart.desktop"
  DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
foreach(_kc_size 16 32)
  install(FILES "${_kc_assets}/icons/${_kc_size}/keyboard-chart.png"
    DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${_kc_size}x${_kc_size}/apps")
endforeach()
unset(_kc_assets)
unset(_kc_size)

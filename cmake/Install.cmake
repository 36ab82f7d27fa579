# The installed tree and the Debian package:
#   bin/orvandel, bin/orvandel-itemgen     the launcher and the artists' checker
#   lib/orvandel/liborvandel-app.so        the app's module, found from the launcher's folder
#   share/orvandel/itens/                  the artwork
#   share/applications/<id>.desktop        the menu entry
#   share/icons/hicolor/*/apps/<id>.*      the icon, as SVG and at the theme's PNG sizes
#   share/metainfo/<id>.metainfo.xml       what software centres show
include(GNUInstallDirs)

# The app's reverse-DNS id: the desktop entry's and metainfo's names, the icon's, and the
# window's class, which ties the window to its entry.
set(ORVANDEL_APP_ID "app.orvandel.Orvandel" CACHE STRING "The app's reverse-DNS id")

set(ORVANDEL_MODULE_INSTALL_DIR lib/orvandel)
set(ORVANDEL_ART_INSTALL_DIR ${CMAKE_INSTALL_DATADIR}/orvandel/itens)
# The launcher finds the module and the art from its own folder, so that an installed tree
# works wherever it lies.
file(RELATIVE_PATH module_from_bin /prefix/${CMAKE_INSTALL_BINDIR} /prefix/${ORVANDEL_MODULE_INSTALL_DIR})
file(RELATIVE_PATH art_from_bin /prefix/${CMAKE_INSTALL_BINDIR} /prefix/${ORVANDEL_ART_INSTALL_DIR})
target_compile_definitions(orvandel PRIVATE ORVANDEL_MODULE_FROM_BIN="${module_from_bin}"
  ORVANDEL_VERSION="${PROJECT_VERSION}" ORVANDEL_APP_ID="${ORVANDEL_APP_ID}")

# The icon, drawn into the module for the window (_NET_WM_ICON) and at the theme's sizes.
set(icon_svg ${PROJECT_SOURCE_DIR}/data/orvandel.svg)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${icon_svg})
file(READ ${icon_svg} ORVANDEL_ICON_SVG)
configure_file(${PROJECT_SOURCE_DIR}/data/AppIcon.h.in ${CMAKE_BINARY_DIR}/generated/AppIcon.h @ONLY)
target_include_directories(orvandel-app PRIVATE ${CMAKE_BINARY_DIR}/generated)
target_compile_definitions(orvandel-app PRIVATE ORVANDEL_ART_FROM_BIN="${art_from_bin}")

add_executable(orvandel-iconpng tools/iconpng/main.cpp)
target_link_libraries(orvandel-iconpng PRIVATE PkgConfig::RSVG PkgConfig::CAIRO orv_warnings)
set(ORVANDEL_ICON_SIZES 16 22 24 32 48 64 128 256 512)
set(icon_pngs)
foreach(size ${ORVANDEL_ICON_SIZES})
  set(png ${CMAKE_BINARY_DIR}/icons/${size}x${size}/${ORVANDEL_APP_ID}.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${size}x${size}
    COMMAND orvandel-iconpng ${icon_svg} ${size} ${png}
    DEPENDS orvandel-iconpng ${icon_svg} VERBATIM)
  list(APPEND icon_pngs ${png})
  install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(icons ALL DEPENDS ${icon_pngs})

configure_file(data/orvandel.desktop.in ${CMAKE_BINARY_DIR}/data/${ORVANDEL_APP_ID}.desktop @ONLY)
configure_file(data/orvandel.metainfo.xml.in ${CMAKE_BINARY_DIR}/data/${ORVANDEL_APP_ID}.metainfo.xml @ONLY)

install(TARGETS orvandel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET orvandel-itemgen)
  install(TARGETS orvandel-itemgen RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(TARGETS orvandel-app LIBRARY DESTINATION ${ORVANDEL_MODULE_INSTALL_DIR})
install(DIRECTORY ${ORVANDEL_ASSETS_DIR}/ DESTINATION ${ORVANDEL_ART_INSTALL_DIR})
install(FILES ${icon_svg} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${ORVANDEL_APP_ID}.svg)
install(FILES ${CMAKE_BINARY_DIR}/data/${ORVANDEL_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_BINARY_DIR}/data/${ORVANDEL_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# Debian's package documents: the copyright and the changelog, compressed as dpkg wants it.
set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/orvandel)
set(changelog ${CMAKE_BINARY_DIR}/data/changelog.gz)
find_program(GZIP gzip)
if(GZIP)
  add_custom_command(OUTPUT ${changelog}
    COMMAND sh -c "\"$1\" -9nc \"$2\" > \"$3\"" sh ${GZIP} ${PROJECT_SOURCE_DIR}/data/changelog ${changelog}
    DEPENDS ${PROJECT_SOURCE_DIR}/data/changelog VERBATIM)
  add_custom_target(changelog ALL DEPENDS ${changelog})
  install(FILES ${changelog} DESTINATION ${doc_dir})
endif()
# The manual pages, compressed the same way.
foreach(page orvandel orvandel-itemgen)
  set(man ${CMAKE_BINARY_DIR}/data/${page}.1.gz)
  if(GZIP)
    add_custom_command(OUTPUT ${man}
      COMMAND sh -c "\"$1\" -9nc \"$2\" > \"$3\"" sh ${GZIP} ${PROJECT_SOURCE_DIR}/data/${page}.1 ${man}
      DEPENDS ${PROJECT_SOURCE_DIR}/data/${page}.1 VERBATIM)
    add_custom_target(man-${page} ALL DEPENDS ${man})
    install(FILES ${man} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  endif()
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/data/copyright DESTINATION ${doc_dir})
install(FILES ${PROJECT_SOURCE_DIR}/tools/itemgen/ASSETS.md DESTINATION ${doc_dir})

# cpack -G DEB in the build folder makes the Debian package (scripts/make-deb.sh).
set(CPACK_PACKAGE_NAME orvandel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "The Orvandel makers <hello@orvandel.app>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "make and dress fantasy heroes")
set(CPACK_PACKAGE_DESCRIPTION "Orvandel makes and dresses fantasy heroes: pick one of six models,
dress it part by part from grids of pictures, tint every part, choose a build,
name the hero, keep it in a save slot, share it as a one-line code or export it
as a picture.")
set(CPACK_PACKAGE_HOMEPAGE_URL ${ORVANDEL_SITE_HOST})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Not "games": Debian keeps that section's programs in /usr/games.
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries' packages, from what the programs link (dpkg-shlibdeps).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The module is loaded from lib/orvandel: shlibdeps looks there for it too.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_BINARY_DIR}/src)
# The interface's typeface; emoji in heroes' names draw with the colour font.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-color-emoji")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_GENERATOR DEB)
include(CPack)

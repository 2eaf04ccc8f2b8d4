# Installing and packaging the game like a desktop program:
#   bin/idle-restaurant, bin/idle-restaurant-timeserver
#   share/idle-restaurant/            the assets (the game finds them from its own location)
#   share/doc/idle-restaurant/        licence texts
#   share/applications, share/icons/hicolor, share/metainfo   the menu entry, icons, AppStream
# `cpack -G DEB` in the build folder makes the Debian package from the same rules.

include(GNUInstallDirs)

set(IDLE_APP_ID com.spoonscraper.Spoonscraper)
set(IDLE_VERSION 1.0.0)
set(IDLE_ICON_SIZES 32 48 64 128 256 512)

# A build runs like an install: the game looks for assets/ beside itself when there is no
# share/idle-restaurant/ above it, so no path has to be compiled into the program.
file(CREATE_LINK ${CMAKE_SOURCE_DIR}/assets ${CMAKE_BINARY_DIR}/assets SYMBOLIC)

# Nothing installed may name the build or source folder: __FILE__ and debug information get
# paths relative to the checkout. Applied to every target, whichever folder defined it.
function(idle_map_file_prefixes dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(t ${targets})
    get_target_property(type ${t} TYPE)
    if(type STREQUAL "EXECUTABLE" OR type STREQUAL "STATIC_LIBRARY" OR type STREQUAL "SHARED_LIBRARY")
      target_compile_options(${t} PRIVATE -ffile-prefix-map=${CMAKE_SOURCE_DIR}/=
                                          -ffile-prefix-map=${CMAKE_BINARY_DIR}/=)
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(s ${subdirs})
    idle_map_file_prefixes(${s})
  endforeach()
endfunction()

# The desktop icons are the loading screen's emblem, rasterised by the game's own SVG reader.
add_executable(RenderIcon ${CMAKE_SOURCE_DIR}/tools/icon/RenderIcon.cpp)
target_link_libraries(RenderIcon PRIVATE PkgConfig::SDL2)
set(IDLE_ICON_SVG ${CMAKE_SOURCE_DIR}/assets/art/ui/emblem.svg)
set(icon_pngs)
foreach(size ${IDLE_ICON_SIZES})
  set(png ${CMAKE_BINARY_DIR}/icons/${size}/${IDLE_APP_ID}.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${size}
    COMMAND RenderIcon ${IDLE_ICON_SVG} ${size} ${png}
    DEPENDS RenderIcon ${IDLE_ICON_SVG} VERBATIM)
  list(APPEND icon_pngs ${png})
  install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(icons ALL DEPENDS ${icon_pngs})

idle_map_file_prefixes(${CMAKE_SOURCE_DIR})

# ---- what is installed ----

install(TARGETS idle-restaurant RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The build keeps the time service's short name (tools/TimeServer); installed, it carries the game's.
install(PROGRAMS $<TARGET_FILE:TimeServer> DESTINATION ${CMAKE_INSTALL_BINDIR} RENAME idle-restaurant-timeserver)
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_STRIP}\" \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/idle-restaurant-timeserver\")
  endif()")

# Only what the game reads; assets/ also holds the balance report and notes for the studio.
install(FILES ${CMAKE_SOURCE_DIR}/assets/configuration.json ${CMAKE_SOURCE_DIR}/assets/settings.json
              ${CMAKE_SOURCE_DIR}/assets/animations.json
        DESTINATION ${CMAKE_INSTALL_DATADIR}/idle-restaurant)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/art DESTINATION ${CMAKE_INSTALL_DATADIR}/idle-restaurant
        PATTERN "*.md" EXCLUDE)
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE ${CMAKE_SOURCE_DIR}/THIRD-PARTY-NOTICES
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/idle-restaurant)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/${IDLE_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/${IDLE_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${IDLE_ICON_SVG} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${IDLE_APP_ID}.svg)

# Installs into a temporary prefix and runs the installed game from another folder.
add_test(NAME InstallRunsFromAnyFolder
         COMMAND ${CMAKE_SOURCE_DIR}/tests/install/install-test ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR})
set_tests_properties(InstallRunsFromAnyFolder PROPERTIES TIMEOUT 300)

# ---- the Debian package ----

set(CPACK_PACKAGE_NAME idle-restaurant)
set(CPACK_PACKAGE_VERSION ${IDLE_VERSION})
set(CPACK_PACKAGE_VENDOR "Spoonscraper studio")
set(CPACK_PACKAGE_CONTACT "Spoonscraper studio")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES TRUE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Spoonscraper: grow a restaurant tower from the kitchen up
Kitchens stacked on floors cook food, an elevator carries it down the shaft and waiters serve it
at the counter. The cash buys upgrades, managers, boosts and new floors. A platformer demo ships
in the same program.")
# The libraries it links are found by dpkg-shlibdeps; the font it loads by path is named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# libcurl is loaded when first needed, so the library scan does not see it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libcurl4")
include(CPack)

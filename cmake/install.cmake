# Installing and packaging. The game reads its sounds, tunes and title frames
# from the folder that holds its executable, so all of them go together into
# <prefix>/lib/games/zoff, and <prefix>/games/zoff is a relative link to the
# program there (the game follows the link to find its folder, and the tree may
# be moved as a whole: a scratch root, another prefix). This is Debian's place
# for games: programs in /usr/games, a game's private files under
# /usr/lib/games, which is also right for the program itself; the generated
# data cannot go to /usr/share/games apart from it. A desktop entry, an icon and
# AppStream metadata put the game into a desktop's menu and software centre; a
# manual page, the copyright and the changelog complete it.
include(GNUInstallDirs)

set(ZOFF_INSTALL_DIR lib/games/zoff)
set(ZOFF_GAMES_DIR games)

# Who answers for the package, where the project lives, and the name the
# software centres know the game by (never changed once published).
set(ZOFF_MAINTAINER "Zoff maintainers <maintainers@users.noreply.c-seed-b3bf334f.example>")
set(ZOFF_HOMEPAGE "https://c-seed-b3bf334f.example/zoff")
set(ZOFF_APPSTREAM_ID example.c_seed_b3bf334f.zoff)

set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

install(TARGETS zoff RUNTIME DESTINATION ${ZOFF_INSTALL_DIR})

# The generated files that lie beside the program.
list(TRANSFORM ZOFF_SOUND_FILES PREPEND ${CMAKE_BINARY_DIR}/ OUTPUT_VARIABLE ZOFF_DATA_FILES)
install(FILES ${ZOFF_DATA_FILES} DESTINATION ${ZOFF_INSTALL_DIR})
install(DIRECTORY "${CMAKE_BINARY_DIR}/small title" DESTINATION ${ZOFF_INSTALL_DIR}
        FILES_MATCHING PATTERN "*.bmp")

# The link that starts the game; installed as a link, not as its target.
set(ZOFF_PACKAGING_DIR ${CMAKE_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${ZOFF_PACKAGING_DIR})
file(RELATIVE_PATH ZOFF_LINK_TARGET /prefix/${ZOFF_GAMES_DIR} /prefix/${ZOFF_INSTALL_DIR}/zoff)
file(CREATE_LINK ${ZOFF_LINK_TARGET} ${ZOFF_PACKAGING_DIR}/zoff SYMBOLIC)
install(FILES ${ZOFF_PACKAGING_DIR}/zoff DESTINATION ${ZOFF_GAMES_DIR})

# The desktop entry starts the game by its full path: a launcher's PATH need
# not hold the games' folder (a session started without a login shell). The
# path is known only as the tree is installed (the package's /usr, a scratch
# prefix), so the entry is written then.
install(CODE "
  file(READ [[${CMAKE_SOURCE_DIR}/packaging/zoff.desktop]] entry)
  string(REPLACE @ZOFF_COMMAND@ \"\${CMAKE_INSTALL_PREFIX}/${ZOFF_GAMES_DIR}/zoff\" entry \"\${entry}\")
  file(WRITE [[${ZOFF_PACKAGING_DIR}/zoff.desktop]] \"\${entry}\")
")
install(FILES ${ZOFF_PACKAGING_DIR}/zoff.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/zoff.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
configure_file(${CMAKE_SOURCE_DIR}/packaging/zoff.metainfo.xml.in
               ${ZOFF_PACKAGING_DIR}/${ZOFF_APPSTREAM_ID}.metainfo.xml @ONLY)
install(FILES ${ZOFF_PACKAGING_DIR}/${ZOFF_APPSTREAM_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The manual page and the changelog go compressed, as Debian keeps them: gzip
# at its best, with no name or time stamp inside, so a build is repeatable.
# They are made when the build is configured (and again when they change).
foreach(doc zoff.6 changelog)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/packaging/${doc})
  execute_process(COMMAND gzip -9n -c ${CMAKE_SOURCE_DIR}/packaging/${doc}
                  OUTPUT_FILE ${ZOFF_PACKAGING_DIR}/${doc}.gz RESULT_VARIABLE gzipped)
  if(NOT gzipped EQUAL 0)
    message(FATAL_ERROR "gzip could not compress packaging/${doc}")
  endif()
endforeach()
install(FILES ${ZOFF_PACKAGING_DIR}/zoff.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${ZOFF_PACKAGING_DIR}/changelog.gz ${CMAKE_SOURCE_DIR}/packaging/copyright
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The Debian package: cpack -G DEB in the build folder. Its dependencies are
# the libraries the program links against, as dpkg-shlibdeps finds them, and
# the fonts the game asks fontconfig for and the soundfont that plays its tunes.
set(CPACK_PACKAGE_NAME zoff)
set(CPACK_PACKAGE_VENDOR "Zoff developers")
set(CPACK_PACKAGE_CONTACT "${ZOFF_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "arcade bomb game for one or two players on one keyboard")
# The long description; cpack puts the summary above it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Walk the maze, drop bombs whose fire runs along rows and columns, break
blocks, collect coins and power-ups, and burn the little dinosaurs before
they bite. One or two players share one keyboard; game controllers work
beside it.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${ZOFF_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation, fonts-dejavu-core, timgm6mb-soundfont")
set(CPACK_STRIP_FILES ON)
include(CPack)

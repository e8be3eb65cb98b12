# End to end: the installed game in a real X window on its own Xvfb, played
# through real key presses and clicks (xdotool) and judged from the screen, the
# sound written to a file and the exit status. Four scenarios: one player, two
# players, the menu and board at twice their size, all on the bare X server;
# and the desktop's: placement, maximise, minimise, fullscreen and the close
# box under a window manager (openbox). The installed program
# cannot carry the sanitizer runtime, so the sanitizer build leaves these out
# (label nosan), as it does the install test. Each runs alone, beside no other
# test, so the times it prints (how long Esc takes to end the game) are the
# game's own; only a hang fails them, as CI's machine may be busy. The tools they need (Xvfb, xdotool,
# ImageMagick, sox) are in tools/packages.txt; the script names any that is
# missing.
if(NOT ZOFF_SANITIZE)
  foreach(scenario one two scaled desktop)
    add_test(NAME e2e_${scenario}
             COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/test_e2e.sh ${PROJECT_SOURCE_DIR} ${CMAKE_BINARY_DIR}
                     ${CMAKE_COMMAND} ${scenario})
    set_tests_properties(e2e_${scenario} PROPERTIES
      LABELS "e2e;nosan"
      TIMEOUT 120
      RUN_SERIAL TRUE)
  endforeach()
endif()

# How the game ends, whatever happens (test_ends.sh): no display, the command
# line, broken title frames, quit requests everywhere (the continue question
# too), the window destroyed or its connection killed, floods of input, odd
# window sizes, odd paths and broken sound. Two small helpers: a game whose
# player is out from its first frame, so the continue question comes up at
# once, and a close box's message, which xdotool cannot send. Each group
# times how the program ends, so it runs alone.
if(NOT ZOFF_SANITIZE)
  pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)
  add_executable(e2e_outofplay e2e/outofplay.cpp)
  target_link_libraries(e2e_outofplay PRIVATE zoffgame)
  add_dependencies(e2e_outofplay zoff_assets)
  add_executable(e2e_wmclose e2e/wmclose.cpp)
  target_link_libraries(e2e_wmclose PRIVATE PkgConfig::X11)
  foreach(group start quit window abuse)
    add_test(NAME ends_${group}
             COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/test_ends.sh ${PROJECT_SOURCE_DIR} ${CMAKE_BINARY_DIR}
                     ${CMAKE_COMMAND} ${group})
    set_tests_properties(ends_${group} PROPERTIES
      LABELS "ends;e2e;nosan"
      TIMEOUT 150
      RUN_SERIAL TRUE)
  endforeach()
endif()

# Records and replays (test_replay.sh): broken files refused with their
# reason, with no display; and a game recorded in a real window through
# xdotool, replayed headless and in a window. The window group times the
# replay against the recording, so it runs alone.
if(NOT ZOFF_SANITIZE)
  # Records made by hand from a good one, with valid checksums.
  add_executable(e2e_craft e2e/craft.cpp)
  target_link_libraries(e2e_craft PRIVATE zoffgame)
  add_test(NAME replay_files
           COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/test_replay.sh ${PROJECT_SOURCE_DIR} ${CMAKE_BINARY_DIR}
                   ${CMAKE_COMMAND} files)
  set_tests_properties(replay_files PROPERTIES LABELS "replay;nosan" TIMEOUT 120)
  add_test(NAME replay_crafted
           COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/test_replay.sh ${PROJECT_SOURCE_DIR} ${CMAKE_BINARY_DIR}
                   ${CMAKE_COMMAND} crafted)
  set_tests_properties(replay_crafted PROPERTIES LABELS "replay;nosan" TIMEOUT 300)
  add_test(NAME replay_window
           COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/test_replay.sh ${PROJECT_SOURCE_DIR} ${CMAKE_BINARY_DIR}
                   ${CMAKE_COMMAND} window)
  set_tests_properties(replay_window PROPERTIES
    LABELS "replay;e2e;nosan"
    TIMEOUT 180
    RUN_SERIAL TRUE)
endif()

# The headless runner's scripts (test_runner.sh): values set by "set" show in
# the dump, and a wrong name ends the run naming its line.
add_test(NAME runner_set
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/test_runner.sh $<TARGET_FILE:zoffrun> ${CMAKE_CURRENT_BINARY_DIR})
set_tests_properties(runner_set PROPERTIES
  ENVIRONMENT "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tools/lsan.supp:print_suppressions=0")

# Windows test executables run under Wine through scripts/wine-run, the
# cross-compiling emulator. A prefix's first start takes seconds, so the tests of
# one ctest run share one prefix: a fixture makes it before the first of them
# and removes it after the last. Its wineserver keeps the locale it started
# with, so the shared prefix always runs in English (LC_ALL=C.UTF-8); a test
# that needs another locale runs in a fresh prefix of its own (WINEPREFIX empty).

set(NETLARO_WINE_RUN ${PROJECT_SOURCE_DIR}/scripts/wine-run)
set(NETLARO_WINE_PREFIX ${CMAKE_BINARY_DIR}/wine-prefix)
set(NETLARO_WINE_LOCALE LC_ALL=C.UTF-8)

function(netlaro_wine_prefix_fixture)
  add_test(NAME wine_prefix_boot COMMAND ${NETLARO_WINE_RUN} --boot ${NETLARO_WINE_PREFIX})
  add_test(NAME wine_prefix_remove COMMAND ${NETLARO_WINE_RUN} --remove ${NETLARO_WINE_PREFIX})
  set_tests_properties(wine_prefix_boot PROPERTIES
    FIXTURES_SETUP wine_prefix ENVIRONMENT "${NETLARO_WINE_LOCALE}" TIMEOUT 300)
  set_tests_properties(wine_prefix_remove PROPERTIES FIXTURES_CLEANUP wine_prefix)
endfunction()

# netlaro_wine_test(NAME COMMAND executable-target [args...] [ENVIRONMENT VAR=value...])
# A test of a Windows executable in the shared prefix.
function(netlaro_wine_test name)
  cmake_parse_arguments(ARG "" "" "COMMAND;ENVIRONMENT" ${ARGN})
  add_test(NAME ${name} COMMAND ${ARG_COMMAND})
  set_tests_properties(${name} PROPERTIES
    FIXTURES_REQUIRED wine_prefix
    ENVIRONMENT "WINEPREFIX=${NETLARO_WINE_PREFIX};${NETLARO_WINE_LOCALE};${ARG_ENVIRONMENT}"
    TIMEOUT 300)
endfunction()

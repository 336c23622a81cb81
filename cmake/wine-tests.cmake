# Windows test executables run under Wine through scripts/wine-run, the
# cross-compiling emulator. A prefix's first start takes seconds, so the tests of
# one ctest run share one prefix: a fixture makes it before the first of them
# and removes it after the last. Its wineserver keeps the locale it started
# with, so the shared prefix always runs in English (LC_ALL=C.UTF-8); a test
# that needs another locale runs in a fresh prefix of its own (WINEPREFIX empty).

set(NETLARO_WINE_RUN ${PROJECT_SOURCE_DIR}/scripts/wine-run)
set(NETLARO_WINE_PREFIX ${CMAKE_BINARY_DIR}/wine-prefix)
set(NETLARO_WINE_LOCALE LC_ALL=C.UTF-8)

set(NETLARO_WINE_TEMPLATES ${CMAKE_BINARY_DIR}/wine-templates)

# Booted prefixes, one per locale (en: C.UTF-8, ja: ja_JP.UTF-8), that the tests
# needing a fresh prefix of their own start from as a copy (NETLARO_WINE_TEMPLATE):
# a copy starts in a fraction of a first start's time. No Wine process of a
# template outlives its boot, so every copy starts its own with its run's display.
# netlaro_wine_template_fixtures(en ja...): the templates a build's tests use.
function(netlaro_wine_template_fixtures)
  foreach(locale ${ARGN})
    if(locale STREQUAL "ja")
      set(lc ja_JP.UTF-8)
    else()
      set(lc C.UTF-8)
    endif()
    add_test(NAME wine_template_${locale}_boot
             COMMAND ${PROJECT_SOURCE_DIR}/scripts/with-display ${NETLARO_WINE_RUN}
                     --boot-template ${NETLARO_WINE_TEMPLATES}/${locale})
    add_test(NAME wine_template_${locale}_remove
             COMMAND ${NETLARO_WINE_RUN} --remove ${NETLARO_WINE_TEMPLATES}/${locale})
    set_tests_properties(wine_template_${locale}_boot PROPERTIES
      FIXTURES_SETUP wine_template_${locale} ENVIRONMENT "LC_ALL=${lc}" TIMEOUT 300)
    set_tests_properties(wine_template_${locale}_remove PROPERTIES
      FIXTURES_CLEANUP wine_template_${locale})
  endforeach()
endfunction()

# netlaro_wine_fresh_prefix(TEST en|ja): TEST's fresh prefix starts as a copy of
# the template of that locale.
function(netlaro_wine_fresh_prefix name locale)
  set_property(TEST ${name} APPEND PROPERTY FIXTURES_REQUIRED wine_template_${locale})
  set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT
               "NETLARO_WINE_TEMPLATE=${NETLARO_WINE_TEMPLATES}/${locale}")
endfunction()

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

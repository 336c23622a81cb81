# nlohmann-json, header only, from Debian's nlohmann-json3-dev. The cross build
# must not see the host's /usr/include as a whole (glibc headers would shadow
# MinGW's), so it gets a folder holding only a link to the library's headers.
set(NETLARO_JSON_HEADERS /usr/include/nlohmann)
if(NOT EXISTS ${NETLARO_JSON_HEADERS}/json.hpp)
  message(FATAL_ERROR "nlohmann/json.hpp not found: run scripts/install-deps")
endif()
set(netlaro_json_include ${CMAKE_BINARY_DIR}/json-include)
file(MAKE_DIRECTORY ${netlaro_json_include})
if(NOT EXISTS ${netlaro_json_include}/nlohmann)
  file(CREATE_LINK ${NETLARO_JSON_HEADERS} ${netlaro_json_include}/nlohmann SYMBOLIC)
endif()
add_library(netlaro_json INTERFACE)
target_include_directories(netlaro_json SYSTEM INTERFACE ${netlaro_json_include})

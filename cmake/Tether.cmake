# tether_link_whole(NAME): a program that links the project library NAME takes all of it,
# so the static initialisers that register its component types are linked in even when the
# program calls nothing else of their files. A link option, so a program that reaches the
# library by several paths still takes it once.
function(tether_link_whole name)
  target_link_options(${name} INTERFACE
    "SHELL:-Wl,--whole-archive $<TARGET_FILE:${name}> -Wl,--no-whole-archive")
endfunction()

# tether_library(NAME DEPS...): one static library per folder, sources globbed from the folder.
# A web/ folder beside the sources holds their browser twins, which only the browser build
# (web/CMakeLists.txt) compiles.
function(tether_library name)
  cmake_parse_arguments(TL "" "" "PUBLIC;PRIVATE" ${ARGN})
  file(GLOB_RECURSE _srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(FILTER _srcs EXCLUDE REGEX "/web/[^/]*\\.cpp$")
  if(NOT _srcs)
    return()  # a folder whose first sources are still to come
  endif()
  add_library(${name} STATIC ${_srcs})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${TL_PUBLIC} PRIVATE ${TL_PRIVATE})
  tether_link_whole(${name})
endfunction()

# tether_test(NAME SOURCES... LIBS ...): one GoogleTest binary, its cases registered with ctest.
include(GoogleTest)
function(tether_test name)
  cmake_parse_arguments(TT "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${TT_SOURCES})
  target_link_libraries(${name} PRIVATE ${TT_LIBS} tether_test_support GTest::gtest GTest::gmock)
  gtest_discover_tests(${name} WORKING_DIRECTORY ${CMAKE_SOURCE_DIR} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "TETHER_CONTENT=${CMAKE_SOURCE_DIR}/content")
endfunction()

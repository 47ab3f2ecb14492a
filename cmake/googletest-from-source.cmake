# GoogleTest for a cross build, compiled from Debian's source package
# (googletest, in /usr/src/googletest): the host's libgtest cannot link into
# Windows programs. Gives the same targets as find_package(GTest).
set(ADDR2EN_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest source folder")
if(NOT EXISTS ${ADDR2EN_GOOGLETEST_SOURCE}/CMakeLists.txt)
  message(FATAL_ERROR "No GoogleTest source in ${ADDR2EN_GOOGLETEST_SOURCE}: "
                      "install Debian's googletest package (scripts/setup-windows)")
endif()
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${ADDR2EN_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
foreach(library gtest gtest_main)
  if(NOT TARGET GTest::${library})
    add_library(GTest::${library} ALIAS ${library})
  endif()
endforeach()

# Windows builds made on Linux (cmake/mingw-w64-x86_64.cmake): their programs,
# the tests included, run under Wine, so CTest runs the Windows executables.
if(WIN32)
  # The W functions and TCHAR texts throughout: Unicode, whatever the
  # system's ANSI code page.
  target_compile_definitions(addr2en_settings INTERFACE UNICODE _UNICODE NOMINMAX)
endif()
if(NOT (WIN32 AND CMAKE_CROSSCOMPILING))
  return()
endif()

# Paths compiled into the tests are Linux paths; Wine's drive Z: is the
# Linux root, so "Z:" in front makes them Windows paths to the same files.
set(ADDR2EN_TEST_PATH_PREFIX "")

if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
  find_program(ADDR2EN_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_DEFAULT_PATH)
  find_program(ADDR2EN_WINE NAMES wine64 wine)
  if(ADDR2EN_WINE)
    set(ADDR2EN_WINEPREFIX "${CMAKE_BINARY_DIR}/wineprefix" CACHE PATH
        "Wine prefix in which the Windows tests run")
    configure_file(${CMAKE_CURRENT_LIST_DIR}/wine-env.sh.in ${CMAKE_BINARY_DIR}/wine-env.sh @ONLY)
    configure_file(${CMAKE_CURRENT_LIST_DIR}/wine-run.in ${CMAKE_BINARY_DIR}/wine-run
                   FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
                                    GROUP_EXECUTE WORLD_READ WORLD_EXECUTE @ONLY)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/wine-run)
  else()
    message(STATUS "Wine not found: the Windows tests are built but cannot run here")
  endif()
endif()
if(CMAKE_CROSSCOMPILING_EMULATOR)
  set(ADDR2EN_TEST_PATH_PREFIX "Z:")
endif()

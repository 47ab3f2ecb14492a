# What `cmake --install` puts where. Two components:
#   runtime      the two programs with their tables, links to them in bin/,
#                the menu entry and icons, the manual pages and the docs
#                (README, docs/, the tables' README as tables.md);
#   development  the engine as a static library, its public headers and a
#                CMake package: find_package(addr2en) gives addr2en::engine.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

# The programs look for py.txt and key.txt in the folder they really are in,
# so they live in a folder of their own with the tables; bin/ holds links.
set(ADDR2EN_INSTALL_PROGRAM_DIR "lib/addr2en" CACHE STRING
    "Folder, relative to the prefix, of the programs and their tables")
option(ADDR2EN_INSTALL_DEBIAN_DOCS
       "Install the Debian copyright file and changelog (for the .deb)" OFF)
set(ADDR2EN_PACKAGE_MAINTAINER "addr2en maintainers <maintainers@addr2en.example>" CACHE STRING
    "Maintainer named in the Debian package and its changelog")

# The text of licence `file` from the line that starts with `first_words` to
# its end, as the body of a paragraph of a Debian copyright file.
function(addr2en_licence_paragraph file first_words out)
  file(READ ${file} text)
  string(FIND "${text}" "${first_words}" start)
  if(start EQUAL -1)
    message(FATAL_ERROR "${file} no longer holds a line starting '${first_words}'")
  endif()
  string(SUBSTRING "${text}" ${start} -1 text)
  string(STRIP "${text}" text)
  string(REPLACE "\n" "\n " text " ${text}")
  string(REGEX REPLACE "\n \n" "\n .\n" text "${text}")
  string(REGEX REPLACE "\n \n" "\n .\n" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

set(programs addr2en)
if(TARGET addr2en-gui)
  list(APPEND programs addr2en-gui)
endif()

install(TARGETS ${programs} RUNTIME DESTINATION ${ADDR2EN_INSTALL_PROGRAM_DIR} COMPONENT runtime)
install(FILES ${ADDR2EN_TABLE_DIR}/py.txt ${ADDR2EN_TABLE_DIR}/key.txt
        DESTINATION ${ADDR2EN_INSTALL_PROGRAM_DIR} COMPONENT runtime)

# Relative links, so the installed tree works under any prefix or root.
file(RELATIVE_PATH bin_to_programs ${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}
     ${CMAKE_INSTALL_PREFIX}/${ADDR2EN_INSTALL_PROGRAM_DIR})
set(link_dir ${CMAKE_BINARY_DIR}/install/bin)
file(MAKE_DIRECTORY ${link_dir})
foreach(program IN LISTS programs)
  file(CREATE_LINK ${bin_to_programs}/${program} ${link_dir}/${program} SYMBOLIC)
  install(FILES ${link_dir}/${program} DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT runtime)
endforeach()

# Manual pages, with the installed paths filled in and compressed as
# manual readers expect.
set(ADDR2EN_MAN_TABLE_DIR ${CMAKE_INSTALL_PREFIX}/${ADDR2EN_INSTALL_PROGRAM_DIR})
set(ADDR2EN_MAN_BIN_DIR ${CMAKE_INSTALL_FULL_BINDIR})
set(ADDR2EN_MAN_DOC_DIR ${CMAKE_INSTALL_FULL_DATAROOTDIR}/doc/addr2en)
set(man_pages)
foreach(program IN LISTS programs)
  set(page ${CMAKE_BINARY_DIR}/install/man/${program}.1)
  configure_file(packaging/man/${program}.1.in ${page} @ONLY)
  add_custom_command(
    OUTPUT ${page}.gz
    COMMAND gzip -9 -n -c ${page} > ${page}.gz
    DEPENDS ${page}
    COMMENT "Compressing the manual page of ${program}")
  list(APPEND man_pages ${page}.gz)
endforeach()
add_custom_target(addr2en_man_pages ALL DEPENDS ${man_pages})
install(FILES ${man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT runtime)

if(TARGET addr2en-gui)
  install(FILES packaging/addr2en.desktop DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications
          COMPONENT runtime)
  foreach(size 16 22 24 32 48 64 128 256)
    install(FILES packaging/icons/addr2en-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/${size}x${size}/apps
            RENAME addr2en.png COMPONENT runtime)
  endforeach()
endif()

set(runtime_doc_dir ${CMAKE_INSTALL_DATAROOTDIR}/doc/addr2en)
# The README links into docs/, so the manuals keep that folder beside it.
install(FILES README.md DESTINATION ${runtime_doc_dir} COMPONENT runtime)
install(DIRECTORY docs DESTINATION ${runtime_doc_dir} COMPONENT runtime FILES_MATCHING PATTERN "*.md")
install(FILES data/README.md DESTINATION ${runtime_doc_dir} RENAME tables.md COMPONENT runtime)
if(ADDR2EN_INSTALL_DEBIAN_DOCS)
  # A Debian package states its licences in its copyright file (both texts
  # in full) and carries a compressed changelog, in each package's folder.
  set(changelog ${CMAKE_BINARY_DIR}/install/changelog)
  string(TIMESTAMP ADDR2EN_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
  configure_file(packaging/debian/changelog.in ${changelog} @ONLY)
  execute_process(COMMAND gzip -9 -n -c ${changelog} OUTPUT_FILE ${changelog}.gz
                  COMMAND_ERROR_IS_FATAL ANY)
  # The licence texts are taken from the files shipped with the source, so
  # the two cannot disagree.
  addr2en_licence_paragraph(LICENSE "Permission is hereby granted" ADDR2EN_MIT_TEXT)
  addr2en_licence_paragraph(data/LICENSE-Unicode.txt "UNICODE LICENSE V3" ADDR2EN_UNICODE_TEXT)
  set(copyright ${CMAKE_BINARY_DIR}/install/copyright)
  configure_file(packaging/debian/copyright.in ${copyright} @ONLY)
  install(FILES ${copyright} ${changelog}.gz DESTINATION ${runtime_doc_dir}
          COMPONENT runtime)
  install(FILES ${copyright} ${changelog}.gz
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/addr2en-dev COMPONENT development)
  install(FILES packaging/debian/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides
          RENAME addr2en COMPONENT runtime)
else()
  install(FILES LICENSE data/LICENSE-Unicode.txt DESTINATION ${runtime_doc_dir}
          COMPONENT runtime)
endif()

# The development component. Only the engine's own headers and library are
# exported: the project's warning and sanitizer settings stay in this build.
set_target_properties(addr2en_engine PROPERTIES EXPORT_NAME engine OUTPUT_NAME addr2en)
install(TARGETS addr2en_engine EXPORT addr2enTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development
        INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(DIRECTORY engine/include/addr2en DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}
        COMPONENT development)
set(cmake_package_dir ${CMAKE_INSTALL_LIBDIR}/cmake/addr2en)
install(EXPORT addr2enTargets NAMESPACE addr2en:: DESTINATION ${cmake_package_dir}
        COMPONENT development)
configure_package_config_file(cmake/addr2enConfig.cmake.in
  ${CMAKE_BINARY_DIR}/install/addr2enConfig.cmake INSTALL_DESTINATION ${cmake_package_dir})
write_basic_package_version_file(${CMAKE_BINARY_DIR}/install/addr2enConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/install/addr2enConfig.cmake
              ${CMAKE_BINARY_DIR}/install/addr2enConfigVersion.cmake
        DESTINATION ${cmake_package_dir} COMPONENT development)

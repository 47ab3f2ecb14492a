# The Debian packages, made by `cpack -G DEB` from the install components:
#   addr2en      the programs, their tables, menu entry, manual pages, docs;
#   addr2en-dev  the engine for programs that embed it.
# scripts/package configures a build for them (prefix /usr, Debian docs).
set(CPACK_PACKAGE_NAME addr2en)
set(CPACK_PACKAGE_VENDOR "The addr2en authors")
set(CPACK_PACKAGE_CONTACT "${ADDR2EN_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/packaging/debian/cpack_options.cmake)
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/packaging/debian/strip.cmake)
set(CPACK_COMPONENTS_ALL runtime development)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${ADDR2EN_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME addr2en)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION utils)
# Beyond the libraries the programs link: Qt's platform plugins (without
# them the window cannot open) and a Chinese typeface for the window.
set(CPACK_DEBIAN_RUNTIME_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-arphic-uming | fonts-noto-cjk")
set(CPACK_DEBIAN_RUNTIME_DESCRIPTION
"Chinese postal address to English converter
addr2en turns a postal address written in Chinese into the same address in
English, smallest unit first, the way a form abroad wants it: for a domain
registration, a cross-border parcel, a visa form, or a shop's export of
thousands of orders.
.
The package holds the addr2en command for scripts and batch work (UTF-8 or
GBK text, one address per line), the addr2en-gui window, and the two
plain-text tables both read: the address words with their English terms,
and the pinyin of every Chinese character of GBK.")

set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME addr2en-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_RECOMMENDS "addr2en (= ${PROJECT_VERSION})")
set(CPACK_DEBIAN_DEVELOPMENT_DESCRIPTION
"Chinese postal address to English converter - development files
addr2en turns a postal address written in Chinese into the same address in
English, smallest unit first.
.
This package holds the conversion engine as a static C++20 library with its
headers and a CMake package: find_package(addr2en) gives the target
addr2en::engine. The tables it reads come with the addr2en package.")

include(CPack)

# Read by cpack. Each Debian package's description starts with its own
# summary line, so the project-wide summary is not put in front of it.
if(CPACK_GENERATOR STREQUAL "DEB")
  unset(CPACK_PACKAGE_DESCRIPTION_SUMMARY)
endif()

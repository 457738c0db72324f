# cmake --install: the C header, libskimap.so, the static libraries with the headers a C++ host
# needs, the assets the map loads, skimap.jar, a CMake package and a pkg-config file.
#
#   find_package(skimap)                    skimap::skimap         the shared library (C interface)
#   find_package(skimap COMPONENTS static)  skimap::skimap_static  the static libraries (C++ hosts)
#   pkg-config skimap                       the shared library; variable assetsdir
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(SKIMAP_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/skimap)
set(SKIMAP_INSTALL_ASSETSDIR ${CMAKE_INSTALL_DATADIR}/skimap/assets)

install(FILES ${CMAKE_SOURCE_DIR}/include/skimap/skimap.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/skimap)
set_target_properties(skimap_shared PROPERTIES EXPORT_NAME skimap)
install(TARGETS skimap_shared EXPORT skimapTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(EXPORT skimapTargets NAMESPACE skimap:: DESTINATION ${SKIMAP_INSTALL_CMAKEDIR})

# Assets: the picture files of assets/ and the ground textures baked at build time.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${SKIMAP_INSTALL_ASSETSDIR} FILES_MATCHING PATTERN "*.png" PATTERN "*.jpg")
install(DIRECTORY ${CMAKE_BINARY_DIR}/baked-assets/ DESTINATION ${SKIMAP_INSTALL_ASSETSDIR}/ground)
install(FILES ${SKIMAP_JAR} DESTINATION ${CMAKE_INSTALL_DATADIR}/java)

# The headers of the static libraries, with the include layout the sources use ("engine/...",
# "capi/...", and the map's folders "bridge/...", "terrain/..." of src/).
set(SKIMAP_INSTALL_INTERNALDIR ${CMAKE_INSTALL_INCLUDEDIR}/skimap/internal)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/engine ${CMAKE_SOURCE_DIR}/capi
  DESTINATION ${SKIMAP_INSTALL_INTERNALDIR} FILES_MATCHING PATTERN "*.h")
install(DIRECTORY ${CMAKE_SOURCE_DIR}/src/ DESTINATION ${SKIMAP_INSTALL_INTERNALDIR} FILES_MATCHING PATTERN "*.h")

# The project's own static libraries that libskimap.so is made of (the closure of its links).
function(skimap_static_closure out)
  set(pending ${ARGN})
  set(found)
  while(pending)
    list(POP_FRONT pending target)
    if(NOT TARGET ${target} OR target IN_LIST found)
      continue()
    endif()
    get_target_property(imported ${target} IMPORTED)
    if(imported)
      continue()
    endif()
    list(APPEND found ${target})
    get_target_property(links ${target} INTERFACE_LINK_LIBRARIES)
    if(links)
      list(APPEND pending ${links})
    endif()
  endwhile()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

function(skimap_install_static)
  skimap_static_closure(static_libraries skimap_capi skimap_jni)
  foreach(lib IN LISTS static_libraries)
    target_include_directories(${lib} INTERFACE $<INSTALL_INTERFACE:${SKIMAP_INSTALL_INTERNALDIR}>)
  endforeach()
  install(TARGETS ${static_libraries} EXPORT skimapStaticTargets
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}/skimap)
  install(EXPORT skimapStaticTargets NAMESPACE skimap:: DESTINATION ${SKIMAP_INSTALL_CMAKEDIR})
endfunction()
# After every folder has linked its libraries (the renderer links its engine libraries last).
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL skimap_install_static)

configure_package_config_file(${CMAKE_SOURCE_DIR}/cmake/skimapConfig.cmake.in
  ${CMAKE_BINARY_DIR}/skimapConfig.cmake
  INSTALL_DESTINATION ${SKIMAP_INSTALL_CMAKEDIR}
  PATH_VARS SKIMAP_INSTALL_ASSETSDIR)
write_basic_package_version_file(${CMAKE_BINARY_DIR}/skimapConfigVersion.cmake
  VERSION 1.0.0 COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/skimapConfig.cmake ${CMAKE_BINARY_DIR}/skimapConfigVersion.cmake
  DESTINATION ${SKIMAP_INSTALL_CMAKEDIR})

# The pkg-config file finds the prefix from where it lies, so that the tree may be installed anywhere.
file(RELATIVE_PATH SKIMAP_PC_TO_PREFIX /prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig /prefix)
string(REGEX REPLACE "/$" "" SKIMAP_PC_TO_PREFIX "${SKIMAP_PC_TO_PREFIX}")
configure_file(${CMAKE_SOURCE_DIR}/cmake/skimap.pc.in ${CMAKE_BINARY_DIR}/skimap.pc @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/skimap.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

# calvaro_archive: libarchive, which reads a history file out of a .zip, .7z or
# .gz download, as one target to link on every system:
#
#   include(${PROJECT_SOURCE_DIR}/cmake/calvaro_archive.cmake)
#   target_link_libraries(some_target PRIVATE calvaro_archive)
#
# and then #include <archive.h> and <archive_entry.h>.
#
# On Linux it is the system's libarchive (libarchive-dev), found by CMake's
# FindLibArchive. For Windows, scripts/build-windows builds libarchive and
# liblzma statically from Debian's source packages into the libraries folder it
# passes as CMAKE_FIND_ROOT_PATH; deflate comes from Debian's static zlib for
# Windows (libz-mingw-w64-dev). LIBARCHIVE_STATIC makes archive.h declare the
# functions of a static library rather than imports from a DLL.
include_guard(GLOBAL)

add_library(calvaro_archive INTERFACE)
if(WIN32)
  find_path(CALVARO_LIBARCHIVE_INCLUDE_DIR archive.h REQUIRED)
  find_library(CALVARO_LIBARCHIVE_STATIC NAMES libarchive.a REQUIRED)
  find_library(CALVARO_LIBLZMA_STATIC NAMES liblzma.a REQUIRED)
  find_library(CALVARO_ZLIB_STATIC NAMES libz.a REQUIRED)
  target_include_directories(calvaro_archive INTERFACE ${CALVARO_LIBARCHIVE_INCLUDE_DIR})
  target_compile_definitions(calvaro_archive INTERFACE LIBARCHIVE_STATIC)
  # In the order the linker needs them. Built without CNG, libarchive hashes
  # and draws random numbers through advapi32's CryptoAPI, not bcrypt.dll.
  target_link_libraries(calvaro_archive INTERFACE ${CALVARO_LIBARCHIVE_STATIC} ${CALVARO_LIBLZMA_STATIC}
                                                  ${CALVARO_ZLIB_STATIC} advapi32)
else()
  find_package(LibArchive REQUIRED)
  target_link_libraries(calvaro_archive INTERFACE LibArchive::LibArchive)
endif()

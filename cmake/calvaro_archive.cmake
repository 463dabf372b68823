# calvaro_archive: what the engine reads archived history files with, as one
# target to link on every system:
#
#   include(${PROJECT_SOURCE_DIR}/cmake/calvaro_archive.cmake)
#   target_link_libraries(some_target PRIVATE calvaro_archive)
#
# and then #include <archive.h>, <archive_entry.h>, <zlib.h> and <lzma.h>:
# libarchive for .zip and .7z, zlib for .gz (zlib checks each stream's CRC,
# which libarchive's gzip reader leaves unchecked), and liblzma to unpack a .7z
# archive's packed header, whose folders are checked before libarchive reads it.
#
# On Linux these are the system's libraries (libarchive-dev, zlib1g-dev),
# shared, or static for a program linked statically: the static libarchive
# then needs the static libraries of what its zip and 7z readers call (nettle
# for zip's encryption, which is only detected; liblzma, zstd and bzip2 for
# their methods; zlib). For Windows, scripts/build-windows builds libarchive
# and liblzma statically from Debian's source packages into the libraries
# folder it passes as CMAKE_FIND_ROOT_PATH; deflate comes from Debian's static
# zlib for Windows (libz-mingw-w64-dev), and no DLL but the system's is needed.
# LIBARCHIVE_STATIC and LZMA_API_STATIC make archive.h and lzma.h declare the
# functions of static libraries rather than imports from a DLL.
include_guard(GLOBAL)

add_library(calvaro_archive INTERFACE)
if(WIN32)
  find_path(CALVARO_LIBARCHIVE_INCLUDE_DIR archive.h REQUIRED)
  find_library(CALVARO_LIBARCHIVE_STATIC NAMES libarchive.a REQUIRED)
  find_library(CALVARO_LIBLZMA_STATIC NAMES liblzma.a REQUIRED)
  find_library(CALVARO_ZLIB_STATIC NAMES libz.a REQUIRED)
  target_include_directories(calvaro_archive INTERFACE ${CALVARO_LIBARCHIVE_INCLUDE_DIR})
  target_compile_definitions(calvaro_archive INTERFACE LIBARCHIVE_STATIC LZMA_API_STATIC)
  # In the order the linker needs them. Built without CNG, libarchive hashes
  # and draws random numbers through advapi32's CryptoAPI, not bcrypt.dll.
  target_link_libraries(calvaro_archive INTERFACE ${CALVARO_LIBARCHIVE_STATIC} ${CALVARO_LIBLZMA_STATIC}
                                                  ${CALVARO_ZLIB_STATIC} advapi32)
else()
  include(${CMAKE_CURRENT_LIST_DIR}/calvaro_system_library.cmake)
  find_package(LibArchive REQUIRED)
  calvaro_system_library(calvaro_libarchive LibArchive::LibArchive archive nettle lzma zstd bz2 z)
  find_package(ZLIB REQUIRED)
  calvaro_system_library(calvaro_zlib ZLIB::ZLIB z)
  find_package(LibLZMA REQUIRED)
  calvaro_system_library(calvaro_lzma LibLZMA::LibLZMA lzma)
  target_link_libraries(calvaro_archive INTERFACE calvaro_libarchive calvaro_zlib calvaro_lzma)
endif()

# Cross-building for 32-bit Windows with Debian's mingw-w64 compilers. Their
# i686 target assumes a Pentium Pro: x87 floating point and no SSE, which every
# processor that runs a 32-bit Windows 7 has.
set(CMAKE_SYSTEM_PROCESSOR x86)
set(mingw_prefix i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)

# Cross build of the Windows executable on Debian with MinGW-w64 (package
# g++-mingw-w64-x86-64-posix). The posix thread model gives std::thread; the
# runtime is linked statically, so the .exe needs no DLL beside it. Tests run
# under Wine as CTest's emulator.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(VCOST_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${VCOST_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VCOST_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${VCOST_MINGW_PREFIX}-windres)
# The target's strip, which cpack runs on the packaged .exe (CPACK_STRIP_FILES):
# named here rather than guessed from the compiler's name.
find_program(CMAKE_STRIP ${VCOST_MINGW_PREFIX}-strip)

set(CMAKE_FIND_ROOT_PATH /usr/${VCOST_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

find_program(VCOST_WINE wine)
if(VCOST_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${VCOST_WINE})
endif()

# Cross-building for 64-bit Windows with mingw-w64 (Debian's g++-mingw-w64-x86-64-posix: posix
# threads, so std::thread and std::mutex work). The C and C++ runtimes and winpthread are linked
# statically, so the programs and DLLs need no MinGW DLLs beside them. Programs built for tests run
# under Wine (scripts/wine-run.sh), which is how ctest and test discovery start them.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(PELICON_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${PELICON_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${PELICON_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${PELICON_MINGW_TRIPLE}-windres)

# Libraries, headers and CMake packages only from the Windows side; programs from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${PELICON_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config, when something asks it, sees only Windows libraries: the host's describe Linux ones
# (libftdi1, libusb, ALSA).
set(ENV{PKG_CONFIG_LIBDIR} "/usr/${PELICON_MINGW_TRIPLE}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

# -static makes the linker take libstdc++, libgcc and winpthread as archives; the system's own
# libraries (kernel32, user32 ...) are import libraries either way.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static")

if(NOT DEFINED CMAKE_CROSSCOMPILING_EMULATOR AND EXISTS ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run.sh)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run.sh)
endif()

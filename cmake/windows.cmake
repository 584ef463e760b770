# The toolchain of the windows presets: mingw-w64 (mingw-w64-x86_64.cmake), reached through the Qt
# that scripts/windows-qt.sh builds for it when that Qt is there (Qt's own toolchain file loads
# ours and adds its packages; a prefix path alone would be re-rooted under the MinGW folder).
if(DEFINED ENV{XDG_CACHE_HOME} AND NOT "$ENV{XDG_CACHE_HOME}" STREQUAL "")
  set(pelicon_cache "$ENV{XDG_CACHE_HOME}/pelicon")
else()
  set(pelicon_cache "$ENV{HOME}/.cache/pelicon")
endif()
set(PELICON_WINDOWS_QT "${pelicon_cache}/qt6-mingw64")

if(EXISTS "${PELICON_WINDOWS_QT}/lib/cmake/Qt6/qt.toolchain.cmake")
  set(QT_CHAINLOAD_TOOLCHAIN_FILE "${CMAKE_CURRENT_LIST_DIR}/mingw-w64-x86_64.cmake")
  include("${PELICON_WINDOWS_QT}/lib/cmake/Qt6/qt.toolchain.cmake")
else()
  include("${CMAKE_CURRENT_LIST_DIR}/mingw-w64-x86_64.cmake")
endif()

cmake_minimum_required(VERSION 3.25)
# Installs the build into a fresh folder and checks that each installed file is where it belongs.
# Usage: cmake -DBUILD=<build folder> -DSTAGE=<empty folder to install into> -P check_install.cmake
include(${CMAKE_CURRENT_LIST_DIR}/install_stage.cmake)
install_stage()

foreach(expected IN ITEMS
    bin/pelicon
    bin/pelicon-tracker-sim
    lib/udev/rules.d/70-pelicon-ftdi.rules
    share/applications/pelicon.desktop
    share/icons/hicolor/scalable/apps/pelicon.svg)
  if(NOT EXISTS ${STAGE}/${expected})
    message(FATAL_ERROR "${expected} was not installed; cmake --install said:\n${install_output}")
  endif()
endforeach()
foreach(program IN ITEMS bin/pelicon bin/pelicon-tracker-sim)
  execute_process(COMMAND test -x ${STAGE}/${program} RESULT_VARIABLE not_executable)
  if(not_executable)
    message(FATAL_ERROR "${program} is not executable")
  endif()
endforeach()

# The menu entry starts the program by the name it was installed under, with the icon installed.
file(STRINGS ${STAGE}/share/applications/pelicon.desktop entry)
foreach(line IN ITEMS "Exec=pelicon" "Icon=pelicon" "Name=Pelicon")
  if(NOT line IN_LIST entry)
    message(FATAL_ERROR "pelicon.desktop lacks ${line}")
  endif()
endforeach()
file(REMOVE_RECURSE ${STAGE})

# `cmake --install` into a scratch prefix, then the installed game, away from its build tree:
# its files are where a desktop looks for them, it finds its content beside itself and every
# scene of that content loads. (tests/package/install-deb-in-fresh-debian.sh goes further: the
# .deb on a brand-new Debian 12.)
#   cmake -DBUILD_DIR=... -DPREFIX=... -P InstallLayout.cmake
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
  RESULT_VARIABLE failed OUTPUT_QUIET)
if(failed)
  message(FATAL_ERROR "cmake --install failed")
endif()

set(share "${PREFIX}/share")
foreach(file
    bin/parkbuilder
    share/applications/animal-park-builder.desktop
    share/icons/hicolor/16x16/apps/animal-park-builder.png
    share/icons/hicolor/48x48/apps/animal-park-builder.png
    share/icons/hicolor/256x256/apps/animal-park-builder.png
    share/animal-park-builder/settings/build.json
    share/animal-park-builder/settings/controls.json
    share/animal-park-builder/demo/demo.json)
  if(NOT EXISTS "${PREFIX}/${file}")
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()

# The installed demo plays a playthrough that was installed beside it.
file(READ "${share}/animal-park-builder/demo/demo.json" demo)
if(NOT demo MATCHES "\"play\"[ \t\r\n]*:[ \t\r\n]*\"([^\"/]+)\"")
  message(FATAL_ERROR "the installed demo names no playthrough of its own folder:\n${demo}")
endif()
if(NOT EXISTS "${share}/animal-park-builder/demo/${CMAKE_MATCH_1}")
  message(FATAL_ERROR "the installed demo plays ${CMAKE_MATCH_1}, which is not installed")
endif()

execute_process(COMMAND "${PREFIX}/bin/parkbuilder" --help OUTPUT_VARIABLE help)
if(NOT help MATCHES "${share}/animal-park-builder")
  message(FATAL_ERROR "the installed game does not take its content from ${share}:\n${help}")
endif()
execute_process(COMMAND "${PREFIX}/bin/parkbuilder" --check-scenes
  RESULT_VARIABLE failed OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(failed)
  message(FATAL_ERROR "the installed game's scenes do not load:\n${out}")
endif()

# The resource script: the splash picture, the icon, the skin engine and
# skin file that the program writes beside itself at every start, the
# manifest and the version block.
set(AOBING_RC ${CMAKE_BINARY_DIR}/aobing.rc)
# Four numbers for the version block: 1.0 becomes 1,0,0,0.
set(_numbers "")
foreach(_part MAJOR MINOR PATCH TWEAK)
  set(_n "${PROJECT_VERSION_${_part}}")
  if(_n STREQUAL "")
    set(_n 0)
  endif()
  list(APPEND _numbers ${_n})
endforeach()
string(REPLACE ";" "," _numbers "${_numbers}")
file(GENERATE OUTPUT ${AOBING_RC} CONTENT
"#include \"${CMAKE_SOURCE_DIR}/resources/resource_ids.h\"
#define AOBING_VERSION_NUMBERS ${_numbers}
#define AOBING_VERSION_TEXT \"${PROJECT_VERSION}\"
IDI_APP ICON \"${CMAKE_SOURCE_DIR}/resources/aobing.ico\"
IDR_SPLASH_JPEG RCDATA \"${CMAKE_SOURCE_DIR}/resources/splash.jpg\"
IDR_SKIN_LIBRARY RCDATA \"$<TARGET_FILE:jedata>\"
IDR_SKIN_FILE RCDATA \"${AOBING_SKIN_FILE}\"
IDR_MANIFEST 24 \"${CMAKE_SOURCE_DIR}/resources/aobing.manifest\"
#include \"${CMAKE_SOURCE_DIR}/resources/versioninfo.rc\"
")
set_source_files_properties(${AOBING_RC} PROPERTIES GENERATED TRUE
  OBJECT_DEPENDS "${CMAKE_BINARY_DIR}/skin/jedata.dll;${AOBING_SKIN_FILE};${CMAKE_SOURCE_DIR}/resources/aobing.ico;${CMAKE_SOURCE_DIR}/resources/splash.jpg;${CMAKE_SOURCE_DIR}/resources/aobing.manifest;${CMAKE_SOURCE_DIR}/resources/versioninfo.rc")

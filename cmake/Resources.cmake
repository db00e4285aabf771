# The resource script: the splash picture, the icon, and the skin engine and
# skin file that the program writes beside itself at every start.
set(AOBING_RC ${CMAKE_BINARY_DIR}/aobing.rc)
file(GENERATE OUTPUT ${AOBING_RC} CONTENT
"#include \"${CMAKE_SOURCE_DIR}/resources/resource_ids.h\"
IDI_APP ICON \"${CMAKE_SOURCE_DIR}/resources/aobing.ico\"
IDR_SPLASH_JPEG RCDATA \"${CMAKE_SOURCE_DIR}/resources/splash.jpg\"
IDR_SKIN_LIBRARY RCDATA \"$<TARGET_FILE:jedata>\"
IDR_SKIN_FILE RCDATA \"${AOBING_SKIN_FILE}\"
")
set_source_files_properties(${AOBING_RC} PROPERTIES GENERATED TRUE
  OBJECT_DEPENDS "${CMAKE_BINARY_DIR}/skin/jedata.dll;${AOBING_SKIN_FILE};${CMAKE_SOURCE_DIR}/resources/aobing.ico;${CMAKE_SOURCE_DIR}/resources/splash.jpg")

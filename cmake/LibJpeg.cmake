# libjpeg-turbo, cross-built from Debian's source package into the build tree
# once and cached there.
set(AOBING_DEPS_DIR ${CMAKE_BINARY_DIR}/_deps CACHE PATH "Where cross-built dependencies are cached")
set(_jpeg_prefix ${AOBING_DEPS_DIR}/libjpeg-${AOBING_ARCH})
if(NOT EXISTS ${_jpeg_prefix}/lib/libjpeg.a)
  message(STATUS "Building libjpeg-turbo for ${AOBING_ARCH}")
  execute_process(COMMAND ${CMAKE_CURRENT_LIST_DIR}/../scripts/build-libjpeg.sh ${AOBING_ARCH} ${AOBING_DEPS_DIR}
                  RESULT_VARIABLE _rc)
  if(NOT _rc EQUAL 0)
    message(FATAL_ERROR "libjpeg-turbo could not be built (see scripts/build-libjpeg.sh)")
  endif()
endif()
add_library(jpeg STATIC IMPORTED GLOBAL)
set_target_properties(jpeg PROPERTIES IMPORTED_LOCATION ${_jpeg_prefix}/lib/libjpeg.a
                      INTERFACE_INCLUDE_DIRECTORIES ${_jpeg_prefix}/include)

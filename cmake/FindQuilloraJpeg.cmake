# libjpeg with the release-6b interface (JPEG_LIB_VERSION 62), as the imported target
# Quillora::Jpeg.
#
# Native builds use Debian's libjpeg62-turbo-dev (/usr/include/jpeglib.h, libjpeg.so).
# The Windows build uses the static copy that scripts/deps/libjpeg-mingw.sh cross-builds;
# QUILLORA_JPEG_PREFIX names its prefix (include/ and lib/libjpeg.a) and defaults to
# <build dir>/deps/mingw-jpeg, where the script puts it when given the build dir.
#
# Sets QuilloraJpeg_FOUND, QUILLORA_JPEG_INCLUDE_DIR, QUILLORA_JPEG_LIBRARY.

if(TARGET Quillora::Jpeg)
  set(QuilloraJpeg_FOUND TRUE)
  return()
endif()

if(QUILLORA_WIN32)
  set(QUILLORA_JPEG_PREFIX "" CACHE PATH
      "Prefix of the cross-built libjpeg (scripts/deps/libjpeg-mingw.sh BUILD_DIR); empty: <build dir>/deps/mingw-jpeg")
  if(QUILLORA_JPEG_PREFIX)
    set(_quillora_jpeg_prefix "${QUILLORA_JPEG_PREFIX}")
  else()
    set(_quillora_jpeg_prefix "${CMAKE_BINARY_DIR}/deps/mingw-jpeg")
  endif()
  # Taken as given rather than searched for: the toolchain file re-roots every search
  # under the mingw sysroot, and the prefix lives in the build tree.
  set(QUILLORA_JPEG_INCLUDE_DIR "${_quillora_jpeg_prefix}/include")
  set(QUILLORA_JPEG_LIBRARY "${_quillora_jpeg_prefix}/lib/libjpeg.a")
  set(_quillora_jpeg_config "${QUILLORA_JPEG_INCLUDE_DIR}/jconfig.h")
  set(_quillora_jpeg_hint "run scripts/deps/libjpeg-mingw.sh BUILD_DIR and pass -DQUILLORA_JPEG_PREFIX=BUILD_DIR/deps/mingw-jpeg")
else()
  find_path(QUILLORA_JPEG_INCLUDE_DIR jpeglib.h)
  # jconfig.h sits in the multiarch folder (/usr/include/<triplet>) on Debian.
  find_path(QUILLORA_JPEG_CONFIG_DIR jconfig.h HINTS ${QUILLORA_JPEG_INCLUDE_DIR})
  find_library(QUILLORA_JPEG_LIBRARY NAMES jpeg)
  set(_quillora_jpeg_config "${QUILLORA_JPEG_CONFIG_DIR}/jconfig.h")
  set(_quillora_jpeg_hint "install libjpeg62-turbo-dev (scripts/setup.sh)")
endif()

set(QuilloraJpeg_FOUND FALSE)
set(_quillora_jpeg_version "")
if(EXISTS "${QUILLORA_JPEG_INCLUDE_DIR}/jpeglib.h" AND EXISTS "${_quillora_jpeg_config}"
   AND EXISTS "${QUILLORA_JPEG_LIBRARY}")
  file(STRINGS "${_quillora_jpeg_config}" _quillora_jpeg_line REGEX "^#define[ \t]+JPEG_LIB_VERSION[ \t]+[0-9]+")
  string(REGEX REPLACE "^#define[ \t]+JPEG_LIB_VERSION[ \t]+([0-9]+).*" "\\1" _quillora_jpeg_version
         "${_quillora_jpeg_line}")
  # The reader and writer are written against the 6b interface; a jpeg8 build differs in
  # its structures, so anything else is refused here rather than miscompiled.
  if(_quillora_jpeg_version STREQUAL "62")
    set(QuilloraJpeg_FOUND TRUE)
  endif()
endif()

if(QuilloraJpeg_FOUND)
  add_library(Quillora::Jpeg UNKNOWN IMPORTED GLOBAL)
  set_target_properties(Quillora::Jpeg PROPERTIES
    IMPORTED_LOCATION "${QUILLORA_JPEG_LIBRARY}"
    INTERFACE_INCLUDE_DIRECTORIES "${QUILLORA_JPEG_INCLUDE_DIR}")
  if(NOT QuilloraJpeg_FIND_QUIETLY)
    message(STATUS "libjpeg (version ${_quillora_jpeg_version}): ${QUILLORA_JPEG_LIBRARY}")
  endif()
elseif(QuilloraJpeg_FIND_REQUIRED)
  message(FATAL_ERROR "libjpeg with JPEG_LIB_VERSION 62 not found "
          "(library '${QUILLORA_JPEG_LIBRARY}', header '${QUILLORA_JPEG_INCLUDE_DIR}', "
          "version '${_quillora_jpeg_version}'): ${_quillora_jpeg_hint}")
endif()

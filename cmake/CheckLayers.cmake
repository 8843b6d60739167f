# Checks that every file of one core folder includes only what its layer may:
# its own folder's headers, the folders in ALLOWED, or just the header named
# where ALLOWED names a header ("app/Globals.h"). Run by the build for each
# core library (see lexorin_layer in CMakeLists.txt) and by the layer test.
#   -DFOLDER=path  -DLAYER=name  -DALLOWED=a,b/c.h  [-DSTAMP=file to touch]
cmake_minimum_required(VERSION 3.22)
string(REPLACE "," ";" allowed "${ALLOWED}")
file(GLOB files "${FOLDER}/*.cpp" "${FOLDER}/*.h")
set(faults "")
foreach(file ${files})
  file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<][^\">]+[\">]")
  foreach(line ${lines})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]+)[\">].*" "\\1" header "${line}")
    # Only the program's own folders are layers; system and Qt headers pass.
    if(NOT header MATCHES "^(\\.\\./)*(app|store|drill|texts|print|review|speech|sync|ui)/")
      continue()
    endif()
    string(REGEX REPLACE "^(\\.\\./)+" "" header "${header}")
    # The folder a header is in, whole: speech/ is not speech/engine/.
    get_filename_component(folder "${header}" DIRECTORY)
    if(folder STREQUAL LAYER OR folder IN_LIST allowed OR header IN_LIST allowed)
      continue()
    endif()
    get_filename_component(name "${file}" NAME)
    list(APPEND faults "${LAYER}/${name} includes ${header}")
  endforeach()
endforeach()
if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "An include crosses the layers (${LAYER}/ may include ${LAYER}/ ${allowed}):\n  ${text}")
endif()
if(STAMP)
  get_filename_component(stamp_folder "${STAMP}" DIRECTORY)
  file(MAKE_DIRECTORY "${stamp_folder}")
  file(TOUCH "${STAMP}")
endif()

# Installs the build into an empty prefix and compares the files there with the expected list,
# then runs the installed program.
#   cmake -DBUILD_DIR=... -DPREFIX=... -DEXPECTED=... -DVERSION=... -DLIBDIR=... -P check_install.cmake
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${status}")
endif()

file(GLOB_RECURSE installed LIST_DIRECTORIES false RELATIVE "${PREFIX}" "${PREFIX}/*")
list(SORT installed)
file(STRINGS "${EXPECTED}" expected)
list(SORT expected)
if(NOT installed STREQUAL expected)
  set(extra ${installed})
  list(REMOVE_ITEM extra ${expected})
  set(missing ${expected})
  list(REMOVE_ITEM missing ${installed})
  message(FATAL_ERROR "installed files differ\n  not expected: ${extra}\n  missing: ${missing}")
endif()

execute_process(COMMAND "${PREFIX}/bin/tarlen" --version
                OUTPUT_VARIABLE out RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT out MATCHES "^Tarlen ${VERSION}\n")
  message(FATAL_ERROR "installed tarlen --version gave status ${status}: '${out}'")
endif()

# The PDF and OCR modules are installed where the program looks for them (ui/modules: the
# install folder of libraries, from the program's own), load on their own, and the program
# starts without them and without a runpath into the build tree.
file(GLOB MODULES "${PREFIX}/${LIBDIR}/tarlen/*.so")
list(LENGTH MODULES count)
if(NOT count EQUAL 2)
  message(FATAL_ERROR "expected the PDF and OCR modules in ${LIBDIR}/tarlen: ${MODULES}")
endif()
# The page drawer sits beside them, runs, and finds the PDF module there: asked to draw the one
# page of a small PDF, it writes a picture.
set(drawer "${PREFIX}/${LIBDIR}/tarlen/tarlen-page")
set(pdf "${PREFIX}/drawer-test.pdf")
set(drawn "${PREFIX}/drawer-test.page")
file(WRITE "${pdf}" "%PDF-1.4\n1 0 obj<</Type/Catalog/Pages 2 0 R>>endobj\n"
     "2 0 obj<</Type/Pages/Kids[3 0 R]/Count 1>>endobj\n"
     "3 0 obj<</Type/Page/Parent 2 0 R/MediaBox[0 0 72 36]>>endobj\n"
     "trailer<</Root 1 0 R>>\n%%EOF\n")
file(WRITE "${drawn}" "")
execute_process(COMMAND sh -c "exec \"$0\" 1 72 1000000000 10 3<\"$1\" 4<>\"$2\""
                        "${drawer}" "${pdf}" "${drawn}"
                RESULT_VARIABLE status ERROR_VARIABLE err)
file(SIZE "${drawn}" drawn_size)
file(REMOVE "${pdf}" "${drawn}")
# A header's page of 4096 bytes, then 72 × 36 pixels of four bytes.
if(NOT status EQUAL 0 OR NOT drawn_size EQUAL 14464)
  message(FATAL_ERROR "the installed page drawer gave status ${status} and ${drawn_size} bytes: ${err}")
endif()

string(REPLACE ";" "," MODULES "${MODULES}")
set(PROGRAMS "${PREFIX}/bin/tarlen")
include("${CMAKE_CURRENT_LIST_DIR}/check_start_libraries.cmake")
execute_process(COMMAND readelf -d "${PREFIX}/bin/tarlen" OUTPUT_VARIABLE dynamic)
if(dynamic MATCHES "RUNPATH|RPATH")
  message(FATAL_ERROR "the installed tarlen keeps a runpath:\n${dynamic}")
endif()

# The copyright file in Debian's machine-readable form, its licence text the system's own.
file(READ "${PREFIX}/share/doc/tarlen/copyright" copyright)
foreach(pattern IN ITEMS "^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
                         "\nFiles: \\*\nCopyright: [^\n]+\nLicense: GPL-3\\+\n"
                         "\nLicense: GPL-3\\+\n"
                         "\"/usr/share/common-licenses/GPL-3\"")
  if(NOT copyright MATCHES "${pattern}")
    message(FATAL_ERROR "the installed copyright file does not match '${pattern}':\n${copyright}")
  endif()
endforeach()

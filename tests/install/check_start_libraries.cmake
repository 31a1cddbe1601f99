# Checks that programs start without the PDF and OCR libraries, which their modules load when
# first used, and that each module finds every library and symbol it needs.
#   cmake -DPROGRAMS=a,b -DMODULES=c,d -P check_start_libraries.cmake
# Poppler and Tesseract, and what only they bring: NSS, curl, lcms, OpenJPEG, Leptonica,
# libarchive.
set(deferred "libpoppler|libtesseract|liblept|libnss3|libcurl|liblcms2|libopenjp2|libarchive")

string(REPLACE "," ";" PROGRAMS "${PROGRAMS}")
string(REPLACE "," ";" MODULES "${MODULES}")
set(failures "")
foreach(program IN LISTS PROGRAMS)
  # Both what the program names itself and everything the loader maps at its start.
  execute_process(COMMAND readelf -d "${program}" OUTPUT_VARIABLE needed RESULT_VARIABLE status)
  execute_process(COMMAND ldd "${program}" OUTPUT_VARIABLE mapped RESULT_VARIABLE ldd_status)
  if(NOT status EQUAL 0 OR NOT ldd_status EQUAL 0)
    string(APPEND failures "\n${program}: readelf or ldd failed")
    continue()
  endif()
  string(REGEX MATCHALL "(${deferred})[A-Za-z0-9_.+-]*" named "${needed}\n${mapped}")
  if(named)
    list(REMOVE_DUPLICATES named)
    string(APPEND failures "\n${program} needs at start: ${named}")
  endif()
endforeach()

foreach(module IN LISTS MODULES)
  # -r binds every symbol as RTLD_NOW does: one the program would have to give shows here.
  execute_process(COMMAND ldd -r "${module}" OUTPUT_VARIABLE out ERROR_VARIABLE err
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0 OR "${out}${err}" MATCHES "not found|undefined symbol")
    string(APPEND failures "\n${module} does not load on its own:\n${out}${err}")
  endif()
endforeach()

if(failures)
  message(FATAL_ERROR "${failures}")
endif()

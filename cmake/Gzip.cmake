# cmake -DINPUT=FILE -DOUTPUT=FILE.gz -P Gzip.cmake: compresses with no name or time stamp in
# the header, so the same input always gives the same bytes.
find_program(GZIP gzip REQUIRED)
get_filename_component(outputDir "${OUTPUT}" DIRECTORY)
file(MAKE_DIRECTORY "${outputDir}")
execute_process(COMMAND "${GZIP}" -9nc "${INPUT}" OUTPUT_FILE "${OUTPUT}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "gzip ${INPUT} failed")
endif()

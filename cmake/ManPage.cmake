# cmake -DBINARY=tenfold -DOUTPUT=tenfold.6.gz -DVERSION=X.Y.Z -P ManPage.cmake
# Writes the manual page from the game's own --help: the usage lines become the synopsis, the
# first paragraph the description, and every "commands:"/"options:"/"arguments:" block a
# section whose "  name   text" lines become tagged paragraphs.
execute_process(COMMAND "${BINARY}" --help OUTPUT_VARIABLE help RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${BINARY} --help failed")
endif()

function(roff_escape text out)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REPLACE "-" "\\-" text "${text}")
  string(REGEX REPLACE "^([.'])" "\\\\&\\1" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# One "  name   text" block (continuation lines indented further) as tagged paragraphs.
function(roff_list block out)
  string(REPLACE ";" "\\;" block "${block}")
  string(REPLACE "\n" ";" lines "${block}")
  set(roff "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^  ([^ ].*[^ ])   +([^ ].*)$")
      roff_escape("${CMAKE_MATCH_1}" name)
      roff_escape("${CMAKE_MATCH_2}" text)
      string(APPEND roff ".TP\n.B ${name}\n${text}\n")
    elseif(line MATCHES "^  ([^ ].*)$")
      roff_escape("${CMAKE_MATCH_1}" name)
      string(APPEND roff ".TP\n.B ${name}\n")
    elseif(line MATCHES "^ +([^ ].*)$")
      roff_escape("${CMAKE_MATCH_1}" text)
      string(APPEND roff "${text}\n")
    endif()
  endforeach()
  set(${out} "${roff}" PARENT_SCOPE)
endfunction()

function(section help title out)
  set(roff "")
  string(FIND "${help}" "\n${title}:\n" at)
  if(at GREATER -1)
    string(LENGTH "\n${title}:\n" skip)
    math(EXPR at "${at} + ${skip}")
    string(SUBSTRING "${help}" ${at} -1 rest)
    string(FIND "${rest}" "\n\n" end)
    string(SUBSTRING "${rest}" 0 ${end} block)
    roff_list("${block}" roff)
  endif()
  set(${out} "${roff}" PARENT_SCOPE)
endfunction()

string(REGEX MATCH "^usage: ([^\n]*)\n( +[^\n]*\n)*" usage "${help}")
string(REGEX REPLACE "^usage: " "" usage "${usage}")
string(REGEX REPLACE "\n +" "\n" usage "${usage}")
string(STRIP "${usage}" usage)
roff_escape("${usage}" usage)
string(REPLACE "\n" "\n.br\n" usage "${usage}")

string(REGEX MATCH "\n\n([^\n]+(\n[^\n]+)*)\n\ncommands:" description "${help}")
set(description "${CMAKE_MATCH_1}")
roff_escape("${description}" description)

section("${help}" "commands" commands)
section("${help}" "options" options)

string(TIMESTAMP year "%Y" UTC)
get_filename_component(outputDir "${OUTPUT}" DIRECTORY)
file(MAKE_DIRECTORY "${outputDir}")
file(WRITE "${OUTPUT}.tmp" ".TH TENFOLD 6 \"\" \"tenfold ${VERSION}\" \"Games\"
.SH NAME
tenfold \\- block puzzle on a 10 x 10 board
.SH SYNOPSIS
${usage}
.SH DESCRIPTION
${description}
.PP
Drag a piece from the tray onto the board; a full row or column clears. F11 switches full
screen, Escape pauses.
.SH COMMANDS
${commands}.SH OPTIONS
${options}.SH FILES
.TP
.I $XDG_DATA_HOME/tenfold/
progress, the log (tenfold.log) and the device id; ~/.local/share/tenfold/ by default.
.TP
.I /usr/share/tenfold/
the game's assets and build settings (build_settings.json).
.TP
.I $XDG_CONFIG_HOME/tenfold/build_settings.json
build settings of the player's own, used when none is installed with the game.
.SH ENVIRONMENT
.TP
.B TENFOLD_BUILD_SETTINGS
a build settings file to use instead of the installed one.
.TP
.B TENFOLD_ASSETS
an assets folder to use instead of the installed one.
.SH EXIT STATUS
0 on success, 1 on failure, 2 for a bad command line or no display to play on.
")
find_program(GZIP gzip REQUIRED)
get_filename_component(outputDir "${OUTPUT}" DIRECTORY)
file(MAKE_DIRECTORY "${outputDir}")
execute_process(COMMAND "${GZIP}" -9nc "${OUTPUT}.tmp" OUTPUT_FILE "${OUTPUT}" RESULT_VARIABLE status)
file(REMOVE "${OUTPUT}.tmp")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "gzip of the manual page failed")
endif()

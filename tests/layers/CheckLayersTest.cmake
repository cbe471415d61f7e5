# The layer check (tools/check_layers.cmake) on a small tree that follows the
# layers, then on copies of it with one include planted against them, each
# written another way: every copy must fail with that one fault, and only it.
#
# cmake -DCHECK_SCRIPT=<tools/check_layers.cmake> -DWORK_DIR=<a scratch folder> -P CheckLayersTest.cmake

cmake_minimum_required(VERSION 3.25)

set(SUBSYSTEMS context,midi,grid,durations,pitch,notepad,app)
set(FORMATS src/durations/FichierDurees.h src/pitch/FichierPia.h src/notepad/TexteDurees.h
            src/app/ReglagesFichier.h)

# The tree that follows the layers: each subsystem includes the one below,
# the readers of outside files (in the folders of their subsystems) include
# common/ and each other, the views anything.
set(CLEAN ${WORK_DIR}/clean)
file(REMOVE_RECURSE ${WORK_DIR})
file(WRITE ${CLEAN}/src/common/Text.h "#include <string>\n")
file(WRITE ${CLEAN}/src/platform/Keys.h "#include \"common/Text.h\"\n#include <QString>\n")
file(WRITE ${CLEAN}/src/context/Context.h "#include \"platform/Keys.h\"\n")
file(WRITE ${CLEAN}/src/midi/Midi.h "#include \"context/Context.h\"\n")
file(WRITE ${CLEAN}/src/grid/Grid.h "#include \"midi/Midi.h\"\n")
file(WRITE ${CLEAN}/src/durations/Durees.h "#include \"grid/Grid.h\"\n#include \"FichierDurees.h\"\n")
file(WRITE ${CLEAN}/src/durations/FichierDurees.h "#include \"common/Text.h\"\n#include <vector>\n")
file(WRITE ${CLEAN}/src/pitch/FichierPia.h "#include \"durations/FichierDurees.h\"\n#include <common/Text.h>\n")
file(WRITE ${CLEAN}/src/pitch/Piano.h "#include \"pitch/FichierPia.h\"\n#include \"../durations/Durees.h\"\n")
file(WRITE ${CLEAN}/src/notepad/TexteDurees.h "#include \"durations/FichierDurees.h\"\n")
file(WRITE ${CLEAN}/src/app/ReglagesFichier.h "#include \"common/Text.h\"\n")
file(WRITE ${CLEAN}/src/app/App.h "#include <pitch/Piano.h>\n#include \"notepad/TexteDurees.h\"\n#include \"ReglagesFichier.h\"\n")
file(WRITE ${CLEAN}/src/views/Window.h "#include <QWidget>\n#include \"app/App.h\"\n")
file(WRITE ${CLEAN}/src/main.cpp "#include \"views/Window.h\"\n")

set(failures "")

# Runs the check on `tree`; `expected` empty: it passes; else it fails with
# exactly one fault, whose line holds `expected`.
function(check case tree formats expected)
  list(JOIN formats "," formats)
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${tree} -DFORMATS=${formats} -DSUBSYSTEMS=${SUBSYSTEMS}
                          -P ${CHECK_SCRIPT}
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  set(fault "")
  if(expected STREQUAL "")
    if(NOT result EQUAL 0)
      set(fault "the tree that follows the layers fails:\n${output}")
    endif()
  else()
    string(FIND "${output}" "${expected}" at)
    if(result EQUAL 0)
      set(fault "passes; it should fail with: ${expected}")
    elseif(at EQUAL -1 OR NOT output MATCHES "check_layers: 1 fault\\(s\\)")
      set(fault "should fail with this fault alone: ${expected}\n${output}")
    endif()
  endif()
  if(fault)
    set(failures "${failures}\n${case}: ${fault}" PARENT_SCOPE)
  endif()
endfunction()

# The clean tree with `file` written (`text`), `reader` true when it is a
# reader of outside files.
function(plant case file reader text expected)
  set(tree ${WORK_DIR}/${case})
  file(COPY ${CLEAN}/src DESTINATION ${tree})
  file(WRITE ${tree}/${file} "${text}")
  set(formats ${FORMATS})
  if(reader)
    list(APPEND formats ${file})
  endif()
  check(${case} ${tree} "${formats}" "${expected}")
  set(failures "${failures}" PARENT_SCOPE)
endfunction()

check(clean ${CLEAN} "${FORMATS}" "")

# A subsystem reaches one above it.
plant(angle_brackets src/grid/Plante.cpp FALSE [=[#include <durations/Durees.h>
]=] [=[src/grid/Plante.cpp (grid) includes <durations/Durees.h> (durations)]=])
plant(quotes src/grid/Plante.cpp FALSE [=[#include "durations/Durees.h"
]=] [=[src/grid/Plante.cpp (grid) includes "durations/Durees.h" (durations)]=])
plant(dot_dot src/grid/Plante.cpp FALSE [=[#include "../durations/Durees.h"
]=] [=[src/grid/Plante.cpp (grid) includes "../durations/Durees.h" (durations)]=])
plant(comment_and_spaces src/grid/Plante.cpp FALSE [=[  #  include /* the durations */ "durations/Durees.h"
]=] [=[src/grid/Plante.cpp (grid) includes "durations/Durees.h" (durations)]=])
plant(continued_line src/grid/Plante.cpp FALSE "#include \\\n  \"durations/Durees.h\"\n"
      [=[src/grid/Plante.cpp (grid) includes "durations/Durees.h" (durations)]=])
plant(macro src/grid/Plante.cpp FALSE [=[#define ENTETE "durations/Durees.h"
#include ENTETE
]=] [=[src/grid/Plante.cpp (grid): `#include ENTETE` cannot be checked]=])

# A reader of outside files is in the layer of its folder for those that
# include it.
plant(reader_of_app src/context/Plante.cpp FALSE [=[#include "app/ReglagesFichier.h"
]=] [=[src/context/Plante.cpp (context) includes "app/ReglagesFichier.h" (app)]=])
plant(reader_of_notepad src/midi/Plante.cpp FALSE [=[#include "notepad/TexteDurees.h"
]=] [=[src/midi/Plante.cpp (midi) includes "notepad/TexteDurees.h" (notepad)]=])
plant(reader_of_notepad_from_reader src/pitch/Plante.h TRUE [=[#include "notepad/TexteDurees.h"
]=] [=[src/pitch/Plante.h (pitch, a reader of outside files) includes "notepad/TexteDurees.h" (notepad)]=])

# A reader of outside files includes common/ and the other readers only.
plant(reader_of_subsystem src/pitch/Plante.cpp TRUE [=[#include "grid/Grid.h"
]=] [=[src/pitch/Plante.cpp (pitch, a reader of outside files) includes "grid/Grid.h": a reader of outside files includes common/ and the other readers only]=])
plant(reader_of_platform src/pitch/Plante.cpp TRUE [=[#include <platform/Keys.h>
]=] [=[src/pitch/Plante.cpp (pitch, a reader of outside files) includes <platform/Keys.h>: a reader]=])
plant(reader_with_qt src/pitch/Plante.cpp TRUE [=[#include <QString>
]=] [=[src/pitch/Plante.cpp (pitch, a reader of outside files) includes <QString>: no Qt here]=])

# Qt and the devices' libraries.
plant(common_with_qt src/common/Plante.h FALSE [=[#include <QString>
]=] [=[src/common/Plante.h (common) includes <QString>: no Qt here]=])
plant(subsystem_with_widgets src/grid/Plante.cpp FALSE [=[#include <QtWidgets/QWidget>
]=] [=[src/grid/Plante.cpp (grid) includes <QtWidgets/QWidget>: Qt Core at most]=])
plant(subsystem_with_devices src/midi/Plante.cpp FALSE [=[#include <alsa/asoundlib.h>
]=] [=[src/midi/Plante.cpp (midi) includes <alsa/asoundlib.h>: the devices' libraries are platform's]=])

# A folder of src/ that is no subsystem.
plant(unknown_folder src/extra/Plante.h FALSE [=[#include "common/Text.h"
]=] [=[src/extra/Plante.h: the folder extra is no subsystem]=])

if(failures)
  message(FATAL_ERROR "the layer check misjudged:${failures}")
endif()
message(STATUS "the layer check finds every planted fault")

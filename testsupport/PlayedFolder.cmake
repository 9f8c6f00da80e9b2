# Runs every window test program while the build's data folder looks played in: a save
# slot, files in data/tmp and another match speed. Files the player already has are left
# as they are; what this run adds is removed afterwards and the speed file put back.
#   cmake -DDATA=<data folder> -DSAMPLE_MAKER=<vintport_sample_maker> -DPROGRAMS=<a;b;...> -P PlayedFolder.cmake
foreach(v DATA SAMPLE_MAKER PROGRAMS)
  if(NOT ${v})
    message(FATAL_ERROR "PlayedFolder.cmake needs -D${v}=")
  endif()
endforeach()

string(RANDOM LENGTH 8 ALPHABET abcdefghijklmnopqrstuvwxyz0123456789 tag)
if(DEFINED ENV{TMPDIR})
  set(scratch $ENV{TMPDIR}/soccer-played-${tag})
else()
  set(scratch /tmp/soccer-played-${tag})
endif()

# A save slot in the current layout, as the save window writes one.
execute_process(COMMAND ${SAMPLE_MAKER} ${scratch} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${SAMPLE_MAKER} failed: ${rc}")
endif()
set(added ${DATA}/savedata/played-${tag}.dat)
file(MAKE_DIRECTORY ${DATA}/savedata ${DATA}/tmp)
file(COPY_FILE ${scratch}/mixed/data/savedata/current.dat ${DATA}/savedata/played-${tag}.dat)
file(REMOVE_RECURSE ${scratch})

# What a game in progress leaves in data/tmp.
foreach(f history.txt match.dat load.dat card.txt 110 210)
  if(NOT EXISTS ${DATA}/tmp/${f})
    if(f STREQUAL "history.txt")
      file(COPY_FILE ${DATA}/history.txt ${DATA}/tmp/${f})
    else()
      file(WRITE ${DATA}/tmp/${f} "played\r\n")
    endif()
    list(APPEND added ${DATA}/tmp/${f})
  endif()
endforeach()

set(speed ${DATA}/msp.dat)
file(COPY_FILE ${speed} ${speed}.${tag})
file(WRITE ${speed} "1\r\n")

set(failed)
foreach(p ${PROGRAMS})
  execute_process(COMMAND ${p} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0)
    list(APPEND failed ${p})
    message("${out}")
  endif()
endforeach()

if(NOT EXISTS ${DATA}/savedata/played-${tag}.dat)
  list(APPEND failed "(the save slot in ${DATA}/savedata was removed)")
endif()
file(REMOVE ${added})
file(COPY_FILE ${speed}.${tag} ${speed})
file(REMOVE ${speed}.${tag})

list(LENGTH PROGRAMS n)
if(failed)
  message(FATAL_ERROR "beside a played data folder these failed:\n  ${failed}")
endif()
message("${n} window test programs passed beside a played data folder")

# Runs window test programs (the build gives each its own run and folder) from a game
# folder that looks played in: the programs are linked into a folder of their own with a
# data folder beside them, made from the pristine data folder plus a save slot, files in
# data/tmp and another match speed. The build's own game folder (bin/data) is never
# touched, so a run stopped part-way leaves nothing in it; the played folder is made anew
# at every run and removed at its end.
#   cmake -DPRISTINE=<pristine data folder> -DPLAYED=<folder to make> -DSAMPLE_MAKER=<vintport_sample_maker>
#         -DPROGRAMS=<a;b;...> -P PlayedFolder.cmake
include(${CMAKE_CURRENT_LIST_DIR}/FolderSums.cmake)
foreach(v PRISTINE PLAYED SAMPLE_MAKER PROGRAMS)
  if(NOT ${v})
    message(FATAL_ERROR "PlayedFolder.cmake needs -D${v}=")
  endif()
endforeach()

file(REMOVE_RECURSE ${PLAYED})
set(bin ${PLAYED}/bin)
set(data ${bin}/data)
file(MAKE_DIRECTORY ${bin})
file(COPY ${PRISTINE}/ DESTINATION ${data})

# A save slot in the current layout, as the save window writes one.
execute_process(COMMAND ${SAMPLE_MAKER} ${PLAYED}/sample RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${SAMPLE_MAKER} failed: ${rc}")
endif()
file(MAKE_DIRECTORY ${data}/savedata ${data}/tmp)
file(COPY_FILE ${PLAYED}/sample/mixed/data/savedata/current.dat ${data}/savedata/played.dat)
file(REMOVE_RECURSE ${PLAYED}/sample)

# What a game in progress leaves in data/tmp.
foreach(f history.txt match.dat load.dat card.txt 110 210)
  if(f STREQUAL "history.txt")
    file(COPY_FILE ${data}/history.txt ${data}/tmp/${f})
  else()
    file(WRITE ${data}/tmp/${f} "played\r\n")
  endif()
endforeach()
file(WRITE ${data}/msp.dat "1\r\n")

folder_sums(${data} before)

# Hard links where the file system allows: the programs find their own folder through
# /proc/self/exe, which names the link.
set(failed)
foreach(p ${PROGRAMS})
  get_filename_component(name ${p} NAME)
  file(CREATE_LINK ${p} ${bin}/${name} COPY_ON_ERROR)
  execute_process(COMMAND ${bin}/${name} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0)
    list(APPEND failed ${p})
    message("${out}")
  endif()
endforeach()

folder_sums(${data} after)
folder_changes("${before}" "${after}" changes)
if(changes)
  list(APPEND failed "(the played folder beside the programs was changed:${changes})")
endif()
file(REMOVE_RECURSE ${PLAYED})

list(LENGTH PROGRAMS n)
if(failed)
  message(FATAL_ERROR "beside a played data folder these failed:\n  ${failed}")
endif()
message("${n} window test programs passed beside a played data folder")

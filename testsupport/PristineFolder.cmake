# The pristine folder the tests read and copy holds exactly what the build made there.
#   cmake -DMODE=clear -DFOLDER=<pristine folder> -P PristineFolder.cmake
#       empties the folder (the folder itself stays: tests are found with it as their
#       working folder while the build runs), before the data folder is made into it
#   cmake -DMODE=write -DFOLDER=<pristine folder> -DMANIFEST=<file> -P PristineFolder.cmake
#       writes the names and checksums of what was made
#   cmake -DMODE=check -DFOLDER=<pristine folder> -DMANIFEST=<file> -P PristineFolder.cmake
#       fails, naming the difference, when a run changed, added or removed anything there
include(${CMAKE_CURRENT_LIST_DIR}/FolderSums.cmake)

if(NOT FOLDER)
  message(FATAL_ERROR "PristineFolder.cmake needs -DFOLDER=")
endif()

if(MODE STREQUAL "clear")
  file(GLOB entries LIST_DIRECTORIES true ${FOLDER}/*)
  if(entries)
    file(REMOVE_RECURSE ${entries})
  endif()
  file(MAKE_DIRECTORY ${FOLDER})
  return()
endif()

if(NOT MANIFEST)
  message(FATAL_ERROR "PristineFolder.cmake needs -DMANIFEST=")
endif()
folder_sums(${FOLDER} sums)
if(MODE STREQUAL "write")
  string(REPLACE ";" "\n" text "${sums}")
  file(WRITE ${MANIFEST} "${text}\n")
elseif(MODE STREQUAL "check")
  file(STRINGS ${MANIFEST} made)
  folder_changes("${made}" "${sums}" changes)
  if(changes)
    message(FATAL_ERROR "the pristine folder ${FOLDER} is not what the build made:${changes}")
  endif()
  list(LENGTH made n)
  message("the pristine folder holds what the build made (${n} entries)")
else()
  message(FATAL_ERROR "PristineFolder.cmake: MODE is clear, write or check")
endif()

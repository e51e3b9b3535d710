# VARNEL_WINE_PATH: the WINEPATH value (';'-separated Windows paths, escaped for a test
# property) that lets Wine find the MinGW runtime DLLs (libstdc++, libgcc, winpthread)
# and Qt's where they are installed here.
set(wine_dirs)
foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                  OUTPUT_VARIABLE found OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${found}" OR NOT EXISTS "${found}")
    message(FATAL_ERROR "MinGW runtime ${dll} not found")
  endif()
  get_filename_component(found "${found}" REALPATH)
  get_filename_component(dir "${found}" DIRECTORY)
  list(APPEND wine_dirs "Z:${dir}")
endforeach()
if(VARNEL_GUI)
  list(APPEND wine_dirs "Z:${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS}")
endif()
list(REMOVE_DUPLICATES wine_dirs)
string(JOIN "\\;" VARNEL_WINE_PATH ${wine_dirs})

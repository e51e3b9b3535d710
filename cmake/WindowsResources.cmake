# varnel_windows_resources(TARGET DESCRIPTION): gives the Windows program TARGET its
# version information (file and product version from project(VERSION), DESCRIPTION,
# product name, copyright) and its manifest (common controls 6, the supported Windows
# versions, long-path awareness), both made from the templates in app/.
set(VARNEL_COPYRIGHT "Copyright (c) 2026 The Varnel developers. MIT licence.")

# Windows writes versions in four parts: 1.0 is 1.0.0.0.
set(parts)
foreach(part MAJOR MINOR PATCH TWEAK)
  if("${PROJECT_VERSION_${part}}" STREQUAL "")
    list(APPEND parts 0)
  else()
    list(APPEND parts ${PROJECT_VERSION_${part}})
  endif()
endforeach()
string(JOIN "," VARNEL_VERSION_COMMAS ${parts})
string(JOIN "." VARNEL_VERSION_QUAD ${parts})

function(varnel_windows_resources target description)
  set(VARNEL_RESOURCE_NAME ${target})
  set(VARNEL_RESOURCE_FILE ${target}.exe)
  set(VARNEL_RESOURCE_DESCRIPTION "${description}")
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/${target}-resources)
  set(VARNEL_RESOURCE_MANIFEST ${dir}/${target}.manifest)
  configure_file(${PROJECT_SOURCE_DIR}/app/Varnel.manifest.in ${VARNEL_RESOURCE_MANIFEST} @ONLY)
  configure_file(${PROJECT_SOURCE_DIR}/app/Version.rc.in ${dir}/Version.rc @ONLY)
  target_sources(${target} PRIVATE ${dir}/Version.rc)
  # For the test that reads the resources back out of the built program.
  set_property(TARGET ${target} PROPERTY VARNEL_DESCRIPTION "${description}")
  set_property(SOURCE ${dir}/Version.rc APPEND PROPERTY OBJECT_DEPENDS ${VARNEL_RESOURCE_MANIFEST})
  if(MSVC)
    target_sources(${target} PRIVATE ${VARNEL_RESOURCE_MANIFEST})
  endif()
endfunction()

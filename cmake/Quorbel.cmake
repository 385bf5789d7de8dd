# One static library per subsystem folder; its sources are every .cpp/.h in the
# folder, so adding a file needs no CMake edit.
function(quorbel_library name)
  cmake_parse_arguments(ARG "" "" "PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
       ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
  # With Ninja, moc runs again only when a file it saw last time changes: a header
  # that the glob picks up later would never be scanned and its class would lack
  # a vtable at link time. When the list of sources changes, the moc step's stamp
  # goes, so the next build runs moc over every file again.
  string(REPLACE ";" "\n" listing "${sources}")
  set(listing_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_sources.txt)
  set(old_listing "")
  if(EXISTS ${listing_file})
    file(READ ${listing_file} old_listing)
  endif()
  if(NOT old_listing STREQUAL "${listing}\n")
    file(WRITE ${listing_file} "${listing}\n")
    file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${name}_autogen/timestamp)
  endif()
endfunction()

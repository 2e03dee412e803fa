# The walls between the layers are the include paths. Each library exports
# only its own folder, under the folder's name ("game/board.h"), through a
# link in the build tree; the repository root is on no include path. So a
# library sees the headers of what it links and nothing else, and an include
# across a wall does not build (tests/walls proves it).
function(export_own_headers target)
  get_filename_component(folder "${CMAKE_CURRENT_SOURCE_DIR}" NAME)
  set(root "${CMAKE_BINARY_DIR}/headers/${folder}")
  if(NOT EXISTS "${root}/${folder}")  # a second library of the same folder
    file(MAKE_DIRECTORY "${root}")
    file(CREATE_LINK "${CMAKE_CURRENT_SOURCE_DIR}" "${root}/${folder}" SYMBOLIC)
  endif()
  target_include_directories(${target} PUBLIC "${root}")
endfunction()

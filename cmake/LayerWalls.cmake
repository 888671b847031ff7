# The walls between the layers and between the game's rooms (layer_walls.py beside this file) are checked before anything
# compiles and again whenever an engine or game source changes, so a wrong include fails the
# build with the file and line that broke a wall.
find_package(Python3 REQUIRED COMPONENTS Interpreter)

get_filename_component(kerfwell_root "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
file(GLOB_RECURSE kerfwell_walled_sources CONFIGURE_DEPENDS
  "${kerfwell_root}/engine/*.cpp" "${kerfwell_root}/engine/*.hpp"
  "${kerfwell_root}/game/*.cpp" "${kerfwell_root}/game/*.hpp"
  "${kerfwell_root}/backend/*.cpp" "${kerfwell_root}/backend/*.hpp")
set(kerfwell_walls_stamp "${CMAKE_BINARY_DIR}/layer_walls.stamp")
add_custom_command(OUTPUT "${kerfwell_walls_stamp}"
  COMMAND "${Python3_EXECUTABLE}" "${CMAKE_CURRENT_LIST_DIR}/layer_walls.py" "${kerfwell_root}"
  COMMAND "${CMAKE_COMMAND}" -E touch "${kerfwell_walls_stamp}"
  DEPENDS "${CMAKE_CURRENT_LIST_DIR}/layer_walls.py" ${kerfwell_walled_sources}
  COMMENT "Checking the walls between the engine, the game and its rooms"
  VERBATIM)
add_custom_target(layer_walls ALL DEPENDS "${kerfwell_walls_stamp}")

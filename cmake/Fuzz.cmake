# libFuzzer targets. They compile only the sources they exercise, so a fuzz build needs neither the
# engine's runtime libraries nor the rest of the game to build under clang.
if(NOT KERFWELL_FUZZ)
  return()
endif()
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(WARNING "KERFWELL_FUZZ needs clang (libFuzzer); no fuzz targets are built with ${CMAKE_CXX_COMPILER_ID}")
  return()
endif()

get_filename_component(kerfwell_root "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)

file(GLOB slice_geometry_sources CONFIGURE_DEPENDS "${kerfwell_root}/game/slicing/geometry/*.cpp")
list(FILTER slice_geometry_sources EXCLUDE REGEX "_(test|fuzz)\\.cpp$")
add_executable(slice_fuzz
  "${kerfwell_root}/game/slicing/geometry/slice_fuzz.cpp"
  ${slice_geometry_sources}
  "${kerfwell_root}/engine/core/log.cpp")
target_include_directories(slice_fuzz PRIVATE "${kerfwell_root}")
target_compile_options(slice_fuzz PRIVATE -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined)
target_link_options(slice_fuzz PRIVATE -fsanitize=fuzzer,address,undefined)

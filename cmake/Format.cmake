# `format` rewrites every C++ file of ours in the style of .clang-format; `format_check` fails on
# any file that is not, so CI catches what an editor left unformatted.
find_program(KERFWELL_CLANG_FORMAT NAMES clang-format clang-format-14)
if(KERFWELL_CLANG_FORMAT)
  file(GLOB_RECURSE kerfwell_formatted CONFIGURE_DEPENDS
    ${PROJECT_SOURCE_DIR}/app/*.cpp ${PROJECT_SOURCE_DIR}/app/*.hpp
    ${PROJECT_SOURCE_DIR}/backend/*.cpp ${PROJECT_SOURCE_DIR}/backend/*.hpp
    ${PROJECT_SOURCE_DIR}/engine/*.cpp ${PROJECT_SOURCE_DIR}/engine/*.hpp
    ${PROJECT_SOURCE_DIR}/game/*.cpp ${PROJECT_SOURCE_DIR}/game/*.hpp
    ${PROJECT_SOURCE_DIR}/tools/*.cpp ${PROJECT_SOURCE_DIR}/tools/*.hpp
    ${PROJECT_SOURCE_DIR}/bench/*.cpp ${PROJECT_SOURCE_DIR}/bench/*.hpp
    ${PROJECT_SOURCE_DIR}/tests/*.cpp ${PROJECT_SOURCE_DIR}/tests/*.hpp)
  add_custom_target(format COMMAND ${KERFWELL_CLANG_FORMAT} -i ${kerfwell_formatted}
    COMMENT "Formatting the sources" VERBATIM)
  add_custom_target(format_check COMMAND ${KERFWELL_CLANG_FORMAT} --dry-run --Werror ${kerfwell_formatted}
    COMMENT "Checking the formatting" VERBATIM)
endif()

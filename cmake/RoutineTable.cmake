# gv2_routine_table(<target> FUNCTION <name> ROOT <include directory>)
#
# Gives the target `ModuleRows lifted::<name>()`: the function table of every routines.def below the
# current directory. See src/lifted/kit/table.h.
function(gv2_routine_table target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "FUNCTION;ROOT" "")
  set(templates ${PROJECT_SOURCE_DIR}/src/lifted/kit)
  set(table_function ${arg_FUNCTION})
  cmake_path(RELATIVE_PATH CMAKE_CURRENT_SOURCE_DIR BASE_DIRECTORY ${arg_ROOT} OUTPUT_VARIABLE root)

  file(GLOB_RECURSE lists CONFIGURE_DEPENDS RELATIVE ${arg_ROOT} routines.def)
  foreach(list IN LISTS lists)
    cmake_path(GET list PARENT_PATH module)
    string(MAKE_C_IDENTIFIER ${module}_rows rows_function)
    configure_file(${templates}/module_rows.cpp.in ${rows_function}.cpp @ONLY)
    target_sources(${target} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/${rows_function}.cpp)
    string(APPEND declarations "ModuleRows ${rows_function}();\n")
    string(APPEND calls "${rows_function}(), ")
  endforeach()

  configure_file(${templates}/function_table.cpp.in ${table_function}.cpp @ONLY)
  target_sources(${target} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/${table_function}.cpp)
endfunction()

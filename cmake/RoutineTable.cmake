# gv2_routine_table(<target> FUNCTION <name> ROOT <include directory>)
#
# Gives the target `ModuleRows lifted::<name>()`: the function table of every routines.def below the
# current directory. See src/lifted/kit/table.h.
function(gv2_routine_table target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "FUNCTION;ROOT" "")
  set(templates ${PROJECT_SOURCE_DIR}/src/lifted/kit)
  set(table_function ${arg_FUNCTION})
  cmake_path(RELATIVE_PATH CMAKE_CURRENT_SOURCE_DIR BASE_DIRECTORY ${arg_ROOT} OUTPUT_VARIABLE root)

  # A module's rows take far less time than the headers that they start from, so the rows of up to
  # eight modules, in the order of their paths, are compiled as one unit (rows_<n>.cpp), which
  # includes each module's file by its name beside it.
  file(GLOB_RECURSE lists CONFIGURE_DEPENDS RELATIVE ${arg_ROOT} routines.def)
  list(LENGTH lists modules)
  set(batch_modules 8)
  set(batch "")
  set(batched 0)
  set(batches 0)
  foreach(list IN LISTS lists)
    cmake_path(GET list PARENT_PATH module)
    string(MAKE_C_IDENTIFIER ${module}_rows rows_function)
    configure_file(${templates}/module_rows.cpp.in ${rows_function}.cpp @ONLY)
    string(APPEND batch "#include \"${rows_function}.cpp\"\n")
    math(EXPR batched "${batched} + 1")
    math(EXPR done "${batches} * ${batch_modules} + ${batched}")
    if(batched EQUAL batch_modules OR done EQUAL modules)
      set(source ${CMAKE_CURRENT_BINARY_DIR}/rows_${batches}.cpp)
      file(CONFIGURE OUTPUT ${source} CONTENT
        "// Made by the build: the rows of several modules compiled as one.\n${batch}")
      target_sources(${target} PRIVATE ${source})
      set(batch "")
      set(batched 0)
      math(EXPR batches "${batches} + 1")
    endif()
    string(APPEND declarations "ModuleRows ${rows_function}();\n")
    string(APPEND calls "${rows_function}(), ")
  endforeach()

  configure_file(${templates}/function_table.cpp.in ${table_function}.cpp @ONLY)
  target_sources(${target} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/${table_function}.cpp)
endfunction()

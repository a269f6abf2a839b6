# Every library sees only the folders of its own layer and of the layers below it: its include
# path is a view (a folder of links under the build tree) that holds just those folders, so an
# include of a folder above fails to compile. Programs, tests and benchmarks see the whole tree.

# ninefold_include_view(<view> <folders...>): the folder ${PROJECT_BINARY_DIR}/layers/<view>
# with one link per source folder named.
function(ninefold_include_view view)
  set(root ${PROJECT_BINARY_DIR}/layers/${view})
  file(MAKE_DIRECTORY ${root})
  foreach(path ${ARGN})
    if(NOT EXISTS ${root}/${path})
      get_filename_component(parent ${root}/${path} DIRECTORY)
      file(MAKE_DIRECTORY ${parent})
      file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${path} ${root}/${path} SYMBOLIC)
    endif()
  endforeach()
endfunction()

# ninefold_library(NAME <target> FOLDERS <dirs...> [EXCLUDE <stems...>] DEPS <targets...>)
# One static library from the .cpp files of the top-level folders named, less the EXCLUDE'd
# files (stems relative to the tree: engine/web/canvas_web). It compiles against
# its own folders and those of its DEPS (and theirs, in turn); what links it sees them too.
# Nothing to build gives an interface library, so that the layers above still link.
function(ninefold_library)
  cmake_parse_arguments(L "" "NAME" "FOLDERS;EXCLUDE;DEPS" ${ARGN})
  set(sources)
  set(view_paths ${L_FOLDERS})
  foreach(folder ${L_FOLDERS})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  foreach(stem ${L_EXCLUDE})
    list(REMOVE_ITEM sources ${PROJECT_SOURCE_DIR}/${stem}.cpp)
  endforeach()
  ninefold_include_view(${L_NAME} ${view_paths})
  set(view ${PROJECT_BINARY_DIR}/layers/${L_NAME})
  if(sources)
    add_library(${L_NAME} STATIC ${sources})
    target_include_directories(${L_NAME} PUBLIC ${view})
    target_link_libraries(${L_NAME} PUBLIC ${L_DEPS})
  else()
    add_library(${L_NAME} INTERFACE)
    target_include_directories(${L_NAME} INTERFACE ${view})
    target_link_libraries(${L_NAME} INTERFACE ${L_DEPS})
  endif()
endfunction()

# ninefold_layer(NAME <target> DEPS <targets...>): the library of the current folder.
function(ninefold_layer)
  cmake_parse_arguments(L "" "NAME" "DEPS" ${ARGN})
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  ninefold_library(NAME ${L_NAME} FOLDERS ${folder} DEPS ${L_DEPS})
endfunction()

# Unity builds: the C++ files of a library or program are compiled in
# batches, each batch one translation unit that includes its files, so the Qt,
# standard library and GoogleTest headers are parsed, and their inline
# functions and templates compiled and instrumented, once a batch instead of
# once a file.
#
# CMake's own unity build includes each file by its absolute path, which puts
# the checkout's folder into every compile and so keeps the shared compiler
# cache from serving one work tree's compiles to another. The batches made
# here include their files by a path relative to the batch file itself, so
# two checkouts with the same build folder layout compile the same text.
#
# Every library and program of the project takes part with no line of its
# own, whatever files it lists. A file that cannot share a translation unit
# with its neighbours (two files of a target defining the same name in an
# anonymous namespace, say) is compiled on its own with
#   set_source_files_properties(file.cpp PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
# in the folder that lists it; a whole target with
#   set_target_properties(target PROPERTIES LEDGERDESK_UNITY OFF)
# So is a file with compile flags or defines of its own. -DLEDGERDESK_UNITY=OFF
# builds every file on its own, which shows a file that leans on what an
# earlier file of its batch included or declared.

# Files per batch: larger batches save more, smaller ones rebuild less after
# a change and keep more cores busy.
set(LEDGERDESK_UNITY_BATCH 8 CACHE STRING "C++ files per unity batch")

# Batches the C++ files of one target.
function(ledgerdesk_unity_target target)
  get_target_property(type ${target} TYPE)
  if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
    return()
  endif()
  get_target_property(enabled ${target} LEDGERDESK_UNITY)
  if(NOT enabled AND NOT enabled STREQUAL "enabled-NOTFOUND")
    return()
  endif()
  get_target_property(source_dir ${target} SOURCE_DIR)
  get_target_property(binary_dir ${target} BINARY_DIR)
  get_target_property(sources ${target} SOURCES)
  set(batchable "")
  foreach(source IN LISTS sources)
    if(source MATCHES "\\$<" OR NOT source MATCHES "\\.(cpp|cc|cxx)$")
      continue()
    endif()
    if(NOT IS_ABSOLUTE "${source}")
      set(source "${source_dir}/${source}")
    endif()
    set(skip FALSE)
    foreach(property SKIP_UNITY_BUILD_INCLUSION GENERATED HEADER_FILE_ONLY COMPILE_OPTIONS COMPILE_DEFINITIONS
                     COMPILE_FLAGS INCLUDE_DIRECTORIES)
      get_source_file_property(value "${source}" DIRECTORY ${source_dir} ${property})
      if(value)
        set(skip TRUE)
      endif()
    endforeach()
    if(skip)
      continue()
    endif()
    list(APPEND batchable "${source}")
  endforeach()
  set(unity_dir "${binary_dir}/unity")
  list(LENGTH batchable count)
  if(count LESS 2)
    ledgerdesk_unity_prune(${target} "${unity_dir}" "")
    return()
  endif()

  set(batch_sources "")
  set(index 0)
  set(text "")
  set(in_batch 0)
  foreach(source IN LISTS batchable)
    file(RELATIVE_PATH relative "${unity_dir}" "${source}")
    string(APPEND text "#include \"${relative}\"\n")
    math(EXPR in_batch "${in_batch} + 1")
    if(in_batch EQUAL LEDGERDESK_UNITY_BATCH)
      ledgerdesk_unity_write("${unity_dir}/${target}_${index}.cpp" "${text}")
      list(APPEND batch_sources "${unity_dir}/${target}_${index}.cpp")
      math(EXPR index "${index} + 1")
      set(text "")
      set(in_batch 0)
    endif()
  endforeach()
  if(in_batch GREATER 0)
    ledgerdesk_unity_write("${unity_dir}/${target}_${index}.cpp" "${text}")
    list(APPEND batch_sources "${unity_dir}/${target}_${index}.cpp")
  endif()
  ledgerdesk_unity_prune(${target} "${unity_dir}" "${batch_sources}")
  # The files stay in the target, for the automatic moc and for the editors
  # that read the target's files, but are compiled only through their batch.
  set_source_files_properties(${batchable} DIRECTORY ${source_dir} PROPERTIES HEADER_FILE_ONLY ON)
  target_sources(${target} PRIVATE ${batch_sources})
  # GCC's -Wsubobject-linkage warns of a class with a base from an anonymous
  # namespace (every test fixture kept in one) unless both are in the file
  # being compiled: a header's classes would otherwise differ from one
  # translation unit to the next. A batch includes its files, so the warning
  # would fire for every file in it. The build with -DLEDGERDESK_UNITY=OFF
  # still checks the headers.
  set_source_files_properties(${batch_sources} DIRECTORY ${source_dir} PROPERTIES SKIP_AUTOGEN ON
    COMPILE_OPTIONS -Wno-subobject-linkage)
endfunction()

# Removes the batch files of ${target} that an earlier configure made and
# this one no longer uses.
function(ledgerdesk_unity_prune target unity_dir kept)
  file(GLOB made "${unity_dir}/*.cpp")
  foreach(path IN LISTS made)
    get_filename_component(name "${path}" NAME)
    if(name MATCHES "^${target}_[0-9]+\\.cpp$" AND NOT path IN_LIST kept)
      file(REMOVE "${path}")
    endif()
  endforeach()
endfunction()

# Writes a batch file only when its text changes, so a new configure does not
# rebuild the batches it leaves as they were.
function(ledgerdesk_unity_write path text)
  set(text "// Made by the build: compiles these files as one translation unit.\n${text}")
  if(EXISTS "${path}")
    file(READ "${path}" old)
    if(old STREQUAL text)
      return()
    endif()
  endif()
  file(WRITE "${path}" "${text}")
endfunction()

# Batches every target defined under ${dir} and the folders below it.
function(ledgerdesk_unity dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    ledgerdesk_unity_target(${target})
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    ledgerdesk_unity(${sub})
  endforeach()
endfunction()

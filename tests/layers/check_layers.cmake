# Fails when a source file includes a header of a higher layer.
#   cmake -DSRC=<source root>/src -DBUILT=<list> [-DPLANT=<file>:<header>] -P check_layers.cmake
# BUILT lists which library or program the build builds each file into
# ("path target" lines, written at configure time); PLANT adds one include to
# a file as it is read, so a test can show that an include running up a layer
# is caught.
#
# Every file under src/ belongs to the layer of the library it is built into
# (LAYER_OF_TARGET); a header not listed itself goes with the source file of
# the same name. MAY_<layer> lists the layers a layer's files may include
# (its own always). The order is the program's dependency order:
#   kit < database < shell < master data < goods < family < stock
#       < purchase, sales < money < statistics < app
# Plain code (ops) never includes forms; a forms layer may include the ops of
# its own level and below.

cmake_minimum_required(VERSION 3.25)

if(NOT SRC)
  message(FATAL_ERROR "pass -DSRC=<source root>/src")
endif()

# The areas above the family framework, lowest first: stock, then purchase
# and sales (one level), money, statistics. Each has plain code (its kinds,
# operations and report descriptors) and forms.
set(AREA_LEVELS stock trade money statistics)

# The layer of each library or program, by the first pattern its name matches.
set(LAYER_OF_TARGET
  "^(ledgerdesk|ledgerdesk-demo|app_.*)$=app"
  "^kit_(settings|db|dataset|office|report|picture)$=kit_ops"
  "^kit_=kit_ui"
  "^database_=database"
  "^shell_ops$=shell_ops"
  "^shell_common$=shell_common"
  "^shell_=shell"
  "^masterdata_(.*_)?ops$=masterdata_ops"
  "^masterdata_=masterdata_forms"
  "^goods_(.*_)?ops$=goods_ops"
  "^goods_=goods_forms"
  "^family_(.*_)?ops$=family_ops"
  "^family_=family_forms"
  "^stock_(.*_)?ops$=stock_ops"
  "^stock_=stock_forms"
  "^(purchase|sales)_(.*_)?ops$=trade_ops"
  "^(purchase|sales)_=trade_forms"
  "^money_(.*_)?ops$=money_ops"
  "^money_=money_forms"
  "^statistics_(.*_)?ops$=statistics_ops"
  "^statistics_=statistics_forms"
)

set(MAY_kit_ops "")
set(MAY_kit_ui kit_ops)
set(MAY_database kit_ops)
set(MAY_shell_ops kit_ops database)
set(MAY_shell_common kit_ops kit_ui database shell_ops)
set(MAY_masterdata_ops kit_ops database shell_ops)
set(MAY_masterdata_forms ${MAY_shell_common} shell_common masterdata_ops)
set(MAY_goods_ops kit_ops database shell_ops masterdata_ops)
set(MAY_goods_forms ${MAY_masterdata_forms} masterdata_forms goods_ops)
set(MAY_family_ops kit_ops database shell_ops masterdata_ops goods_ops)
set(MAY_family_forms ${MAY_goods_forms} goods_forms family_ops)
# An area's plain code may include the plain code of the areas below it; its
# forms the forms and plain code of its own level and below.
set(below_ops ${MAY_family_ops} family_ops)
set(below_forms ${MAY_family_forms} family_forms)
foreach(level IN LISTS AREA_LEVELS)
  set(MAY_${level}_ops ${below_ops})
  list(APPEND below_ops ${level}_ops)
  list(APPEND below_forms ${level}_ops)
  set(MAY_${level}_forms ${below_forms})
  list(APPEND below_forms ${level}_forms)
endforeach()
set(MAY_shell kit_ops kit_ui database shell_ops shell_common)
set(MAY_app ${below_forms} shell)

# Files that still break the order, each with the work that moves it.
set(KNOWN_EXCEPTIONS)

if(NOT BUILT OR NOT EXISTS "${BUILT}")
  message(FATAL_ERROR "pass -DBUILT=<the build's list of files and their targets>")
endif()
file(STRINGS "${BUILT}" built_lines)
foreach(line IN LISTS built_lines)
  if(line MATCHES "^([^ ]+) ([^ ]+)$")
    set(TARGET_OF_${CMAKE_MATCH_1} ${CMAKE_MATCH_2})
  endif()
endforeach()

function(layer_of_target target out)
  foreach(rule IN LISTS LAYER_OF_TARGET)
    string(FIND "${rule}" "=" eq REVERSE)
    string(SUBSTRING "${rule}" 0 ${eq} pattern)
    math(EXPR start "${eq} + 1")
    string(SUBSTRING "${rule}" ${start} -1 layer)
    if(target MATCHES "${pattern}")
      set(${out} ${layer} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} "" PARENT_SCOPE)
endfunction()

# The target a file is built into: its own entry, or for a header the entry
# of the source file of the same name.
function(target_of path out)
  set(target "${TARGET_OF_${path}}")
  if(target STREQUAL "" AND path MATCHES "^(.*)[.]h$")
    set(target "${TARGET_OF_${CMAKE_MATCH_1}.cpp}")
  endif()
  set(${out} "${target}" PARENT_SCOPE)
endfunction()

function(layer_of path out)
  target_of("${path}" target)
  if(target STREQUAL "")
    set(${out} "" PARENT_SCOPE)
    return()
  endif()
  layer_of_target("${target}" layer)
  if(layer STREQUAL "")
    message(FATAL_ERROR "${target} (building ${path}) is in no layer: add it to LAYER_OF_TARGET")
  endif()
  set(${out} ${layer} PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE files RELATIVE "${SRC}" "${SRC}/*.h" "${SRC}/*.cpp")
list(SORT files)
set(violations "")
set(unplaced "")
foreach(file IN LISTS files)
  layer_of("${file}" from)
  if(from STREQUAL "")
    list(APPEND unplaced "${file}")
    continue()
  endif()
  if(file IN_LIST KNOWN_EXCEPTIONS)
    continue()
  endif()
  file(STRINGS "${SRC}/${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+\"")
  if(PLANT MATCHES "^${file}:(.+)$")
    list(APPEND includes "#include \"${CMAKE_MATCH_1}\"")
  endif()
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1" header "${line}")
    if(NOT EXISTS "${SRC}/${header}")
      continue()  # a header of Qt's moc output or of a library
    endif()
    layer_of("${header}" to)
    if(to STREQUAL from OR to IN_LIST MAY_${from})
      continue()
    endif()
    list(APPEND violations "  ${file} (${from}) includes ${header} (${to})")
  endforeach()
endforeach()

if(unplaced)
  list(JOIN unplaced "\n  " text)
  message(FATAL_ERROR "Files built into no library (add them to one, or to the sources of the library whose header they extend):\n  ${text}")
endif()
if(violations)
  list(LENGTH violations count)
  list(JOIN violations "\n" text)
  message(FATAL_ERROR "${count} include(s) run up a layer:\n${text}")
endif()
list(LENGTH files count)
message(STATUS "layers: ${count} files, every include runs down or across")

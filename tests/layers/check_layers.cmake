# Fails when a source file includes a header of a higher layer.
#   cmake -DSRC=<source root>/src [-DPLANT=<file>:<header>] -P check_layers.cmake
# PLANT adds one include to a file as it is read, so a test can show that an
# include running up a layer is caught.
#
# Every file under src/ belongs to one layer, by the first pattern of
# LAYER_OF it matches; MAY_INCLUDE lists, per layer, the layers its files may
# include (its own always). The order is the program's dependency order:
#   app -> shell -> area forms -> area ops -> family ops -> kit ops
#   area forms -> family forms -> master data and goods forms -> kit ui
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
set(AREA_stock "stock")
set(AREA_trade "(purchase|sales)")
set(AREA_money "money")
set(AREA_statistics "statistics")
set(LAYER_OF
  "^app/=app"
  "^kit/(db|settings|dataset|office)/=kit_ops"
  "^kit/report/(reporttemplate|templatestream|layout|renderer|reportstore|capitals|defaulttemplate|rowsource)[.]=kit_ops"
  "^kit/picture/(jpeg|picturestore)[.]=kit_ops"
  "^kit/=kit_ui"
  "^database/=database"
  "^shell/(shell_ops|menu_table|records)[.]=shell_ops"
  "^shell/(globals|session|mdichild|sp_public)[.]=shell_common"
  "^shell/=shell"
  "^masterdata/(masterdata_ops|partners_ops|rowsource)[.]=masterdata_ops"
  "^masterdata/=masterdata_forms"
  "^goods/(goods_ops|columns_ops|import_ops|links_ops)[.]=goods_ops"
  "^goods/pickers/(pick_rules|line_ops|pickers_ops)[.]=goods_ops"
  "^goods/=goods_forms"
  "^family/(documentkind|sharedkind|document_ops|entry_settings|operation|number_check|entry_ops|source_ops)[.]=family_ops"
  "^family/reports/(report_query|report_parts|reportkind)[.]=family_ops"
  "^family/=family_forms"
)
foreach(level IN LISTS AREA_LEVELS)
  set(area "${AREA_${level}}")
  list(APPEND LAYER_OF
    "^${area}/([a-z_]*_kinds?|[a-z_]*_ops|[a-z_]*_document|[a-z_]*_reports)[.]=${level}_ops"
    "^${area}/reports/[a-z_]*_reports[.]=${level}_ops"
    "^${area}/=${level}_forms")
endforeach()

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

function(layer_of path out)
  foreach(rule IN LISTS LAYER_OF)
    string(FIND "${rule}" "=" eq REVERSE)
    string(SUBSTRING "${rule}" 0 ${eq} pattern)
    math(EXPR start "${eq} + 1")
    string(SUBSTRING "${rule}" ${start} -1 layer)
    if(path MATCHES "${pattern}")
      set(${out} ${layer} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} "" PARENT_SCOPE)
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
  message(FATAL_ERROR "Files in no layer (add them to LAYER_OF):\n  ${text}")
endif()
if(violations)
  list(LENGTH violations count)
  list(JOIN violations "\n" text)
  message(FATAL_ERROR "${count} include(s) run up a layer:\n${text}")
endif()
list(LENGTH files count)
message(STATUS "layers: ${count} files, every include runs down or across")

# Precompiled headers. The standard library, Qt and GoogleTest headers that
# nearly every file includes are compiled once for each kind of target and
# reused by every target of that kind, instead of being parsed again for each
# file. Three kinds: plain code (links Qt Core), widgets (links Qt Widgets)
# and tests (links test_support). A target's kind follows from what it links,
# so a library, program or test added the usual way (add_library,
# add_executable, ledgerdesk_test) gets its headers with no further line.
# A header that does not match its user (another define, other flags) is an
# error (-Winvalid-pch with -Werror), never a silent slow build.
# -DLEDGERDESK_PCH=OFF builds without them, which shows a file that uses
# something it does not include.

set(LEDGERDESK_PCH_PLAIN
  <algorithm> <array> <atomic> <cmath> <functional> <map> <memory> <optional> <set> <stdexcept>
  <utility> <vector>
  <QByteArray> <QCoreApplication> <QDate> <QDateTime> <QDir> <QFile> <QFileInfo> <QHash> <QList> <QMap>
  <QPointer> <QRegularExpression> <QSet> <QString> <QStringList> <QTimer> <QVariant> <QVariantMap>
  <QSqlDatabase> <QSqlError> <QSqlQuery> <QSqlRecord>)
set(LEDGERDESK_PCH_WIDGETS ${LEDGERDESK_PCH_PLAIN}
  <QAction> <QApplication> <QCheckBox> <QComboBox> <QDateEdit> <QDialog> <QFileDialog> <QFormLayout>
  <QGridLayout> <QGroupBox> <QHBoxLayout> <QHeaderView> <QImage> <QKeyEvent> <QLabel> <QLineEdit> <QMenu>
  <QMessageBox> <QPainter> <QPushButton> <QRadioButton> <QScreen> <QScrollArea> <QSplitter>
  <QStyledItemDelegate> <QTabWidget> <QTableView> <QTableWidget> <QToolBar> <QToolButton> <QTreeWidget>
  <QVBoxLayout> <QWidget>)
# Qt Test's headers stay out: they test a define that holds each test
# folder's own path, which a header shared by all folders cannot match.
set(LEDGERDESK_PCH_TEST ${LEDGERDESK_PCH_WIDGETS}
  <thread> <gtest/gtest.h> <gmock/gmock.h> <QTemporaryDir>)

# One target per kind holds the compiled headers. GCC takes a compiled header
# only where every macro defined when it was made is defined alike, so the
# holder defines just what all of its kind define: the QT_<module>_LIB of the
# Qt modules QT names, and what the libraries LIBS (outside the project) give.
# Qt Test's folder defines, which differ from folder to folder, stay out.
# Any other define a user has must not be tested by the headers.
function(ledgerdesk_pch_holder kind headers)
  cmake_parse_arguments(H "" "" "QT;LIBS" ${ARGN})
  set(source ${CMAKE_BINARY_DIR}/pch/pch_${kind}.cpp)
  if(NOT EXISTS ${source})
    file(WRITE ${source} "// Holds the precompiled headers of the ${kind} targets.\n")
  endif()
  add_library(pch_${kind} STATIC ${source})
  target_compile_definitions(pch_${kind} PRIVATE $<$<NOT:$<CONFIG:Debug>>:QT_NO_DEBUG>)
  foreach(module IN LISTS H_QT)
    string(TOUPPER ${module} upper)
    if(upper STREQUAL "TEST")
      set(upper TESTLIB)
    endif()
    target_compile_definitions(pch_${kind} PRIVATE QT_${upper}_LIB)
    target_include_directories(pch_${kind} SYSTEM PRIVATE
      $<TARGET_PROPERTY:Qt6::${module},INTERFACE_INCLUDE_DIRECTORIES>)
  endforeach()
  target_link_libraries(pch_${kind} PRIVATE ${H_LIBS})
  target_precompile_headers(pch_${kind} PRIVATE ${headers})
  set_target_properties(pch_${kind} PROPERTIES AUTOMOC OFF)
endfunction()

# Sets ${out} to TRUE when ${target} links ${wanted}, directly or through the
# libraries it links.
function(ledgerdesk_links target wanted out)
  set(seen "")
  set(queue ${target})
  while(queue)
    list(POP_FRONT queue t)
    if(t IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${t})
    if(t STREQUAL wanted)
      set(${out} TRUE PARENT_SCOPE)
      return()
    endif()
    if(NOT TARGET ${t})
      continue()
    endif()
    get_target_property(type ${t} TYPE)
    set(links "")
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(own ${t} LINK_LIBRARIES)
      if(own)
        list(APPEND links ${own})
      endif()
    endif()
    get_target_property(interface ${t} INTERFACE_LINK_LIBRARIES)
    if(interface)
      list(APPEND links ${interface})
    endif()
    foreach(lib IN LISTS links)
      # Links made from another folder come wrapped in ::@ markers.
      if(lib MATCHES "^::@" OR lib MATCHES "^\\$<")
        continue()
      endif()
      list(APPEND queue ${lib})
    endforeach()
  endwhile()
  set(${out} FALSE PARENT_SCOPE)
endfunction()

# Gives every compiled target under ${dir} the precompiled headers of its kind.
function(ledgerdesk_use_pch dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$"
       OR target MATCHES "^pch_")
      continue()
    endif()
    # A target built with flags of its own says so with DISABLE_PRECOMPILE_HEADERS.
    get_target_property(disabled ${target} DISABLE_PRECOMPILE_HEADERS)
    if(disabled)
      continue()
    endif()
    ledgerdesk_links(${target} test_support is_test)
    ledgerdesk_links(${target} Qt6::Widgets is_widgets)
    ledgerdesk_links(${target} Qt6::Core is_plain)
    if(is_test OR target STREQUAL "test_support")
      target_precompile_headers(${target} REUSE_FROM pch_test)
    elseif(is_widgets)
      target_precompile_headers(${target} REUSE_FROM pch_widgets)
    elseif(is_plain)
      target_precompile_headers(${target} REUSE_FROM pch_plain)
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    ledgerdesk_use_pch(${sub})
  endforeach()
endfunction()

function(ledgerdesk_precompiled_headers)
  ledgerdesk_pch_holder(plain "${LEDGERDESK_PCH_PLAIN}" QT Core)
  # The Sql headers are in the plain and the widget headers, though not every
  # user links Qt Sql: the define is left out, the folder is not.
  target_include_directories(pch_plain SYSTEM PRIVATE $<TARGET_PROPERTY:Qt6::Sql,INTERFACE_INCLUDE_DIRECTORIES>)
  ledgerdesk_pch_holder(widgets "${LEDGERDESK_PCH_WIDGETS}" QT Core Gui Widgets)
  target_include_directories(pch_widgets SYSTEM PRIVATE $<TARGET_PROPERTY:Qt6::Sql,INTERFACE_INCLUDE_DIRECTORIES>)
  if(TARGET test_support)
    ledgerdesk_pch_holder(test "${LEDGERDESK_PCH_TEST}" QT Core Gui Widgets Sql Network PrintSupport Test
      LIBS GTest::gtest GTest::gmock)
  endif()
  ledgerdesk_use_pch(${CMAKE_SOURCE_DIR})
endfunction()

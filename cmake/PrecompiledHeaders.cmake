# Qt, the standard library and GoogleTest headers are parsed once per kind of target rather than
# once per source file: each kind has a small library that builds the precompiled header, and
# every target of that kind reuses it. Nearly all of a clean build's time goes into parsing
# these headers.
#
# A precompiled header is only used where the compiler finds it valid for the file (the same
# flags, the macros it depends on defined alike); elsewhere the file is compiled as it is, so a
# mismatch costs time, never correctness.

# Line tables are enough for a test's backtrace, and full debug information is a third of a test
# file's build time.
set(tonvale_test_compile_options $<$<CONFIG:RelWithDebInfo,Debug>:-g1>)

set(tonvale_pch_core
    <QByteArray> <QDate> <QDateTime> <QDir> <QFile> <QFileInfo> <QHash> <QList> <QLocale>
    <QObject> <QSet> <QString> <QStringList> <QTextStream> <QVariant>
    <algorithm> <array> <functional> <map> <memory> <optional> <set> <string> <vector>)
set(tonvale_pch_widgets
    <QApplication> <QComboBox> <QDialog> <QLabel> <QLineEdit> <QMainWindow> <QMessageBox>
    <QPushButton> <QTabWidget> <QTableView> <QWidget>)

# Test programs are built with line tables alone (see tests/CMakeLists.txt); so are the
# headers they share.
function(tonvale_pch_library name)
    cmake_parse_arguments(ARG "" "" "HEADERS;LIBS;OPTIONS" ${ARGN})
    add_library(${name} STATIC ${CMAKE_SOURCE_DIR}/cmake/PrecompiledHeaders.cpp)
    target_link_libraries(${name} PRIVATE ${ARG_LIBS})
    target_compile_options(${name} PRIVATE ${ARG_OPTIONS})
    target_precompile_headers(${name} PRIVATE ${ARG_HEADERS})
endfunction()

# The header of the window tests. Qt Test names each test's folders in macros its header reads,
# so this is called in the folder of those tests; no test uses the macros, and one build folder
# for all lets them share the header.
function(tonvale_window_tests_pch)
    if(TONVALE_PRECOMPILED_HEADERS)
        tonvale_pch_library(tonvale_pch_qtest
                            HEADERS ${tonvale_pch_core} ${tonvale_pch_widgets} <QtTest>
                            LIBS Qt6::Widgets Qt6::Test OPTIONS ${tonvale_test_compile_options})
        set_target_properties(tonvale_pch_qtest PROPERTIES QT_TESTCASE_BUILDDIR ${CMAKE_BINARY_DIR})
    endif()
endfunction()

# Every target defined in dir and below it.
function(tonvale_targets_below dir out)
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    foreach(subdir IN LISTS subdirs)
        tonvale_targets_below(${subdir} below)
        list(APPEND targets ${below})
    endforeach()
    set(${out} ${targets} PARENT_SCOPE)
endfunction()

# Gives each C++ library and program of the tree the precompiled header of its kind: window
# tests, window code, other GoogleTest programs, and everything else but the other tests.
# Loadable modules, built as position-independent code, keep none.
function(tonvale_use_precompiled_headers)
    tonvale_pch_library(tonvale_pch_core HEADERS ${tonvale_pch_core} LIBS Qt6::Core)
    tonvale_pch_library(tonvale_pch_widgets HEADERS ${tonvale_pch_core} ${tonvale_pch_widgets}
                        LIBS Qt6::Widgets)
    if(TONVALE_BUILD_TESTS)
        find_package(GTest REQUIRED)
        tonvale_pch_library(tonvale_pch_gtest HEADERS ${tonvale_pch_core} <gtest/gtest.h>
                            LIBS Qt6::Core GTest::gtest OPTIONS ${tonvale_test_compile_options})
    endif()
    tonvale_targets_below(${CMAKE_SOURCE_DIR} targets)
    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        get_target_property(dir ${target} SOURCE_DIR)
        file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR} ${dir})
        if(target MATCHES "^tonvale_pch_" OR NOT type MATCHES "^(STATIC_LIBRARY|EXECUTABLE)$")
            continue()
        endif()
        get_target_property(libs ${target} LINK_LIBRARIES)
        if(folder STREQUAL "tests/ui")
            set(pch tonvale_pch_qtest)
            set_target_properties(${target} PROPERTIES QT_TESTCASE_BUILDDIR ${CMAKE_BINARY_DIR})
        elseif(folder MATCHES "^(ui|app|tools)$")
            set(pch tonvale_pch_widgets)
        elseif(folder MATCHES "^tests(/|$)" AND "GTest::gtest" IN_LIST libs)
            set(pch tonvale_pch_gtest)
        elseif(folder MATCHES "^tests(/|$)")
            continue()
        else()
            set(pch tonvale_pch_core)
        endif()
        target_precompile_headers(${target} REUSE_FROM ${pch})
    endforeach()
endfunction()

# What keeps a build cheap: a compiler cache shared by every clone on the
# machine, a fast linker, unity builds and precompiled headers. Each part can
# be switched off at configure time; scripts/build-cost measures the result.
#
# A clean clone anywhere on a machine that has built before compiles nothing
# that an earlier build compiled: ccache hashes paths under the clone relative
# to it, and nothing the build generates for the compiler (unity batches,
# precompiled-header wrappers, definitions) names the clone's own folder.

# The compiler cache. Its store lies outside the clone (ccache's own default,
# ~/.cache/ccache, unless CCACHE_DIR or the user's ccache.conf says otherwise).
# The sloppiness lets precompiled headers and the sources that use them be
# cached. CCACHE_DISABLE=1 in the environment still turns it off for one build.
option(QV_COMPILER_CACHE "Compile through ccache when it is installed" ON)
if(QV_COMPILER_CACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  find_program(QV_CCACHE ccache)
  if(QV_CCACHE)
    set(QV_CCACHE_LAUNCHER
        ${CMAKE_COMMAND} -E env
        CCACHE_BASEDIR=${CMAKE_SOURCE_DIR}
        CCACHE_NOHASHDIR=1
        CCACHE_DEPEND=1
        CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
        ${QV_CCACHE})
    set(CMAKE_C_COMPILER_LAUNCHER ${QV_CCACHE_LAUNCHER})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${QV_CCACHE_LAUNCHER})
  endif()
endif()

# The linker: mold, else lld, else the toolchain's own. A test executable
# links in about 2 s of processor time with either, against 8 s with GNU ld.
# mold works in the process the build waits for (--no-fork), so that its time
# is counted where the build's is.
option(QV_FAST_LINKER "Link with mold or lld when one is installed" ON)
if(QV_FAST_LINKER)
  include(CheckLinkerFlag)
  check_linker_flag(CXX "-fuse-ld=mold;-Wl,--no-fork" QV_LINKER_MOLD)
  check_linker_flag(CXX -fuse-ld=lld QV_LINKER_LLD)
  if(QV_LINKER_MOLD)
    add_link_options(-fuse-ld=mold -Wl,--no-fork)
  elseif(QV_LINKER_LLD)
    add_link_options(-fuse-ld=lld)
  endif()
endif()

# moc is handed the compiler's own header folders as well as the target's
# (CMake adds them for Qt 5 and later), so for every header it reads the whole
# C++ library through Qt's headers: about half of each moc run, for nothing,
# as moc needs no macro from there and its output is the same without them.
# The C++ library's folders leave the list CMake counts as the compiler's own;
# nothing else reads it here (no target names these folders, so no compile
# line changes). Measured on a cold build: the moc steps went from 139 s to
# 76 s of processor time.
list(FILTER CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES EXCLUDE REGEX "/c\\+\\+/|/gcc/")

# A target's moc step waits only for its own sources, not for every library
# it links to be built first: no target generates headers for another, so the
# libraries compile side by side.
set(CMAKE_AUTOGEN_ORIGIN_DEPENDS OFF)

# Unity builds: each target's sources compiled as one batch, so the headers and
# the template instances they share are compiled once per target rather than
# once per file. File-local names therefore have to be unique within a target:
# where two files' names still compile together, one file may silently use the
# other's (a name brought in by a using-directive loses to a file-local one).
# -DCMAKE_UNITY_BUILD=OFF turns them off; a target's UNITY_BUILD_BATCH_SIZE
# sets its batch size (0: one batch). Measured on a cold build of the whole
# tree, one batch per target cost 1,550 s of processor time against 2,150 s in
# batches of eight, and its wall time was shorter too (the longest batch takes
# about 30 s, and the targets still compile side by side); a touched source
# recompiles its whole target, which the compiler cache does not spare.
if(NOT DEFINED CMAKE_UNITY_BUILD)
  set(CMAKE_UNITY_BUILD ON)
endif()
if(NOT DEFINED CMAKE_UNITY_BUILD_BATCH_SIZE)
  set(CMAKE_UNITY_BUILD_BATCH_SIZE 0)
endif()

# The precompiled headers: stable headers from outside the project that most
# sources include. A change to these lists rebuilds everything. The program's
# libraries that use Qt Widgets share one (they are compiled with the same
# flags); the test executables share another, made with their own flags (see
# cmake/QvTesting.cmake).
#
# They are off unless -DCMAKE_DISABLE_PRECOMPILE_HEADERS=OFF: with unity
# batches each compile already reads these headers once for eight sources,
# and GCC's precompiled header of them is a 200 MB image that every compile
# maps and partly copies. Measured on one library batch, it saved 1 to 2 s of
# parsing and cost 5 to 6 s of system time (about 24 s against 19 s of
# processor time); on a test batch the two were even, and making the two
# headers costs about a minute more, before anything else can compile. A
# smaller test header (QString, QStringList, QVariant, QList, QObject, QWidget,
# QDialog and GoogleTest) is still a 160 MB image and measured no better: three
# test batches went from 29.3, 19.5 and 28.1 s to 26.0, 18.0 and 29.3 s of
# processor time, against 18 s to make the header.
if(NOT DEFINED CMAKE_DISABLE_PRECOMPILE_HEADERS)
  set(CMAKE_DISABLE_PRECOMPILE_HEADERS ON)
endif()
set(QV_PRECOMPILED_PROGRAM_HEADERS
    <algorithm> <array> <cmath> <functional> <limits> <map> <memory> <optional> <utility> <vector>
    <QAction> <QApplication> <QCheckBox> <QComboBox> <QCoreApplication> <QDateTime> <QDialog> <QDir> <QFile>
    <QFileInfo> <QHBoxLayout> <QHash> <QIcon> <QKeyEvent> <QLabel> <QLineEdit> <QList> <QListWidget> <QLocale>
    <QMainWindow> <QMdiArea> <QMdiSubWindow> <QMenu> <QObject> <QPointer> <QPushButton> <QRegularExpression> <QSet>
    <QString> <QStringList> <QToolBar> <QTreeWidget> <QVBoxLayout> <QVariant> <QWidget>)
set(QV_PRECOMPILED_TEST_HEADERS
    ${QV_PRECOMPILED_PROGRAM_HEADERS} <ostream> <QTableView> <QTemporaryDir> <gtest/gtest.h>)

if(NOT CMAKE_DISABLE_PRECOMPILE_HEADERS)
  add_library(qv_precompiled_program OBJECT ${CMAKE_CURRENT_LIST_DIR}/QvPrecompiled.cpp)
  set_target_properties(qv_precompiled_program PROPERTIES UNITY_BUILD OFF AUTOMOC OFF)
  target_link_libraries(qv_precompiled_program PRIVATE Qt6::Core Qt6::Gui Qt6::Widgets)
  target_precompile_headers(qv_precompiled_program PRIVATE ${QV_PRECOMPILED_PROGRAM_HEADERS})
endif()

# Whether <target> sees Qt Widgets' headers through what it links.
function(qv_uses_widgets target out)
  set(seen)
  set(pending ${target})
  while(pending)
    list(POP_FRONT pending current)
    if(current IN_LIST seen OR NOT TARGET ${current})
      continue()
    endif()
    list(APPEND seen ${current})
    if(current STREQUAL "Qt6::Widgets")
      set(${out} TRUE PARENT_SCOPE)
      return()
    endif()
    get_target_property(interface ${current} INTERFACE_LINK_LIBRARIES)
    if(interface)
      list(APPEND pending ${interface})
    endif()
    if(current STREQUAL target)
      get_target_property(direct ${current} LINK_LIBRARIES)
      if(direct)
        list(APPEND pending ${direct})
      endif()
    endif()
  endwhile()
  set(${out} FALSE PARENT_SCOPE)
endfunction()

# Replaces CMake's unity batches of <target> with batches that include each
# source by its path relative to the batch: CMake's own name each source by
# its absolute path, so they differ from clone to clone and no clone could use
# another's cached objects. Honours UNITY_BUILD, UNITY_BUILD_BATCH_SIZE and
# SKIP_UNITY_BUILD_INCLUSION; a source that includes its own moc output is
# compiled on its own, as moc needs it.
function(qv_unity_batches target)
  get_target_property(unity ${target} UNITY_BUILD)
  set_target_properties(${target} PROPERTIES UNITY_BUILD OFF)
  if(NOT unity)
    return()
  endif()
  get_target_property(size ${target} UNITY_BUILD_BATCH_SIZE)
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  get_target_property(binary_dir ${target} BINARY_DIR)
  set(batch_dir ${binary_dir}/${target}_unity)
  file(MAKE_DIRECTORY ${batch_dir})
  file(REAL_PATH ${batch_dir} real_batch_dir)

  set(members)
  foreach(source ${sources})
    if(NOT source MATCHES "\\.(cpp|cc|cxx)$" OR source MATCHES "\\$<")
      continue()
    endif()
    get_filename_component(path ${source} ABSOLUTE BASE_DIR ${source_dir})
    get_source_file_property(skip ${path} TARGET_DIRECTORY ${target} SKIP_UNITY_BUILD_INCLUSION)
    get_source_file_property(generated ${path} TARGET_DIRECTORY ${target} GENERATED)
    if(skip OR generated OR NOT EXISTS ${path})
      continue()
    endif()
    file(STRINGS ${path} own_moc REGEX "^#include [\"<][^\">]*\\.moc[\">]")
    if(NOT own_moc)
      list(APPEND members ${path})
    endif()
  endforeach()
  # A source that two folders of one test executable both name is one member.
  list(REMOVE_DUPLICATES members)
  # A lone source is a batch only when the target's moc output can join it.
  get_target_property(automoc ${target} AUTOMOC)
  list(LENGTH members count)
  if(count EQUAL 0 OR (count EQUAL 1 AND NOT automoc))
    return()
  endif()

  set(index 0)
  set(in_batch 0)
  set(content "")
  set(batches)
  foreach(path ${members})
    file(REAL_PATH ${path} real_path)
    file(RELATIVE_PATH relative ${real_batch_dir} ${real_path})
    string(APPEND content "#include \"${relative}\"\n")
    math(EXPR in_batch "${in_batch} + 1")
    if(in_batch EQUAL size)
      file(CONFIGURE OUTPUT ${batch_dir}/unity_${index}.cpp CONTENT "${content}" @ONLY)
      list(APPEND batches ${batch_dir}/unity_${index}.cpp)
      math(EXPR index "${index} + 1")
      set(in_batch 0)
      set(content "")
    endif()
  endforeach()
  # The target's moc output joins the last batch rather than compiling on its
  # own: it includes the headers the batch has just read, so apart it cost
  # about as much again as its own code.
  if(automoc)
    get_target_property(autogen_dir ${target} AUTOGEN_BUILD_DIR)
    if(NOT autogen_dir)
      set(autogen_dir ${binary_dir}/${target}_autogen)
    endif()
    set(moc_compilation ${autogen_dir}/mocs_compilation.cpp)
    file(RELATIVE_PATH relative ${real_batch_dir} ${moc_compilation})
    if(in_batch EQUAL 0)
      math(EXPR index "${index} - 1")
      file(READ ${batch_dir}/unity_${index}.cpp content)
    endif()
    string(APPEND content "#include \"${relative}\"\n")
    set(in_batch 1)
    list(REMOVE_ITEM batches ${batch_dir}/unity_${index}.cpp)
    set_source_files_properties(${moc_compilation} TARGET_DIRECTORY ${target} PROPERTIES HEADER_FILE_ONLY ON)
  endif()
  if(in_batch GREATER 0)
    file(CONFIGURE OUTPUT ${batch_dir}/unity_${index}.cpp CONTENT "${content}" @ONLY)
    list(APPEND batches ${batch_dir}/unity_${index}.cpp)
  endif()
  # Batches left from a larger target than this one's sources now make.
  file(GLOB stale ${batch_dir}/unity_*.cpp)
  list(REMOVE_ITEM stale ${batches})
  if(stale)
    file(REMOVE ${stale})
  endif()

  set_source_files_properties(${members} TARGET_DIRECTORY ${target} PROPERTIES HEADER_FILE_ONLY ON)
  target_sources(${target} PRIVATE ${batches})
  # In a batch every source counts as a header, and GCC warns of a class in a
  # header that uses a file-local type (a test fixture, say): a warning meant
  # for real headers, which these sources are not.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()

# Turns AUTOMOC off for <target> when none of its sources, nor the headers
# beside them, declares a Qt meta-object: moc would find nothing, yet its
# empty output would still be compiled with the precompiled header.
function(qv_moc_only_where_needed target)
  get_target_property(automoc ${target} AUTOMOC)
  if(NOT automoc)
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  foreach(source ${sources})
    if(source MATCHES "\\$<")
      continue()
    endif()
    get_filename_component(path ${source} ABSOLUTE BASE_DIR ${source_dir})
    get_filename_component(stem ${path} NAME_WLE)
    get_filename_component(folder ${path} DIRECTORY)
    foreach(file ${path} ${folder}/${stem}.h)
      if(EXISTS ${file} AND NOT IS_DIRECTORY ${file})
        file(STRINGS ${file} meta REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE|\\.moc[\">]" LIMIT_COUNT 1)
        if(meta)
          return()
        endif()
      endif()
    endforeach()
  endforeach()
  set_target_properties(${target} PROPERTIES AUTOMOC OFF)
endfunction()

# Every target's build under <dir>, once all exist: unity batches, and with
# PROGRAM_HEADER the program's precompiled header for those that use Qt
# Widgets and have none of their own (the tests have theirs, made in
# cmake/QvTesting.cmake).
function(qv_finish_targets dir)
  cmake_parse_arguments(ARG "PROGRAM_HEADER" "" "" ${ARGN})
  get_filename_component(dir ${dir} ABSOLUTE BASE_DIR ${CMAKE_SOURCE_DIR})
  set(pending ${dir})
  while(pending)
    list(POP_FRONT pending dir)
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    list(APPEND pending ${subdirs})
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target ${targets})
      get_target_property(type ${target} TYPE)
      if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
        continue()
      endif()
      qv_moc_only_where_needed(${target})
      qv_unity_batches(${target})
      get_target_property(reused ${target} PRECOMPILE_HEADERS_REUSE_FROM)
      get_target_property(own ${target} PRECOMPILE_HEADERS)
      if(ARG_PROGRAM_HEADER AND TARGET qv_precompiled_program AND NOT reused AND NOT own
         AND NOT type STREQUAL "OBJECT_LIBRARY")
        qv_uses_widgets(${target} widgets)
        if(widgets)
          target_precompile_headers(${target} REUSE_FROM qv_precompiled_program)
        endif()
      endif()
    endforeach()
  endwhile()
endfunction()

# Shared build settings and the helpers every folder uses.

set(KESTRO_BIN_DIR ${CMAKE_BINARY_DIR}/bin)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${KESTRO_BIN_DIR})
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${KESTRO_BIN_DIR})

find_program(KESTRO_CCACHE ccache)
if(KESTRO_CCACHE)
    set(CMAKE_C_COMPILER_LAUNCHER ${KESTRO_CCACHE})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${KESTRO_CCACHE})
endif()

add_compile_options(-Wall -Wextra)
# Math errors of the formula evaluator are reported through errno.
add_compile_options(-fno-fast-math -fmath-errno)

# Fuzz builds instrument every library for coverage, not only the fuzz
# targets, so that libFuzzer can see which paths of the parsers it reached.
# Every program of such a build (the test peer too) links the sanitizer
# runtimes that this instrumentation calls.
if(KESTRO_FUZZ)
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined)
    add_link_options(-fsanitize=address,undefined)
endif()

if(KESTRO_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
endif()

find_package(wxWidgets 3.2 REQUIRED COMPONENTS aui adv html core base net xml)
find_package(pugixml REQUIRED)
find_package(Threads REQUIRED)
# The GUI library starts the font configuration early (gui/fontconfigstart.h).
find_package(Fontconfig REQUIRED)

# wxWidgets as two imported targets: the base library alone for the non-GUI
# layers, and the whole GUI set for the rest.
if(NOT TARGET kestro_wxbase)
    add_library(kestro_wxbase INTERFACE)
    # The same compile flags for both, so that every translation unit sees
    # the same wx classes; only the libraries linked differ.
    execute_process(COMMAND ${wxWidgets_CONFIG_EXECUTABLE} --cxxflags OUTPUT_VARIABLE _wxbase_cflags OUTPUT_STRIP_TRAILING_WHITESPACE)
    execute_process(COMMAND ${wxWidgets_CONFIG_EXECUTABLE} --libs base,net OUTPUT_VARIABLE _wxbase_libs OUTPUT_STRIP_TRAILING_WHITESPACE)
    separate_arguments(_wxbase_cflags UNIX_COMMAND "${_wxbase_cflags}")
    separate_arguments(_wxbase_libs UNIX_COMMAND "${_wxbase_libs}")
    target_compile_options(kestro_wxbase INTERFACE ${_wxbase_cflags})
    target_link_libraries(kestro_wxbase INTERFACE ${_wxbase_libs})

    add_library(kestro_wxgui INTERFACE)
    target_compile_options(kestro_wxgui INTERFACE ${_wxbase_cflags})
    target_link_libraries(kestro_wxgui INTERFACE ${wxWidgets_LIBRARIES})
endif()

# kestro_library(<name> [DEPS <targets>...])
# One static library per folder, named after the folder, built from every
# source file in it. The include root is the folder's parent, so code writes
# #include "core/value.h" or #include "comm/deviceport.h".
function(kestro_library name)
    cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
    file(GLOB _sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    get_filename_component(_root ${CMAKE_CURRENT_SOURCE_DIR} DIRECTORY)
    if(_sources)
        add_library(${name} STATIC ${_sources})
        target_include_directories(${name} PUBLIC ${_root})
        target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    else()
        # headers only, so far
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE ${_root})
        target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    endif()
endfunction()

# The program's version as the four fields "major, minor, release, build",
# the form the about box and the frame titles read it in.
set(KESTRO_BUILD_NUMBER 0 CACHE STRING "Build number shown in the about box")
add_compile_definitions("KESTRO_FILE_VERSION=\"${PROJECT_VERSION_MAJOR}, ${PROJECT_VERSION_MINOR}, ${PROJECT_VERSION_PATCH}, ${KESTRO_BUILD_NUMBER}\"")

# The files library defines the toolkit's stock-label functions. Programs
# export them and always link them in, so that the toolkit's own controls
# call these instead of the shared library's.
function(kestro_export_stock_labels)
    if(TARGET files)
        set(_syms _Z11wxIsStockIDi _Z14wxIsStockLabeliRK8wxString _Z15wxGetStockLabelil
                  _Z20wxGetStockHelpStringi23wxStockHelpStringClient _Z21wxGetStockAcceleratori)
        foreach(s IN LISTS _syms)
            target_link_options(files INTERFACE "LINKER:--undefined=${s}" "LINKER:--export-dynamic-symbol=${s}")
        endforeach()
    endif()
endfunction()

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
    # Line tables only: the sanitizers' reports keep their files and lines,
    # and the build is a tenth cheaper. The normal build keeps full debug
    # information for the debugger.
    add_compile_options(-g1)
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
    # The same compile flags for both, so that every translation unit sees
    # the same wx classes; only the libraries linked differ.
    execute_process(COMMAND ${wxWidgets_CONFIG_EXECUTABLE} --cxxflags OUTPUT_VARIABLE _wxbase_cflags OUTPUT_STRIP_TRAILING_WHITESPACE)
    execute_process(COMMAND ${wxWidgets_CONFIG_EXECUTABLE} --libs base,net OUTPUT_VARIABLE _wxbase_libs OUTPUT_STRIP_TRAILING_WHITESPACE)
    separate_arguments(_wxbase_cflags UNIX_COMMAND "${_wxbase_cflags}")
    separate_arguments(_wxbase_libs UNIX_COMMAND "${_wxbase_libs}")
    # The toolkit's folders as system folders: its headers are not ours to
    # warn about, also when they come from the precompiled header.
    set(_wx_dirs "")
    set(_wx_flags "")
    foreach(flag IN LISTS _wxbase_cflags)
        if(flag MATCHES "^-I(.+)")
            list(APPEND _wx_dirs ${CMAKE_MATCH_1})
        else()
            list(APPEND _wx_flags ${flag})
        endif()
    endforeach()
    foreach(target kestro_wxbase kestro_wxgui)
        add_library(${target} INTERFACE)
        target_compile_options(${target} INTERFACE ${_wx_flags})
        target_include_directories(${target} SYSTEM INTERFACE ${_wx_dirs})
    endforeach()
    target_link_libraries(kestro_wxbase INTERFACE ${_wxbase_libs})
    target_link_libraries(kestro_wxgui INTERFACE ${wxWidgets_LIBRARIES})
endif()

# The toolkit's headers, precompiled once and used by every library and test
# program that builds on the toolkit's windows: most of the compile time of their
# files goes to parsing these headers again. The compiler cache then needs
# to accept a precompiled header whose macros and time it cannot see.
option(KESTRO_PCH "Precompile the toolkit's headers" ON)
if(KESTRO_PCH AND NOT TARGET kestro_wxpch)
    file(WRITE ${CMAKE_BINARY_DIR}/kestro_wxpch.cpp "// the precompiled toolkit headers' own file\n")
    add_library(kestro_wxpch OBJECT ${CMAKE_BINARY_DIR}/kestro_wxpch.cpp)
    target_link_libraries(kestro_wxpch PRIVATE kestro_wxgui)
    target_precompile_headers(kestro_wxpch PRIVATE <wx/wx.h>)
    if(KESTRO_CCACHE)
        # The compiler writes a different precompiled header at every build,
        # which the cache would take for new input to every file. It hashes
        # the sum file beside it instead: what the header is made from (the
        # compiler, the flags, the toolkit's version and set-up), so that a
        # new checkout finds the files compiled by another.
        set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env CCACHE_PCH_EXTSUM=1
            CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${KESTRO_CCACHE})
        string(TOUPPER "${CMAKE_BUILD_TYPE}" _type)
        get_directory_property(_options COMPILE_OPTIONS)
        get_directory_property(_definitions COMPILE_DEFINITIONS)
        set(_made_from "${CMAKE_CXX_COMPILER} ${CMAKE_CXX_COMPILER_VERSION} ${CMAKE_CXX_FLAGS}"
                       " ${CMAKE_CXX_FLAGS_${_type}} ${_options} ${_definitions} ${_wxbase_cflags} std=${CMAKE_CXX_STANDARD}")
        foreach(dir IN LISTS _wx_dirs)
            foreach(header wx/version.h wx/setup.h)
                if(EXISTS ${dir}/${header})
                    file(SHA256 ${dir}/${header} _sum)
                    string(APPEND _made_from " ${header}=${_sum}")
                endif()
            endforeach()
        endforeach()
        # The test programs' precompiled headers are made from the same.
        set(KESTRO_PCH_MADE_FROM "${_made_from}")
        string(SHA256 _sum "${_made_from}")
        file(WRITE ${CMAKE_BINARY_DIR}/CMakeFiles/kestro_wxpch.dir/cmake_pch.hxx.gch.sum "${_sum}\n")
    endif()
endif()

# Whether the target builds on the toolkit's windows, itself or through
# what it links. The layers on the base library alone go without: the GUI
# headers' inline code would make them need the GUI libraries to link.
function(kestro_uses_wx out)
    set(_uses FALSE)
    foreach(dep IN LISTS ARGN)
        if(dep STREQUAL "kestro_wxgui")
            set(_uses TRUE)
        elseif(TARGET ${dep})
            get_target_property(_links ${dep} INTERFACE_LINK_LIBRARIES)
            if(_links)
                kestro_uses_wx(_deeper ${_links})
                if(_deeper)
                    set(_uses TRUE)
                endif()
            endif()
        endif()
        if(_uses)
            break()
        endif()
    endforeach()
    set(${out} ${_uses} PARENT_SCOPE)
endfunction()

# The precompiled toolkit headers for a target whose libraries are given.
function(kestro_use_wxpch target)
    if(TARGET kestro_wxpch)
        kestro_uses_wx(_uses ${ARGN})
        if(_uses)
            target_precompile_headers(${target} REUSE_FROM kestro_wxpch)
        endif()
    endif()
endfunction()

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
        kestro_use_wxpch(${name} ${ARG_DEPS})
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

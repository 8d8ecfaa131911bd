# SPDX-FileCopyrightText: 2026 the complex-demo authors
# SPDX-License-Identifier: MIT

# The linters over the sources, each a test of the family "lint":
# - clang-tidy on each source, a test a file (tidy.PART.NAME): the program's,
#   the tests', the fuzz targets' and the picture's against this tree's
#   compile commands; Windows' own sources and the tests of them as Windows
#   code, against MinGW-w64's headers; the WebAssembly platform's own tests
#   against this machine's headers (they use nothing of Emscripten's);
# - clang-format over every source, shellcheck over every shell script, and
#   reuse over every file.
# Included by tests/CMakeLists.txt where COMPLEX_DEMO_LINT is ON, in a
# clang++ build (clang-tidy reads its compile commands).
find_program(CLANG_TIDY clang-tidy)
find_program(CLANG_FORMAT clang-format)
find_program(REUSE reuse)
find_program(SHELLCHECK shellcheck)
find_program(MINGW_GXX x86_64-w64-mingw32-g++-posix)
set(top ${PROJECT_SOURCE_DIR})

# A test per file of FILES, clang-tidy given OPTIONS after it; skipped where
# clang-tidy, or the compiler whose headers the part needs (NEEDS, a
# variable), is missing.
function(tidy part)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "NEEDS" "FILES;OPTIONS")
    foreach(file IN LISTS arg_FILES)
        cmake_path(GET file STEM name)
        if(NOT CLANG_TIDY)
            skipped_test(tidy.${part}.${name} "clang-tidy is not installed")
        elseif(DEFINED arg_NEEDS AND NOT ${arg_NEEDS})
            skipped_test(tidy.${part}.${name} "the compiler whose headers it needs is not installed")
        else()
            add_test(NAME tidy.${part}.${name}
                COMMAND ${CLANG_TIDY} --quiet ${file} ${arg_OPTIONS} WORKING_DIRECTORY ${top})
        endif()
    endforeach()
endfunction()

set(compile_commands -p ${CMAKE_BINARY_DIR})
file(GLOB program_sources ${top}/src/*.cpp)
list(FILTER program_sources EXCLUDE REGEX "_windows\\.cpp$")
file(GLOB test_sources ${top}/tests/*.cpp)
file(GLOB fuzz_sources ${top}/tests/fuzz/*.cpp)
file(GLOB picture_sources ${top}/docs/picture/*.cpp)
tidy(src FILES ${program_sources} OPTIONS ${compile_commands})
tidy(tests FILES ${test_sources} OPTIONS ${compile_commands})
tidy(fuzz FILES ${fuzz_sources} OPTIONS ${compile_commands})
tidy(picture FILES ${picture_sources} OPTIONS ${compile_commands})

set(gtest_include -isystem /usr/src/googletest/googletest/include)
if(MINGW_GXX)
    execute_process(COMMAND ${MINGW_GXX} -print-file-name=include
        OUTPUT_VARIABLE mingw_include OUTPUT_STRIP_TRAILING_WHITESPACE)
    set(mingw_cxx ${mingw_include}/c++)
endif()
file(GLOB windows_sources ${top}/src/*_windows.cpp)
tidy(windows FILES ${windows_sources} ${top}/tests/delivery_test.cpp NEEDS MINGW_GXX
    OPTIONS -- --target=x86_64-w64-mingw32 -std=c++20 -I${top}/src -I${top}/tests ${gtest_include}
        -isystem ${mingw_cxx} -isystem ${mingw_cxx}/x86_64-w64-mingw32)
file(GLOB wasm_sources ${top}/tests/wasm/*.cpp)
tidy(wasm FILES ${wasm_sources}
    OPTIONS -- -std=c++20 -I${top}/src -I${top}/tests ${gtest_include})

# Every source the formatter reads, and every file's licence and copyright.
file(GLOB_RECURSE formatted RELATIVE ${top} ${top}/src/*.[ch]pp ${top}/tests/*.[ch]pp
    ${top}/bench/*.c ${top}/docs/picture/*.[ch]pp)
if(CLANG_FORMAT)
    add_test(NAME lint.clang_format COMMAND ${CLANG_FORMAT} --dry-run -Werror ${formatted}
        WORKING_DIRECTORY ${top})
else()
    skipped_test(lint.clang_format "clang-format is not installed")
endif()
if(SHELLCHECK)
    script_test(lint.shellcheck checks/shellcheck.cmake
        -D SHELLCHECK=${SHELLCHECK} -D SOURCE_DIR=${top})
else()
    skipped_test(lint.shellcheck "shellcheck is not installed")
endif()
# reuse reads git to leave out what is not the project's (build trees).
if(REUSE AND EXISTS ${top}/.git)
    add_test(NAME lint.reuse COMMAND ${REUSE} --root ${top} lint --quiet)
elseif(EXISTS ${top}/.git)
    skipped_test(lint.reuse "reuse is not installed")
endif()
get_property(tests DIRECTORY PROPERTY TESTS)
list(FILTER tests INCLUDE REGEX "^(tidy|lint)\\.")
set_tests_properties(${tests} PROPERTIES LABELS lint)

# SPDX-FileCopyrightText: 2026 the complex-demo authors
# SPDX-License-Identifier: MIT

# What a configure says, in a few lines; everything else it found out is in
# the cache and in CMakeFiles/CMakeOutput.log.
function(complex_demo_summary)
    if(CMAKE_CONFIGURATION_TYPES)
        list(JOIN CMAKE_CONFIGURATION_TYPES ", " type)
        set(type "configurations ${type}")
    elseif(CMAKE_BUILD_TYPE)
        set(type "${CMAKE_BUILD_TYPE} build")
    else()
        set(type "build of no type (CMake's bare flags)")
    endif()
    set(on "")
    foreach(option IN ITEMS COMPLEX_DEMO_STATIC_RUNTIME COMPLEX_DEMO_STATIC COMPLEX_DEMO_HARDENING
            COMPLEX_DEMO_SANITIZE COMPLEX_DEMO_COVERAGE BUILD_TESTING)
        if(${option})
            list(APPEND on ${option})
        endif()
    endforeach()
    list(JOIN on " " on)
    if(on STREQUAL "")
        set(on "none")
    endif()
    # The tests this build cannot run, each with the reason.
    get_property(skipped GLOBAL PROPERTY COMPLEX_DEMO_SKIPPED_TESTS)
    list(TRANSFORM skipped PREPEND "\n   skipped here: ")
    list(JOIN skipped "" skipped_lines)
    message(STATUS "${PROJECT_NAME} ${PROJECT_VERSION}: ${type} for ${CMAKE_SYSTEM_NAME} "
        "${CMAKE_SYSTEM_PROCESSOR}\n"
        "   compiler: ${CMAKE_CXX_COMPILER_ID} ${CMAKE_CXX_COMPILER_VERSION}, ${CMAKE_CXX_COMPILER}\n"
        "   options on: ${on}${skipped_lines}")
endfunction()

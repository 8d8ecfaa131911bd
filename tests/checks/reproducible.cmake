# SPDX-FileCopyrightText: 2026 the complex-demo authors
# SPDX-License-Identifier: MIT

# The same bytes from two builds of the committed tree in different places,
# at different file times and in different time zones, with the same
# SOURCE_DATE_EPOCH (the last commit's): each is a copy of the files git
# tracks in SOURCE (the second in PLACE, by default two/deeper, under
# SCRATCH), configured with the preset PRESET and OPTIONS, built, and packed
# by cpack with CPACK_OPTIONS unless PACK is OFF (each a list separated by
# "|"); each file that FILES names (globs, from the build tree) must be byte
# for byte the other's. The build itself is not given SOURCE_DATE_EPOCH, as
# its bytes must not depend on the time at all (GNU ld would take it for the
# time in a PE header). No compiler cache: it would hide a build that differs.
cmake_policy(VERSION 3.25)
foreach(list IN ITEMS OPTIONS CPACK_OPTIONS FILES)
    string(REPLACE "|" ";" ${list} "${${list}}")
endforeach()

execute_process(COMMAND git -C "${SOURCE}" log -1 --format=%ct OUTPUT_VARIABLE epoch
    OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND git -C "${SOURCE}" -c core.quotePath=false ls-files
    OUTPUT_VARIABLE tracked COMMAND_ERROR_IS_FATAL ANY)
string(REPLACE "\n" ";" tracked "${tracked}")
math(EXPR day_before "${epoch} - 86400")
if(NOT PLACE)
    set(PLACE two/deeper)
endif()

file(REMOVE_RECURSE "${SCRATCH}")
foreach(copy IN ITEMS one "${PLACE}")
    set(src "${SCRATCH}/${copy}/src")
    set(build "${src}/build")
    foreach(file IN LISTS tracked)
        if(file)
            cmake_path(GET file PARENT_PATH dir)
            file(COPY "${SOURCE}/${file}" DESTINATION "${src}/${dir}")
        endif()
    endforeach()
    # The second copy's files dated a day before the commit, as in a tree
    # checked out earlier, and built in another time zone.
    set(environment CCACHE_DISABLE=1)
    if(NOT copy STREQUAL "one")
        execute_process(COMMAND find "${src}" -exec touch -d @${day_before} {} +
            COMMAND_ERROR_IS_FATAL ANY)
        list(APPEND environment TZ=EST5)
    endif()
    set(dated ${CMAKE_COMMAND} -E env ${environment} SOURCE_DATE_EPOCH=${epoch})
    execute_process(COMMAND ${dated} ${CMAKE_COMMAND} --preset ${PRESET} -B "${build}" ${OPTIONS}
        WORKING_DIRECTORY "${src}" OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env ${environment} ${CMAKE_COMMAND}
        --build "${build}" OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
    if(NOT PACK STREQUAL "OFF")
        execute_process(COMMAND ${dated} ${CMAKE_CPACK_COMMAND}
                --config "${build}/CPackConfig.cmake" -B "${build}/packages" ${CPACK_OPTIONS}
            WORKING_DIRECTORY "${build}" OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
    endif()
endforeach()

set(failures "")
foreach(pattern IN LISTS FILES)
    file(GLOB made RELATIVE "${SCRATCH}/one/src/build" "${SCRATCH}/one/src/build/${pattern}")
    if(NOT made)
        string(APPEND failures "  nothing made matches ${pattern}\n")
    endif()
    foreach(file IN LISTS made)
        file(SHA256 "${SCRATCH}/one/src/build/${file}" one)
        set(two "")
        if(EXISTS "${SCRATCH}/${PLACE}/src/build/${file}")
            file(SHA256 "${SCRATCH}/${PLACE}/src/build/${file}" two)
        endif()
        if(one STREQUAL two)
            message(STATUS "ok: ${file}: the same bytes from both trees (${one})")
        else()
            string(APPEND failures "  ${file}: ${one} and ${two}\n")
        endif()
    endforeach()
endforeach()
if(failures)
    message(FATAL_ERROR "${PRESET} ${OPTIONS}: not the same bytes from both trees:\n${failures}")
endif()

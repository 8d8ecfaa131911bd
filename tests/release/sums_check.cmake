# SPDX-FileCopyrightText: 2026 the complex-demo authors
# SPDX-License-Identifier: MIT

# The release set in DIST holds exactly the files NAMES (comma-separated) and
# SHA256SUMS; sha256sum -c SHA256SUMS passes there, and SHA256SUMS lists
# every other file; the bill of materials BOM names every other file but
# itself and SHA256SUMS, with the checksum that file has.
string(REPLACE "," ";" names "${NAMES}")
file(GLOB found RELATIVE "${DIST}" "${DIST}/*")
list(SORT found)
set(expected ${names} SHA256SUMS)
list(SORT expected)
if(NOT found STREQUAL expected)
    message(FATAL_ERROR "expected in ${DIST}:\n  ${expected}\nfound:\n  ${found}")
endif()

execute_process(COMMAND sha256sum --check --strict SHA256SUMS WORKING_DIRECTORY "${DIST}"
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "sha256sum -c SHA256SUMS failed (${status}):\n${out}")
endif()
file(STRINGS "${DIST}/SHA256SUMS" lines)
set(listed "")
foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[0-9a-f]+  " "" name "${line}")
    list(APPEND listed ${name})
endforeach()
list(SORT listed)
list(SORT names)
if(NOT listed STREQUAL names)
    message(FATAL_ERROR "SHA256SUMS lists:\n  ${listed}\nnot:\n  ${names}")
endif()

# The bill of materials: an SPDX 2.3 document whose files are the others.
file(READ "${DIST}/${BOM}" bom)
string(JSON version GET "${bom}" spdxVersion)
string(JSON count LENGTH "${bom}" files)
set(described "")
if(count GREATER 0)
    math(EXPR last "${count} - 1")
    foreach(index RANGE ${last})
        string(JSON name GET "${bom}" files ${index} fileName)
        string(JSON licence GET "${bom}" files ${index} licenseConcluded)
        string(JSON algorithm GET "${bom}" files ${index} checksums 0 algorithm)
        string(JSON sum GET "${bom}" files ${index} checksums 0 checksumValue)
        string(REGEX REPLACE "^\\./" "" name "${name}")
        list(APPEND described ${name})
        if(EXISTS "${DIST}/${name}")
            file(SHA256 "${DIST}/${name}" actual)
        else()
            set(actual "")
        endif()
        if(NOT algorithm STREQUAL "SHA256" OR NOT sum STREQUAL actual OR licence STREQUAL "")
            message(FATAL_ERROR "${BOM}: ${name}: ${algorithm} ${sum}, licence '${licence}'; "
                "its SHA256 is ${actual}")
        endif()
    endforeach()
endif()
set(others ${names})
list(REMOVE_ITEM others ${BOM})
list(SORT described)
if(NOT version STREQUAL "SPDX-2.3" OR NOT described STREQUAL others)
    message(FATAL_ERROR "${BOM}: ${version}, describing:\n  ${described}\nnot:\n  ${others}")
endif()

# SPDX-FileCopyrightText: 2026 the complex-demo authors
# SPDX-License-Identifier: MIT

# The rules of SPDX 2.3 (JSON) that a reader of a bill of materials relies
# on, whatever it describes:
# - the document's SPDXID, spdxVersion and dataLicense as the format fixes
#   them, a name, a namespace URI without '#', the creation time in UTC and
#   at least one creator, each a Person, an Organization or a Tool;
# - each package's SPDXID, name and downloadLocation, and its verification
#   code unless its files are not analysed; each file's SPDXID, fileName
#   (relative, "./...") and checksums, among them SHA1 (the values are the
#   callers' to compare with the files);
# - every SPDXID of the form SPDXRef-[A-Za-z0-9.-]+ and used once, and every
#   relationship and documentDescribes entry naming one of them.
#
#   spdx_rules(<document text>)
# appends a line to the caller's `failures` for each rule broken.

function(require what value pattern)
    if(NOT "${value}" MATCHES "${pattern}")
        string(APPEND broken "  ${what}: '${value}', not of the form ${pattern}\n")
        set(broken "${broken}" PARENT_SCOPE)
    endif()
endfunction()

# The value at PATH... of the document, or "" where there is none.
macro(field out)
    string(JSON ${out} ERROR_VARIABLE missing GET "${document}" ${ARGN})
    if(missing)
        set(${out} "")
    endif()
endmacro()

# The indices of the array at PATH... of the document, none where it has none.
macro(indices out)
    string(JSON count ERROR_VARIABLE missing LENGTH "${document}" ${ARGN})
    set(${out} "")
    if(NOT missing AND count GREATER 0)
        math(EXPR last "${count} - 1")
        foreach(i RANGE ${last})
            list(APPEND ${out} ${i})
        endforeach()
    endif()
endmacro()

function(spdx_rules document)
    set(broken "")
    set(ids SPDXRef-DOCUMENT)
    foreach(rule IN ITEMS "SPDXID|^SPDXRef-DOCUMENT$" "spdxVersion|^SPDX-2\\.3$"
            "dataLicense|^CC0-1\\.0$" "name|." "documentNamespace|^[a-z][a-z0-9+.-]*://[^#]+$"
            "creationInfo;created|^[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]T[0-9][0-9]:[0-9][0-9]:[0-9][0-9]Z$")
        string(REPLACE "|" ";" rule "${rule}")
        list(POP_BACK rule pattern)
        field(value ${rule})
        string(REPLACE ";" "." name "${rule}")
        require("${name}" "${value}" "${pattern}")
    endforeach()
    indices(creators creationInfo creators)
    if(creators STREQUAL "")
        string(APPEND broken "  creationInfo.creators: none\n")
    endif()
    foreach(index IN LISTS creators)
        field(value creationInfo creators ${index})
        require("creator ${index}" "${value}" "^(Person|Organization|Tool): .")
    endforeach()

    indices(packages packages)
    foreach(index IN LISTS packages)
        field(id packages ${index} SPDXID)
        list(APPEND ids "${id}")
        foreach(name IN ITEMS name downloadLocation)
            field(value packages ${index} ${name})
            require("package ${index}'s ${name}" "${value}" ".")
        endforeach()
        field(analysed packages ${index} filesAnalyzed)
        field(value packages ${index} packageVerificationCode packageVerificationCodeValue)
        if(NOT analysed STREQUAL "OFF")
            require("package ${index}'s verification code" "${value}" "^[0-9a-f]+$")
        endif()
    endforeach()

    indices(files files)
    foreach(index IN LISTS files)
        field(id files ${index} SPDXID)
        list(APPEND ids "${id}")
        field(value files ${index} fileName)
        require("file ${index}'s fileName" "${value}" "^\\./.")
        indices(sums files ${index} checksums)
        set(algorithms "")
        foreach(sum IN LISTS sums)
            field(algorithm files ${index} checksums ${sum} algorithm)
            list(APPEND algorithms "${algorithm}")
        endforeach()
        if(NOT "SHA1" IN_LIST algorithms)
            string(APPEND broken "  file ${index}: no SHA1 among its checksums [${algorithms}]\n")
        endif()
    endforeach()

    foreach(id IN LISTS ids)
        require("an SPDXID" "${id}" "^SPDXRef-[A-Za-z0-9.-]+$")
    endforeach()
    set(unique ${ids})
    list(REMOVE_DUPLICATES unique)
    if(NOT unique STREQUAL ids)
        string(APPEND broken "  SPDXIDs used more than once: [${ids}]\n")
    endif()

    indices(described documentDescribes)
    indices(relations relationships)
    if("${described}${relations}" STREQUAL "")
        string(APPEND broken "  the document describes nothing\n")
    endif()
    foreach(index IN LISTS described)
        field(id documentDescribes ${index})
        if(NOT id IN_LIST ids)
            string(APPEND broken "  documentDescribes names '${id}', which is no element\n")
        endif()
    endforeach()
    foreach(index IN LISTS relations)
        field(element relationships ${index} spdxElementId)
        field(type relationships ${index} relationshipType)
        field(related relationships ${index} relatedSpdxElement)
        require("relationship ${index}'s type" "${type}" "^[A-Z_]+$")
        if(NOT element IN_LIST ids OR NOT (related IN_LIST ids OR related MATCHES
                "^(NONE|NOASSERTION)$"))
            string(APPEND broken
                "  relationship ${index}: '${element} ${type} ${related}' names no element\n")
        endif()
    endforeach()
    set(failures "${failures}${broken}" PARENT_SCOPE)
endfunction()

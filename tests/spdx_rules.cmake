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

# The indices 0 to N - 1 of an array of N entries, none for none.
function(indices out n)
    set(list "")
    if(n GREATER 0)
        math(EXPR last "${n} - 1")
        foreach(index RANGE ${last})
            list(APPEND list ${index})
        endforeach()
    endif()
    set(${out} "${list}" PARENT_SCOPE)
endfunction()

function(spdx_rules document)
    set(broken "")
    # The value at PATH..., or "" where there is none.
    macro(field out)
        string(JSON ${out} ERROR_VARIABLE missing GET "${document}" ${ARGN})
        if(missing)
            set(${out} "")
        endif()
    endmacro()
    macro(count out)
        string(JSON ${out} ERROR_VARIABLE missing LENGTH "${document}" ${ARGN})
        if(missing)
            set(${out} 0)
        endif()
    endmacro()

    field(value SPDXID)
    require("SPDXID" "${value}" "^SPDXRef-DOCUMENT$")
    set(ids SPDXRef-DOCUMENT)
    field(value spdxVersion)
    require("spdxVersion" "${value}" "^SPDX-2\\.3$")
    field(value dataLicense)
    require("dataLicense" "${value}" "^CC0-1\\.0$")
    field(value name)
    require("name" "${value}" ".")
    field(value documentNamespace)
    require("documentNamespace" "${value}" "^[a-z][a-z0-9+.-]*://[^#]+$")
    field(value creationInfo created)
    require("creationInfo.created" "${value}"
        "^[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]T[0-9][0-9]:[0-9][0-9]:[0-9][0-9]Z$")
    count(creators creationInfo creators)
    if(creators EQUAL 0)
        string(APPEND broken "  creationInfo.creators: none\n")
    endif()
    indices(each_creators ${creators})
    foreach(index IN LISTS each_creators)
        field(value creationInfo creators ${index})
        require("creator ${index}" "${value}" "^(Person|Organization|Tool): .")
    endforeach()

    count(packages packages)
    indices(each_packages ${packages})
    foreach(index IN LISTS each_packages)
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

    count(files files)
    indices(each_files ${files})
    foreach(index IN LISTS each_files)
        field(id files ${index} SPDXID)
        list(APPEND ids "${id}")
        field(value files ${index} fileName)
        require("file ${index}'s fileName" "${value}" "^\\./.")
        count(sums files ${index} checksums)
        set(algorithms "")
        indices(each_sum ${sums})
        foreach(sum IN LISTS each_sum)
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

    count(described documentDescribes)
    count(relations relationships)
    if(described EQUAL 0 AND relations EQUAL 0)
        string(APPEND broken "  the document describes nothing\n")
    endif()
    indices(each_described ${described})
    foreach(index IN LISTS each_described)
        field(id documentDescribes ${index})
        if(NOT id IN_LIST ids)
            string(APPEND broken "  documentDescribes names '${id}', which is no element\n")
        endif()
    endforeach()
    indices(each_relations ${relations})
    foreach(index IN LISTS each_relations)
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

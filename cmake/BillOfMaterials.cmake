# SPDX-FileCopyrightText: 2026 the complex-demo authors
# SPDX-License-Identifier: MIT

# The release set's bill of materials, SPDX 2.3 in JSON, written by a
# function of its own, so that a test of the build reads one back field by
# field without making the whole set (tests/bom_write_check.cmake).
#
#   complex_demo_write_bom(DIR NAME VERSION COMMIT FILE...)
#
# writes DIR/NAME: the project at VERSION, built from COMMIT, and each FILE
# of DIR with its checksums, its licence and how it was built, from the
# caller's variables licence_KEY and built_KEY (KEY: the file's name as a C
# identifier), dated from SOURCE_DATE_EPOCH (the commit's time).
#
#   complex_demo_toolchain_of(DIR BUILT LICENCE)
#
# gives what built the tree in DIR, for a file's comment: its compiler, and
# for a Linux tree the Debian packages, with their versions, of the C
# library and C++ runtime (MinGW-w64's and Emscripten's come with the
# compiler); and in LICENCE the program's licence as the tree gives it (see
# LinkedLicences.cmake).
function(complex_demo_write_bom dir bom_name version commit)
    string(TIMESTAMP created "%Y-%m-%dT%H:%M:%SZ" UTC)
    set(entries "")
    set(relations "")
    set(number 0)
    set(separator "")
    foreach(name IN LISTS ARGN)
        math(EXPR number "${number} + 1")
        string(MAKE_C_IDENTIFIER "${name}" key)
        file(SHA256 ${dir}/${name} sha256)
        file(SHA1 ${dir}/${name} sha1)
        string(APPEND entries "${separator}
    {
      \"SPDXID\": \"SPDXRef-File-${number}\",
      \"fileName\": \"./${name}\",
      \"checksums\": [
        {\"algorithm\": \"SHA256\", \"checksumValue\": \"${sha256}\"},
        {\"algorithm\": \"SHA1\", \"checksumValue\": \"${sha1}\"}
      ],
      \"licenseConcluded\": \"${licence_${key}}\",
      \"copyrightText\": \"2026 the complex-demo authors\",
      \"comment\": \"${built_${key}}\"
    }")
        string(APPEND relations "${separator}
    {\"spdxElementId\": \"SPDXRef-Package\", \"relationshipType\": \"CONTAINS\", \"relatedSpdxElement\": \"SPDXRef-File-${number}\"}")
        set(separator ",")
    endforeach()
    file(WRITE ${dir}/${bom_name} "{
  \"spdxVersion\": \"SPDX-2.3\",
  \"dataLicense\": \"CC0-1.0\",
  \"SPDXID\": \"SPDXRef-DOCUMENT\",
  \"name\": \"complex-demo ${version} release set\",
  \"documentNamespace\": \"https://complex-demo.invalid/spdx/${commit}\",
  \"creationInfo\": {
    \"created\": \"${created}\",
    \"creators\": [\"Organization: the complex-demo authors\", \"Tool: cmake/ReleaseSet.cmake\"]
  },
  \"documentDescribes\": [\"SPDXRef-Package\"],
  \"packages\": [
    {
      \"SPDXID\": \"SPDXRef-Package\",
      \"name\": \"complex-demo\",
      \"versionInfo\": \"${version}\",
      \"downloadLocation\": \"NOASSERTION\",
      \"filesAnalyzed\": false,
      \"licenseConcluded\": \"MIT\",
      \"licenseDeclared\": \"MIT\",
      \"copyrightText\": \"2026 the complex-demo authors\"
    }
  ],
  \"files\": [${entries}
  ],
  \"relationships\": [${relations}
  ]
}
")
endfunction()

# The Debian package that owns a file: complex_demo_owner_of.
include(${CMAKE_CURRENT_LIST_DIR}/LinkedLicences.cmake)

function(complex_demo_bom_output out)
    execute_process(COMMAND ${ARGN} OUTPUT_VARIABLE text RESULT_VARIABLE status
        OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${ARGN}: failed (${status})")
    endif()
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

function(complex_demo_toolchain_of dir built_out licence_out)
    file(GLOB found ${dir}/CMakeFiles/*/CMakeCXXCompiler.cmake)
    file(STRINGS "${found}" cxx REGEX "^set\\(CMAKE_CXX_COMPILER \"")
    string(REGEX REPLACE "^set\\(CMAKE_CXX_COMPILER \"([^\"]*)\"\\)$" "\\1" cxx "${cxx}")
    complex_demo_bom_output(version ${cxx} --version)
    string(REGEX REPLACE "\n.*" "" built "compiler: ${version}")
    set(libraries libc.a libstdc++.a)
    if(cxx MATCHES "mingw|em\\+\\+$")
        set(libraries "")
    endif()
    foreach(library IN LISTS libraries)
        complex_demo_bom_output(file ${cxx} -print-file-name=${library})
        complex_demo_owner_of(${file} owner owned)
        if(NOT owner)
            message(FATAL_ERROR "no Debian package owns ${file}")
        endif()
        string(APPEND built "; ${library} from ${owner} ${owned}")
    endforeach()
    include(${dir}/CPackConfig.cmake)
    if(NOT CPACK_COMPLEX_DEMO_LICENCE)
        message(FATAL_ERROR "${dir} says nothing of its program's licence")
    endif()
    set(${built_out} "${built}" PARENT_SCOPE)
    set(${licence_out} "${CPACK_COMPLEX_DEMO_LICENCE}" PARENT_SCOPE)
endfunction()

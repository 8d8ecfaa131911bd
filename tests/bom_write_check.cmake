# SPDX-FileCopyrightText: 2026 the complex-demo authors
# SPDX-License-Identifier: MIT

# The release set's bill of materials as BillOfMaterials.cmake writes it,
# over files of the test's own: held to the rules of SPDX 2.3
# (spdx_rules.cmake), and read back field by field: the document's
# namespace, the package's name, version and licences, and each file's
# name, checksums (computed here from its bytes), licence and how it was
# built. The release set's own test reads the real one.
#
#   cmake -D MODULE=cmake/BillOfMaterials.cmake -D SCRATCH=... -P tests/bom_write_check.cmake
cmake_minimum_required(VERSION 3.25)
include(${MODULE})
include(${CMAKE_CURRENT_LIST_DIR}/spdx_rules.cmake)

file(REMOVE_RECURSE "${SCRATCH}")
file(WRITE "${SCRATCH}/one-1.0.tar.gz" "one\n")
file(WRITE "${SCRATCH}/two_1.0_amd64.deb" "two\n")
set(files one-1.0.tar.gz two_1.0_amd64.deb)
set(licence_one_1_0_tar_gz MIT)
set(built_one_1_0_tar_gz "the committed tree")
set(licence_two_1_0_amd64_deb "MIT AND LGPL-2.1-or-later")
set(built_two_1_0_amd64_deb "compiler: g++ 12")
set(ENV{SOURCE_DATE_EPOCH} 1700000000)
complex_demo_write_bom("${SCRATCH}" bom.spdx.json 9.8.7 0123abc ${files})
file(READ "${SCRATCH}/bom.spdx.json" document)

set(failures "")
# Fails unless the field at PATH... of the document holds EXPECTED.
function(expect expected)
    string(JSON value ERROR_VARIABLE error GET "${document}" ${ARGN})
    if(error OR NOT value STREQUAL expected)
        string(REPLACE ";" "." where "${ARGN}")
        string(APPEND failures "  ${where}: [${value}]${error}, not [${expected}]\n")
        set(failures "${failures}" PARENT_SCOPE)
    endif()
endfunction()

spdx_rules("${document}")
expect(https://complex-demo.invalid/spdx/0123abc documentNamespace)
expect(2023-11-14T22:13:20Z creationInfo created)
expect(complex-demo packages 0 name)
expect(9.8.7 packages 0 versionInfo)
expect(MIT packages 0 licenseDeclared)
set(index 0)
foreach(name IN LISTS files)
    string(MAKE_C_IDENTIFIER "${name}" key)
    file(SHA256 "${SCRATCH}/${name}" sha256)
    file(SHA1 "${SCRATCH}/${name}" sha1)
    expect(./${name} files ${index} fileName)
    expect(SHA256 files ${index} checksums 0 algorithm)
    expect(${sha256} files ${index} checksums 0 checksumValue)
    expect(SHA1 files ${index} checksums 1 algorithm)
    expect(${sha1} files ${index} checksums 1 checksumValue)
    expect("${licence_${key}}" files ${index} licenseConcluded)
    expect("${built_${key}}" files ${index} comment)
    math(EXPR index "${index} + 1")
endforeach()
string(JSON count LENGTH "${document}" files)
if(NOT count EQUAL 2)
    string(APPEND failures "  files: ${count} entries, not 2\n")
endif()
if(failures)
    message(FATAL_ERROR "the bill of materials breaks SPDX's rules or does not hold what it "
        "was given:\n${failures}")
endif()
message(STATUS "the bill of materials holds each field it was given, and each file's checksums")

# SPDX-FileCopyrightText: 2026 the complex-demo authors
# SPDX-License-Identifier: MIT

# Makes the whole release set into build/dist/, from the committed tree:
#
#   cmake -P cmake/ReleaseSet.cmake
#
# Run from the top of a clone. It drives the presets that already build each
# platform (configure, build, cpack), the static program for each
# architecture where a static PIE links, and the source archive, then writes
# the bill of materials and SHA256SUMS over what it collected. A script of
# cmake's own, because a workflow preset drives one build tree only, and
# cmake is the one tool every build here already needs. It stops at the first
# step that fails, naming it on one line.
cmake_minimum_required(VERSION 3.25)

set(top ${CMAKE_CURRENT_LIST_DIR}/..)
cmake_path(NORMAL_PATH top)
set(dist ${top}build/dist)

# The architectures packaged by cpack, each by its Debian name, and those
# where a static PIE links (the table's STATIC_PIE): the package preset of
# each name makes its .deb and .rpm in the build tree it names.
include(${CMAKE_CURRENT_LIST_DIR}/Architectures.cmake)

# Runs a step, its output shown as it comes; the first failure ends the run.
function(step what)
    message(STATUS "release set: ${what}")
    execute_process(COMMAND ${ARGN} WORKING_DIRECTORY ${top} RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "release set: ${what}: failed (${status})")
    endif()
endfunction()

# Runs a command and gives its standard output, stripped, in OUT.
function(output out)
    execute_process(COMMAND ${ARGN} WORKING_DIRECTORY ${top} OUTPUT_VARIABLE text
        RESULT_VARIABLE status OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "release set: ${ARGN}: failed (${status})")
    endif()
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

# Every time stamp in the set comes from the last commit.
output(epoch git log -1 --format=%ct)
set(ENV{SOURCE_DATE_EPOCH} ${epoch})
output(commit git rev-parse HEAD)

# What built each tree, and the licence it gives its program.
include(${CMAKE_CURRENT_LIST_DIR}/BillOfMaterials.cmake)

# Each file of the set: its name, its licence, and how it was built.
set(files "")
function(collect file licence built)
    cmake_path(GET file FILENAME name)
    if(NOT EXISTS ${file})
        message(FATAL_ERROR "release set: ${file} was not made")
    endif()
    if(EXISTS ${dist}/${name})
        message(FATAL_ERROR "release set: ${name} was made twice, the second time by ${file}")
    endif()
    file(COPY_FILE ${file} ${dist}/${name})
    set(files ${files} ${name} PARENT_SCOPE)
    string(MAKE_C_IDENTIFIER "${name}" key)
    set(licence_${key} "${licence}" PARENT_SCOPE)
    set(built_${key} "${built}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE ${dist})
file(MAKE_DIRECTORY ${dist})

foreach(arch IN LISTS COMPLEX_DEMO_ARCHITECTURES)
    # This machine's own is packed from the tree the README's tests ran in.
    if(arch IN_LIST COMPLEX_DEMO_CROSS_ARCHITECTURES)
        set(preset ${arch})
    else()
        set(preset test)
    endif()
    step("${arch}: configure" ${CMAKE_COMMAND} --preset ${preset})
    step("${arch}: build" ${CMAKE_COMMAND} --build --preset ${preset})
    # Only what this run makes: an earlier run's packages may have other names.
    file(REMOVE_RECURSE ${top}build/${preset}/packages)
    step("${arch}: .deb and .rpm" ${CMAKE_CPACK_COMMAND} --preset ${arch})
    if(NOT DEFINED version)
        include(${top}build/${preset}/CPackConfig.cmake)
        set(version ${CPACK_PACKAGE_VERSION})
    endif()
    complex_demo_toolchain_of(${top}build/${preset} built licence)
    file(GLOB packages ${top}build/${preset}/packages/*.deb ${top}build/${preset}/packages/*.rpm)
    foreach(package IN LISTS packages)
        collect(${package} "${licence}" "${built}")
    endforeach()
endforeach()

foreach(debian IN LISTS COMPLEX_DEMO_ARCHITECTURES)
    if(NOT COMPLEX_DEMO_ARCH_${debian}_STATIC_PIE)
        continue()
    endif()
    set(arch ${COMPLEX_DEMO_ARCH_${debian}_GNU})
    set(dir ${top}build/${COMPLEX_DEMO_ARCH_${debian}_STATIC_TREE})
    if(debian IN_LIST COMPLEX_DEMO_CROSS_ARCHITECTURES)
        step("${arch}: configure the static program" ${CMAKE_COMMAND} --preset release
            -B ${dir} -D COMPLEX_DEMO_STATIC=ON
            --toolchain ${top}cmake/toolchains/debian-cross.cmake -D COMPLEX_DEMO_ARCH=${debian})
        step("${arch}: build the static program" ${CMAKE_COMMAND} --build ${dir})
    else()
        # This machine's own is packed from the tree its tests ran in.
        step("${arch}: configure the static program" ${CMAKE_COMMAND} --preset static)
        step("${arch}: build the static program" ${CMAKE_COMMAND} --build --preset static)
    endif()
    file(REMOVE_RECURSE ${dir}/packages)
    step("${arch}: .tar.gz of the static program" ${CMAKE_CPACK_COMMAND} -G TGZ
        --config ${dir}/CPackConfig.cmake -B ${dir}/packages)
    complex_demo_toolchain_of(${dir} built licence)
    collect(${dir}/packages/complex-demo-${version}-${arch}-linux.tar.gz "${licence}" "${built}")
endforeach()

# The Windows .zip and installer, from the windows preset's package step.
step("windows: configure" ${CMAKE_COMMAND} --preset windows)
step("windows: build" ${CMAKE_COMMAND} --build --preset windows)
step("windows: .zip and installer" ${CMAKE_CPACK_COMMAND} --preset windows)
complex_demo_toolchain_of(${top}build/windows built licence)
foreach(suffix IN ITEMS .zip -setup.exe)
    collect(${top}build/windows/packages/complex-demo-${version}-x86_64-windows${suffix}
        "${licence}" "${built}")
endforeach()

# The page's .zip and the npm package, which the wasm preset's build makes
# in build/wasm/packages.
step("wasm: configure" ${CMAKE_COMMAND} --preset wasm)
# Only what this run makes, dated from this commit.
file(REMOVE_RECURSE ${top}build/wasm/packages)
step("wasm: build, the page's .zip and the npm package" ${CMAKE_COMMAND} --build --preset wasm)
complex_demo_toolchain_of(${top}build/wasm built licence)
foreach(suffix IN ITEMS -web.zip -npm.tgz)
    collect(${top}build/wasm/packages/complex-demo-${version}${suffix}
        "${licence}" "${built}")
endforeach()

# The committed tree alone, whatever the working tree holds: git archive
# dates every file from the commit, and gzip -n leaves out its own name and
# time, so every clone of the commit gives the same bytes.
set(source ${dist}/complex-demo-${version}.tar.gz)
message(STATUS "release set: source archive")
execute_process(COMMAND git archive --format=tar --prefix=complex-demo-${version}/ HEAD
    COMMAND gzip -9n
    WORKING_DIRECTORY ${top} OUTPUT_FILE ${source} RESULTS_VARIABLE statuses)
if(NOT statuses STREQUAL "0;0")
    message(FATAL_ERROR "release set: source archive: failed (${statuses})")
endif()
set(files ${files} complex-demo-${version}.tar.gz)
string(MAKE_C_IDENTIFIER "complex-demo-${version}.tar.gz" key)
set(licence_${key} MIT)
set(built_${key} "the committed tree of ${commit}")

# The bill of materials, SPDX 2.3 in JSON: every other file, its licence,
# its checksums and what built it, dated from the commit.
list(SORT files)
set(bom_name complex-demo-${version}.spdx.json)
complex_demo_write_bom(${dist} ${bom_name} ${version} ${commit} ${files})
list(APPEND files ${bom_name})
list(SORT files)

# The checksums of every file, as sha256sum writes them and -c reads them.
include(${CMAKE_CURRENT_LIST_DIR}/Checksums.cmake)
complex_demo_write_sums(${dist} ${files})
list(LENGTH files count)
message(STATUS "release set: ${count} files and SHA256SUMS in build/dist/")

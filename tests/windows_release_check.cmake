# SPDX-FileCopyrightText: 2026 the complex-demo authors
# SPDX-License-Identifier: MIT

# The Windows packages tried as their users would, under Wine, in a Wine
# prefix of these checks' own (WINE_PREFIX). CHECK says which:
#   prefix     makes the prefix afresh, a copy of the one the build makes
#              (TEMPLATE): many times quicker than wineboot --init
#   zip        the .zip unpacked: the install tree, the man page as HTML,
#              the notices, and its program run
#   installer  the installer shows the licence, installs silently, the
#              program runs from Program Files, the Start menu folder holds
#              the uninstaller, which leaves no file and no registry key of
#              the program; then the same into another folder given by /D=
# With WINE and WINE_SETTINGS (what else it runs with), WINESERVER, CPACK,
# BUILD_DIR, CONFIG, SCRATCH, EXPECTED, DOC_DIR (the docs' directory in the
# install tree), FILE_NAME (the package's name without its ending), VENDOR
# and REGISTRY_KEY (the installer's key, Software\VENDOR\REGISTRY_KEY), and
# PROGRAM and NM (the program as linked and the nm that reads it, for
# linked_licences_check.cmake).
cmake_policy(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/check_common.cmake)

set(wine_env env WINEPREFIX=${WINE_PREFIX} ${WINE_SETTINGS})

# Runs a command of the prefix and waits until every process it started has
# ended and the registry is written out.
function(in_wine)
    execute_process(COMMAND ${wine_env} ${ARGN} RESULT_VARIABLE status
        OUTPUT_VARIABLE out ERROR_VARIABLE out)
    execute_process(COMMAND ${wine_env} "${WINESERVER}" -w)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${ARGN}: status ${status}\n${out}")
    endif()
endfunction()

# The questions asked of a prefix (the program run, the registry's keys) go
# to one server that stays up for them. Each starting its own takes seconds,
# and a program may meet a server that is ending by itself. The server is
# ended, the registry written out, before the prefix's next installer run,
# or ends by itself 30 seconds after its last program. It and Wine's
# services are started with nothing of this script's to hold open.
function(wine_up)
    foreach(command IN ITEMS "${WINESERVER};-p30" "${WINE};wineboot")
        execute_process(COMMAND ${wine_env} ${command}
            INPUT_FILE /dev/null OUTPUT_FILE /dev/null ERROR_FILE /dev/null)
    endforeach()
endfunction()
function(wine_down)
    execute_process(COMMAND ${wine_env} "${WINESERVER}" -k)
    execute_process(COMMAND ${wine_env} "${WINESERVER}" -w)
endfunction()

# Runs the installed PROGRAM, with ARGN, and checks its report. Wine on a
# loaded machine now and then starts nothing, saying nothing (status 1):
# such a start is tried again, twice at most, before the run that is checked.
function(check_installed_run program)
    foreach(try RANGE 2)
        execute_process(COMMAND ${wine_env} "${WINE}" "${program}" ${ARGN} RESULT_VARIABLE status
            OUTPUT_VARIABLE out ERROR_VARIABLE err)
        if(NOT status EQUAL 1 OR NOT "${out}${err}" STREQUAL "")
            break()
        endif()
        message(STATUS "Wine started nothing (try ${try}): again")
    endforeach()
    check_run(COMMAND ${wine_env} "${WINE}" "${program}" ${ARGN}
        EXPECTED "${EXPECTED}" LINE_ENDING CRLF OUTPUT "${SCRATCH}/out.txt")
endfunction()

if(CHECK STREQUAL "prefix")
    file(REMOVE_RECURSE "${WINE_PREFIX}")
    # Its links as links: the prefix's drive Z: is one to /.
    execute_process(COMMAND cp -R -P -p "${TEMPLATE}" "${WINE_PREFIX}" RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "no copy of ${TEMPLATE} in ${WINE_PREFIX}: ${status}")
    endif()
    return()
endif()

file(REMOVE_RECURSE "${SCRATCH}")
file(MAKE_DIRECTORY "${SCRATCH}")

# Makes the package with GENERATOR in the scratch folder; gives its path.
function(make_package generator ending out)
    execute_process(COMMAND "${CPACK}" -G ${generator} -C "${CONFIG}" -B "${SCRATCH}/out"
            --config "${BUILD_DIR}/CPackConfig.cmake"
        WORKING_DIRECTORY "${SCRATCH}" OUTPUT_VARIABLE log ERROR_VARIABLE log
        RESULT_VARIABLE status)
    set(package "${SCRATCH}/out/${FILE_NAME}${ending}")
    if(NOT status EQUAL 0 OR NOT EXISTS "${package}")
        message(FATAL_ERROR "cpack -G ${generator} made no ${package}: ${status}\n${log}")
    endif()
    set(${out} "${package}" PARENT_SCOPE)
endfunction()

# The files cmake --install puts down, and the man page as HTML beside the
# README: what each package holds, relative to its root.
install_build("${BUILD_DIR}" "${CONFIG}" "${SCRATCH}/install")
file(GLOB_RECURSE tree RELATIVE "${SCRATCH}/install" "${SCRATCH}/install/*")
list(APPEND tree "${DOC_DIR}/complex-demo.1.html")
file(REMOVE_RECURSE "${SCRATCH}/install")

# A package's docs at DOC: the man page rendered as HTML, with no roff
# request left in it; the notices of what the program links in, and the
# licence the tree gives its packages naming it.
function(check_docs doc)
    file(READ "${doc}/complex-demo.1.html" page)
    if(NOT page MATCHES "^<!DOCTYPE html>" OR page MATCHES "\n\\.(TH|SH|B|I) ")
        message(FATAL_ERROR "${doc}/complex-demo.1.html is not the man page as HTML:\n${page}")
    endif()
    include("${BUILD_DIR}/CPackConfig.cmake")
    execute_process(COMMAND "${CMAKE_COMMAND}" -D PROGRAM=${PROGRAM} -D NM=${NM} -D DOC=${doc}
            "-D LICENCE=${CPACK_COMPLEX_DEMO_LICENCE}"
            -P "${CMAKE_CURRENT_LIST_DIR}/linked_licences_check.cmake"
        RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
    message("${out}")
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "the package lacks notices of what its program links in")
    endif()
endfunction()

if(CHECK STREQUAL "zip")
    make_package(ZIP .zip zip)
    file(ARCHIVE_EXTRACT INPUT "${zip}" DESTINATION "${SCRATCH}/unpacked")
    # Everything in one folder named as the .zip, so that unpacking it puts
    # nothing else beside it.
    check_tree("${SCRATCH}/unpacked/${FILE_NAME}" ${tree})
    set(root "${SCRATCH}/unpacked/${FILE_NAME}")
    check_docs("${root}/${DOC_DIR}")
    wine_up()
    check_installed_run("${root}/bin/complex-demo.exe" extra arguments)
    wine_down()
    file(REMOVE_RECURSE "${SCRATCH}")
    return()
endif()

if(NOT CHECK STREQUAL "installer")
    message(FATAL_ERROR "CHECK is prefix, zip or installer, not '${CHECK}'")
endif()

make_package(NSIS -setup.exe installer)
# The licence page: the installer's script, as cpack wrote it for makensis,
# shows the project's LICENSE before the folder is chosen.
file(GLOB_RECURSE script "${SCRATCH}/out/_CPack_Packages/*/project.nsi")
file(STRINGS "${script}" licence_page REGEX "^ *!insertmacro MUI_PAGE_LICENSE ")
string(REGEX REPLACE "^ *!insertmacro MUI_PAGE_LICENSE \"([^\"]*)\".*" "\\1" shown
    "${licence_page}")
if(NOT licence_page OR NOT EXISTS "${shown}")
    message(FATAL_ERROR "the installer (${script}) shows no licence page: [${licence_page}]")
endif()
file(READ "${shown}" shown_text)
file(READ "${CMAKE_CURRENT_LIST_DIR}/../LICENSE" licence_text)
if(NOT shown_text STREQUAL licence_text)
    message(FATAL_ERROR "the installer's licence page shows ${shown}, not the project's LICENSE")
endif()
set(drive "${WINE_PREFIX}/drive_c")
set(installed "${drive}/Program Files/complex-demo")
set(uninstall_key "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\complex-demo")
# The vendor's key, which holds the installer's own: both named as CPack
# names them, whatever the vendor's name holds.
set(vendor_key "HKLM\\Software\\${VENDOR}")
set(install_key "${vendor_key}\\${REGISTRY_KEY}")

# Every file and folder of the prefix's drive C:, but the users' Temp
# folders, where the uninstaller runs a copy of itself that Windows deletes
# at the next start. The users' folders that Wine links to the host's home
# are listed, not followed.
function(drive_files out)
    file(GLOB_RECURSE files LIST_DIRECTORIES true RELATIVE "${drive}" "${drive}/*")
    list(FILTER files EXCLUDE REGEX "^users/[^/]+/Temp/")
    list(SORT files)
    set(${out} "${files}" PARENT_SCOPE)
endfunction()
# What differs on drive C: from what it held before the installer ran, or "".
function(drive_changes out)
    drive_files(after)
    set(left ${after})
    list(REMOVE_ITEM left ${before})
    set(gone ${before})
    list(REMOVE_ITEM gone ${after})
    set(${out} "" PARENT_SCOPE)
    if(left OR gone)
        set(${out} "drive C: differs: left [${left}], gone [${gone}]\n" PARENT_SCOPE)
    endif()
endfunction()

# Whether the registry holds KEY, as reg query says.
function(registry_has key out)
    execute_process(COMMAND ${wine_env} "${WINE}" reg query "${key}"
        OUTPUT_QUIET ERROR_QUIET RESULT_VARIABLE status)
    if(status EQUAL 0)
        set(${out} ON PARENT_SCOPE)
    else()
        set(${out} OFF PARENT_SCOPE)
    endif()
endfunction()

# The lines of the registry, as Wine keeps it on disk once its server has
# ended, that name the program: its keys and values.
function(registry_lines out)
    file(GLOB hives "${WINE_PREFIX}/*.reg")
    set(lines "")
    foreach(hive IN LISTS hives)
        file(STRINGS "${hive}" named REGEX "complex-demo")
        list(APPEND lines ${named})
    endforeach()
    set(${out} "${lines}" PARENT_SCOPE)
endfunction()

drive_files(before)
if(EXISTS "${installed}")
    message(FATAL_ERROR "${installed} is there before the installer has run")
endif()

in_wine("${WINE}" "${installer}" /S)
set(installed_tree ${tree} Uninstall.exe)
check_tree("${installed}" ${installed_tree})
check_docs("${installed}/${DOC_DIR}")
registry_lines(named)
wine_up()
check_installed_run("C:\\Program Files\\complex-demo\\bin\\complex-demo.exe")
registry_has("${uninstall_key}" listed)
registry_has("${install_key}" keyed)
wine_down()
if(NOT listed OR NOT keyed OR NOT named)
    message(FATAL_ERROR "the installer left no uninstall entry ${uninstall_key}, "
        "or no key ${install_key}, or none that the registry's files show: [${named}]")
endif()

# The Start menu folder of the program, holding the uninstaller.
file(GLOB_RECURSE shortcuts "${drive}/*.lnk")
list(FILTER shortcuts INCLUDE REGEX "/Start Menu/Programs/complex-demo/Uninstall\\.lnk$")
if(NOT shortcuts)
    message(FATAL_ERROR "no Start menu folder complex-demo holding Uninstall.lnk in ${drive}")
endif()

in_wine("${WINE}" "C:\\Program Files\\complex-demo\\Uninstall.exe" /S)
set(failures "")
drive_changes(changed)
string(APPEND failures "${changed}")
wine_up()
registry_has("${uninstall_key}" listed)
registry_has("${vendor_key}" kept)
wine_down()
if(listed)
    string(APPEND failures "the uninstall entry ${uninstall_key} is left\n")
endif()
if(kept)
    string(APPEND failures "the vendor's key ${vendor_key} is left\n")
endif()
registry_lines(named)
if(named)
    string(APPEND failures "left in the registry: [${named}]\n")
endif()
if(failures)
    message(FATAL_ERROR "${failures}")
endif()

# Another folder, given last on the command line with /D=, as the packaging
# page says: the same tree there, none in Program Files, the program run from
# there, and its uninstaller leaving drive C: as it was. (NSIS reads /D=
# unquoted, and Wine would quote a path with a space.)
set(elsewhere "${drive}/another/folder")
in_wine("${WINE}" "${installer}" /S "/D=C:\\another\\folder")
check_tree("${elsewhere}" ${installed_tree})
if(EXISTS "${installed}")
    message(FATAL_ERROR "/D= gave another folder, but the installer wrote ${installed}")
endif()
wine_up()
check_installed_run("C:\\another\\folder\\bin\\complex-demo.exe")
wine_down()
in_wine("${WINE}" "C:\\another\\folder\\Uninstall.exe" /S)
# The folder the installer made to hold its own is the user's to remove.
file(GLOB left_there "${drive}/another/*")
if(left_there)
    message(FATAL_ERROR "installed with /D= and uninstalled, it left [${left_there}]")
endif()
file(REMOVE_RECURSE "${drive}/another")
drive_changes(changed)
if(changed)
    message(FATAL_ERROR "installed with /D= and uninstalled: ${changed}")
endif()
file(REMOVE_RECURSE "${SCRATCH}")

# SPDX-FileCopyrightText: 2026 the complex-demo authors
# SPDX-License-Identifier: MIT

# The packaging page's table of the release set (PAGE) against the names of
# the set's files (NAMES, comma-separated, and SHA256SUMS): each name the
# page gives, ARCH standing for any architecture's name, is a file's, and
# each file's name is on the page; each command of the table that installs
# a file names one of the set, as a path (./NAME), which apt, dnf and npm
# need to take it for a file.
cmake_policy(VERSION 3.25)
string(REPLACE "," ";" names "${NAMES},SHA256SUMS")
file(STRINGS "${PAGE}" rows REGEX "^\\| `[^`]+` \\| ")
if(NOT rows)
    message(FATAL_ERROR "${PAGE} has no table of the release set's files: update this check")
endif()
set(wrong "")
set(named "")
foreach(row IN LISTS rows)
    string(REGEX MATCH "^\\| `([^`]+)`" given "${row}")
    set(given "${CMAKE_MATCH_1}")
    string(REGEX REPLACE "([.+])" "\\\\\\1" pattern "${given}")
    string(REPLACE "ARCH" "[A-Za-z0-9_]+" pattern "${pattern}")
    set(matched "")
    foreach(name IN LISTS names)
        if(name MATCHES "^${pattern}$")
            list(APPEND matched ${name})
        endif()
    endforeach()
    if(NOT matched)
        string(APPEND wrong "\n  the page's ${given} is no file of the set")
    endif()
    list(APPEND named ${matched})
    string(REGEX MATCHALL "`[^`]* install [^`]*`" commands "${row}")
    foreach(command IN LISTS commands)
        if(NOT command MATCHES " \\./([^ `]+)" OR NOT CMAKE_MATCH_1 IN_LIST names)
            string(APPEND wrong "\n  ${command} installs no file of the set by its path (./NAME)")
        endif()
    endforeach()
endforeach()
foreach(name IN LISTS names)
    if(NOT name IN_LIST named)
        string(APPEND wrong "\n  ${name} is on no row of the page")
    endif()
endforeach()
if(wrong)
    list(JOIN names "\n  " names)
    message(FATAL_ERROR "${PAGE} against the release set:${wrong}\nthe set's files:\n  ${names}")
endif()

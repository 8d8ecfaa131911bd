# SPDX-FileCopyrightText: 2026 the complex-demo authors
# SPDX-License-Identifier: MIT

# rpmbuild cannot take a path that holds a space, and a clone may be
# anywhere. cpack reads this file for each generator, with CPACK_GENERATOR
# set to it: first as the project's config file, where it moves the RPM
# generator's work from a folder whose path has a space to one under the
# temporary directory, and then as a post-build script, where it copies the
# .rpm made there into the folder asked for. The work folder is named for
# that folder, so that each run reuses its own.
if(NOT CPACK_GENERATOR STREQUAL "RPM")
    return()
endif()
if(DEFINED CPACK_PACKAGE_FILES)
    if(DEFINED CPACK_COMPLEX_DEMO_RPM_DIR)
        file(COPY ${CPACK_PACKAGE_FILES} DESTINATION "${CPACK_COMPLEX_DEMO_RPM_DIR}")
        message(STATUS "RpmScratch: copied into ${CPACK_COMPLEX_DEMO_RPM_DIR}")
    endif()
elseif(CPACK_PACKAGE_DIRECTORY MATCHES " ")
    set(temp /tmp)
    if(IS_DIRECTORY "$ENV{TMPDIR}")
        set(temp "$ENV{TMPDIR}")
    endif()
    if(temp MATCHES " ")
        message(FATAL_ERROR "rpmbuild cannot take a path with a space, and the temporary "
            "directory '${temp}' has one: set TMPDIR to a folder whose path has none")
    endif()
    string(SHA256 key "${CPACK_PACKAGE_DIRECTORY}")
    string(SUBSTRING ${key} 0 12 key)
    set(CPACK_COMPLEX_DEMO_RPM_DIR "${CPACK_PACKAGE_DIRECTORY}")
    set(CPACK_PACKAGE_DIRECTORY "${temp}/complex-demo-rpm-${key}")
    file(REMOVE_RECURSE "${CPACK_PACKAGE_DIRECTORY}")
endif()

# SPDX-FileCopyrightText: 2026 the complex-demo authors
# SPDX-License-Identifier: MIT

# Makes the RPM package of the build in a scratch folder, then tries it as
# the release set's check does (installed into a root of its own, its marks
# read, run, erased) and holds it to rpmlint, as the release set's is. The
# folder it is made into has a space in its name, as a clone's path may:
# RpmScratch.cmake has rpmbuild work elsewhere then, and this proves it in
# every build.
file(REMOVE_RECURSE "${SCRATCH}")
execute_process(COMMAND "${CPACK}" -G RPM --config "${BUILD_DIR}/CPackConfig.cmake"
        -C "${CONFIG}" -B "${SCRATCH}/made here"
    WORKING_DIRECTORY "${BUILD_DIR}" RESULT_VARIABLE status OUTPUT_VARIABLE output
    ERROR_VARIABLE output)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "cpack -G RPM failed (${status}):\n${output}")
endif()
file(GLOB rpm "${SCRATCH}/made here/*.rpm")
if(NOT rpm)
    message(FATAL_ERROR "cpack made no .rpm in ${SCRATCH}/made here:\n${output}")
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" -D EXPECTED=${EXPECTED} -D VERSION=${VERSION}
        -D ARCH=${ARCH} -D GNU_ARCH=${GNU_ARCH} -D RPM=${RPM}
        -D PACKAGE=${rpm} -D SCRATCH=${SCRATCH}/try -D SHARED_RUNTIME=${SHARED_RUNTIME}
        -P ${CMAKE_CURRENT_LIST_DIR}/release/rpm_check.cmake
    RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${rpm} fails the release set's check of an .rpm")
endif()
execute_process(COMMAND "${RPMLINT}" --strict -c "${RPMLINT_CONFIG}" "${rpm}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "rpmlint finds fault with ${rpm}")
endif()

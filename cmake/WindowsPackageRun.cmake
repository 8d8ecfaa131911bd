# SPDX-FileCopyrightText: 2026 the complex-demo authors
# SPDX-License-Identifier: MIT

# Read by cpack once for each Windows generator, before it packs.

# The installer is named for what it is, beside the .zip of the same files.
if(CPACK_GENERATOR STREQUAL "NSIS")
    set(CPACK_PACKAGE_FILE_NAME "${CPACK_PACKAGE_FILE_NAME}-setup")
endif()

# A .zip keeps its files' times as local time: in UTC, the same bytes come
# from a machine in any time zone.
set(ENV{TZ} UTC0)

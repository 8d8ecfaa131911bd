# SPDX-FileCopyrightText: 2026 the complex-demo authors
# SPDX-License-Identifier: MIT

# A configure that names no build type builds the release configuration,
# optimised and hardened, rather than CMake's empty one (no -O, so no
# FORTIFY either), and says so. Multi-config generators choose at build
# time and are left alone; a packager's own type, None included, is kept.
get_property(COMPLEX_DEMO_MULTI_CONFIG GLOBAL PROPERTY GENERATOR_IS_MULTI_CONFIG)
if(NOT COMPLEX_DEMO_MULTI_CONFIG AND CMAKE_BUILD_TYPE STREQUAL "")
    message(STATUS "No build type given: building Release (choose another with -D CMAKE_BUILD_TYPE=...)")
    set(CMAKE_BUILD_TYPE Release CACHE STRING
        "Build type: Debug, Release, RelWithDebInfo, MinSizeRel or None" FORCE)
    set_property(CACHE CMAKE_BUILD_TYPE PROPERTY STRINGS
        Debug Release RelWithDebInfo MinSizeRel None)
endif()

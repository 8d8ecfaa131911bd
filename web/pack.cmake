# SPDX-FileCopyrightText: 2026 the complex-demo authors
# SPDX-License-Identifier: MIT

# Makes one of the WebAssembly platform's packages, run by the build:
#   -D KIND=zip -D OUTPUT=<.zip> -D DIR=<folder to hold> -D FILES=<a,b,...>
#       -D ZIP_PROGRAM=<zip> -D EPOCH=<time>
#   -D KIND=npm -D OUTPUT=<.tgz> -D DIR=<staged package> -D NPM=<npm>
# The .zip holds the folder DIR with FILES in it, each dated from
# SOURCE_DATE_EPOCH (or EPOCH, the build's) in that order;
# npm pack dates and orders its members itself. Either way the same files
# give the same bytes.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
    set(ENV{SOURCE_DATE_EPOCH} ${EPOCH})
endif()
string(TIMESTAMP date "%Y-%m-%d %H:%M:%S UTC" UTC)
cmake_path(GET OUTPUT PARENT_PATH out_dir)
file(MAKE_DIRECTORY ${out_dir})
file(REMOVE ${OUTPUT})
if(KIND STREQUAL "zip")
    # zip -X leaves out what cmake -E tar's .zip keeps of each file beside
    # its date (when it was last read and changed); each file's mode and
    # date are set here, in UTC, so that only the files' bytes count.
    cmake_path(GET DIR FILENAME folder)
    cmake_path(GET DIR PARENT_PATH parent)
    string(REPLACE "," ";" files "${FILES}")
    list(TRANSFORM files PREPEND ${folder}/)
    foreach(file IN LISTS files)
        file(CHMOD ${parent}/${file} FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
    endforeach()
    set(ENV{TZ} UTC)
    execute_process(COMMAND touch -d "${date}" ${files} WORKING_DIRECTORY ${parent}
        RESULT_VARIABLE status)
    if(status EQUAL 0)
        execute_process(COMMAND ${ZIP_PROGRAM} -X -D -q -9 ${OUTPUT} ${files}
            WORKING_DIRECTORY ${parent} RESULT_VARIABLE status)
    endif()
elseif(KIND STREQUAL "npm")
    # Offline, with npm's cache and logs in the build tree.
    set(ENV{npm_config_cache} ${DIR}-cache)
    execute_process(COMMAND ${NPM} pack ${DIR} --offline --ignore-scripts --silent
            --pack-destination ${out_dir}
        OUTPUT_VARIABLE made OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status)
    if(status EQUAL 0)
        file(RENAME ${out_dir}/${made} ${OUTPUT})
    endif()
endif()
if(NOT status EQUAL 0 OR NOT EXISTS ${OUTPUT})
    message(FATAL_ERROR "making ${OUTPUT} failed: ${status}")
endif()

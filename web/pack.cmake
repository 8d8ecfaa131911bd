# SPDX-FileCopyrightText: 2026 the complex-demo authors
# SPDX-License-Identifier: MIT

# Makes one of the WebAssembly platform's packages, run by the build:
#   -D KIND=zip -D OUTPUT=<.zip> -D DIR=<folder to hold> -D FILES=<a,b,...>
#   -D KIND=npm -D OUTPUT=<.tgz> -D DIR=<staged package> -D NPM=<npm>
# The .zip holds the folder DIR with FILES in it, each dated from
# SOURCE_DATE_EPOCH (or 1980, the earliest a .zip can say) in that order;
# npm pack dates and orders its members itself. Either way the same files
# give the same bytes.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
    set(ENV{SOURCE_DATE_EPOCH} 315532800)
endif()
string(TIMESTAMP date "%Y-%m-%d %H:%M:%S UTC" UTC)
cmake_path(GET OUTPUT PARENT_PATH out_dir)
file(MAKE_DIRECTORY ${out_dir})
file(REMOVE ${OUTPUT})
if(KIND STREQUAL "zip")
    cmake_path(GET DIR FILENAME folder)
    cmake_path(GET DIR PARENT_PATH parent)
    string(REPLACE "," ";" files "${FILES}")
    list(TRANSFORM files PREPEND ${folder}/)
    execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${OUTPUT} --format=zip
            "--mtime=${date}" ${files}
        WORKING_DIRECTORY ${parent} RESULT_VARIABLE status)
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

# SPDX-FileCopyrightText: 2026 the complex-demo authors
# SPDX-License-Identifier: MIT

# Runs the fuzz target FUZZER for SECONDS from a copy of its corpus CORPUS,
# made in SCRATCH, where the inputs it finds go too: the committed corpus is
# never changed. Any crash, broken promise, leak or input that takes over
# ten seconds fails, and the input that did it is left in SCRATCH/artifacts.
# COMPLEX_DEMO_FUZZ_SECONDS in the environment, where set, is how long this
# run takes instead: the fault runner gives each target less time.
if(DEFINED ENV{COMPLEX_DEMO_FUZZ_SECONDS})
    set(SECONDS $ENV{COMPLEX_DEMO_FUZZ_SECONDS})
endif()
file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${SCRATCH}/corpus ${SCRATCH}/artifacts)
file(COPY ${CORPUS}/ DESTINATION ${SCRATCH}/corpus)
execute_process(
    COMMAND ${FUZZER} -max_total_time=${SECONDS} -timeout=10 -max_len=4096
        -use_value_profile=1 -print_final_stats=1 -artifact_prefix=${SCRATCH}/artifacts/
        ${SCRATCH}/corpus
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${FUZZER} failed (${result}); what broke it is in ${SCRATCH}/artifacts")
endif()

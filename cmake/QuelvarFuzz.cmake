# Fuzz harnesses (libFuzzer, clang only). Every harness is one call in
# fuzz/Fuzzers.cmake:
#   quelvar_fuzzer(<name> SOURCES <files>... [LIBS <libraries>...] [RUNS <count>])
# SOURCES are paths from the repository root: the harness (fuzz/<Name>Fuzz.cpp,
# which defines LLVMFuzzerTestOneInput) and the sources it tests; LIBS are
# libraries of the fuzz build (fuzz/CMakeLists.txt: fuzz_core, fuzz_prefs) or
# of the system. Seeds live in fuzz/corpus/<name>/.
#
# The same file is read twice. In the separate clang build of fuzz/ (the
# variable QUELVAR_FUZZ_BUILD is set) the call builds the program fuzz_<name>.
# In the main build it adds the test fuzz_<name>, which runs that program over
# its seeds and then <count> generated inputs (default QUELVAR_FUZZ_RUNS), with
# a fixed seed, under AddressSanitizer and UndefinedBehaviorSanitizer; any
# crash, leak or broken property (the harness aborts) fails the test.
function(quelvar_fuzzer name)
  cmake_parse_arguments(F "" "RUNS" "SOURCES;LIBS" ${ARGN})
  if(NOT F_RUNS)
    set(F_RUNS ${QUELVAR_FUZZ_RUNS})
  endif()
  if(QUELVAR_FUZZ_BUILD)
    list(TRANSFORM F_SOURCES PREPEND ${QUELVAR_ROOT}/)
    add_executable(fuzz_${name} ${F_SOURCES})
    target_link_libraries(fuzz_${name} PRIVATE ${F_LIBS} fuzz_flags)
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
  else()
    set(corpus ${CMAKE_SOURCE_DIR}/fuzz/corpus/${name})
    set(found ${QUELVAR_FUZZ_BINARY_DIR}/found/${name})
    # New inputs go to a folder of the build, never into the seed folder.
    add_test(NAME fuzz_${name}
             COMMAND sh -c "mkdir -p '${found}' && exec '${QUELVAR_FUZZ_BINARY_DIR}/fuzz_${name}' -seed=1 -runs=${F_RUNS} -max_len=4096 -print_final_stats=1 '${found}' '${corpus}'")
    set_tests_properties(fuzz_${name} PROPERTIES TIMEOUT 900 LABELS fuzz)
  endif()
endfunction()

# One libFuzzer program for each fuzz_*.cpp in `dir`, linked with the given
# libraries and left in the top build folder, where `make fuzz-ci` runs every
# fuzz_* it finds.
function(wordpal_fuzz_targets dir)
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/fuzz_*.cpp)
  foreach(src ${sources})
    get_filename_component(name ${src} NAME_WE)
    add_executable(${name} ${src})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_libraries(${name} PRIVATE ${ARGN})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
  endforeach()
endfunction()

# One libFuzzer program for each fuzz_*.cpp in `dir`, linked with the given
# libraries and left in the top build folder, where `make fuzz-ci` runs every
# fuzz_* it finds. All of them are the target `fuzz_all`, which `make fuzz`
# builds: the fuzz build needs nothing else (not the program, its pictures or
# its tools), and building them too only made CI wait.
if(WORDPAL_FUZZ AND NOT TARGET fuzz_all)
  add_custom_target(fuzz_all)
endif()
function(wordpal_fuzz_targets dir)
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/fuzz_*.cpp)
  foreach(src ${sources})
    get_filename_component(name ${src} NAME_WE)
    add_executable(${name} ${src})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_libraries(${name} PRIVATE ${ARGN})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
    add_dependencies(fuzz_all ${name})
  endforeach()
endfunction()

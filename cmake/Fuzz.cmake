# A fuzz target is a file defining LLVMFuzzerTestOneInput. It is always linked with a
# replay driver and registered with ctest over its saved inputs; with a compiler that
# has libFuzzer it is also built as a real fuzzer, <name>-fuzzer.
include(CheckCXXSourceCompiles)
set(CMAKE_REQUIRED_FLAGS "-fsanitize=fuzzer")
check_cxx_source_compiles([[
#include <cstddef>
#include <cstdint>
extern "C" int LLVMFuzzerTestOneInput(const uint8_t*, size_t) { return 0; }
]] HAVE_LIBFUZZER)
unset(CMAKE_REQUIRED_FLAGS)

# A fuzzer is blind inside code built without its coverage: the fuzz build compiles every
# library (the engine, the conversion, the platform layer) with it and with the
# sanitizers, so that a fault anywhere stops the run. Undefined behaviour stops it too.
option(FUZZ_INSTRUMENT "Compile everything with fuzzer coverage, AddressSanitizer and UBSan" OFF)
if(FUZZ_INSTRUMENT)
  if(NOT HAVE_LIBFUZZER)
    message(FATAL_ERROR "FUZZ_INSTRUMENT needs a compiler with libFuzzer (clang)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

set(FUZZ_REPLAY_MAIN ${CMAKE_CURRENT_LIST_DIR}/../fuzz/replay_main.cpp)

# add_fuzz_target(NAME name SOURCES files... LIBS targets... CORPUS dir)
function(add_fuzz_target)
  cmake_parse_arguments(F "" "NAME;CORPUS" "SOURCES;LIBS" ${ARGN})
  add_executable(${F_NAME}-replay ${F_SOURCES} ${FUZZ_REPLAY_MAIN})
  target_link_libraries(${F_NAME}-replay PRIVATE ${F_LIBS})
  add_test(NAME ${F_NAME}-replay COMMAND ${F_NAME}-replay ${F_CORPUS})
  if(HAVE_LIBFUZZER)
    add_executable(${F_NAME}-fuzzer ${F_SOURCES})
    target_compile_options(${F_NAME}-fuzzer PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_options(${F_NAME}-fuzzer PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_libraries(${F_NAME}-fuzzer PRIVATE ${F_LIBS})
  endif()
endfunction()

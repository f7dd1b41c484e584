# Fuzz targets: fuzz/NAME.cpp, one a reader of outside data. In the fuzz preset each links
# libFuzzer's driver; in the release and Arm builds it links a replay driver and runs as a test
# over fuzz/cases/NAME, the inputs kept from earlier runs.

# corvath_fuzz(NAME LAYER): the target and the lowest layer that holds its reader.
function(corvath_fuzz_target name layer)
  string(TOLOWER ${name} lower)
  set(target fuzz_${lower})
  if(CORVATH_SANITIZE STREQUAL "fuzzer")
    add_executable(${target} ${CMAKE_SOURCE_DIR}/fuzz/${name}.cpp)
    target_link_options(${target} PRIVATE -fsanitize=fuzzer)
  else()
    add_executable(${target} ${CMAKE_SOURCE_DIR}/fuzz/${name}.cpp
                   ${CMAKE_SOURCE_DIR}/fuzz/support/Replay.cpp)
    add_test(NAME ${target} COMMAND ${target} ${CMAKE_SOURCE_DIR}/fuzz/cases/${lower}
             WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
  endif()
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR})
  corvath_link_layers(${target} ${layer})
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
  set_property(GLOBAL APPEND PROPERTY CORVATH_FUZZ_TARGETS ${target})
endfunction()

function(corvath_fuzz)
  # The sanitizer trees leave the replays out: each links most of the program again, and those
  # trees must fit on a small disk. The fuzz build itself runs every kept input under them.
  if(CORVATH_SANITIZE STREQUAL "address" OR CORVATH_SANITIZE STREQUAL "thread")
    return()
  endif()
  corvath_fuzz_target(Json core)
  corvath_fuzz_target(InitReply startup)
  corvath_fuzz_target(BundleList startup)
  corvath_fuzz_target(Bundle kesto)
  corvath_fuzz_target(Template kesto)
  corvath_fuzz_target(Model kesto)
  corvath_fuzz_target(Sound kesto)
  corvath_fuzz_target(Shader kesto)
  corvath_fuzz_target(MessageStream net)
  corvath_fuzz_target(GridMask world)
  corvath_fuzz_target(Emoji ui)
  corvath_fuzz_target(RichText kesto)
  corvath_fuzz_target(Struct tolk)
  get_property(targets GLOBAL PROPERTY CORVATH_FUZZ_TARGETS)
  add_custom_target(fuzz_all DEPENDS ${targets})
endfunction()

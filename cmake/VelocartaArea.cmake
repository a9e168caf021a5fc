# An area is one concern of a library: src/<area>/ becomes a static library, tests/<area>/ its
# GoogleTest executable and bench/<area>/ its Google Benchmark executable. Each area builds and tests on its own, so work on one never blocks another.
#
# velocarta_area(<target> ROOT <library folder> AREA <folder under src/>
#                [LINK <targets...>] [PRIVATE_LINK <targets...>] [TEST_LINK <targets...>]
#                [SOURCES <extra sources...>])
#
# Includes are written from the library's src/ ("testo/normalizza.hpp"), but an area's include
# root holds only its own folder (a link in the build tree): a header of another area is found
# only through a declared link, so the arrows between areas are the ones CMake sees. LINK names
# the areas the area's own headers include, which its users see too; PRIVATE_LINK those only its
# sources include, which stay out of its users' include path. An area links exactly the areas
# it includes. An area of headers alone becomes an interface library.
function(velocarta_area target)
  cmake_parse_arguments(AREA "" "ROOT;AREA" "LINK;PRIVATE_LINK;TEST_LINK;SOURCES" ${ARGN})
  set(include_root "${CMAKE_BINARY_DIR}/include/${target}")
  file(MAKE_DIRECTORY "${include_root}")
  file(CREATE_LINK "${AREA_ROOT}/src/${AREA_AREA}" "${include_root}/${AREA_AREA}" SYMBOLIC)

  file(GLOB_RECURSE area_sources CONFIGURE_DEPENDS "${AREA_ROOT}/src/${AREA_AREA}/*.cpp")
  if(area_sources OR AREA_SOURCES)
    add_library(${target} STATIC ${area_sources} ${AREA_SOURCES})
    target_include_directories(${target} PUBLIC "${include_root}")
    target_link_libraries(${target} PUBLIC ${AREA_LINK} PRIVATE ${AREA_PRIVATE_LINK} velocarta_warnings)
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE "${include_root}")
    target_link_libraries(${target} INTERFACE ${AREA_LINK})
  endif()

  if(VELOCARTA_TESTS)
    file(GLOB_RECURSE test_sources CONFIGURE_DEPENDS "${AREA_ROOT}/tests/${AREA_AREA}/*.cpp")
    if(test_sources)
      add_executable(${target}_tests ${test_sources})
      target_include_directories(${target}_tests PRIVATE "${AREA_ROOT}/tests")
      target_link_libraries(${target}_tests PRIVATE ${target} ${AREA_TEST_LINK} GTest::gmock
                            GTest::gtest_main velocarta_warnings)
      # The area's test folder, for fixtures kept beside the tests (__FILE__ may be relative).
      target_compile_definitions(${target}_tests PRIVATE
                                 VELOCARTA_TEST_DIR="${AREA_ROOT}/tests/${AREA_AREA}")
      gtest_discover_tests(${target}_tests DISCOVERY_MODE PRE_TEST
                           WORKING_DIRECTORY "${CMAKE_RUNTIME_OUTPUT_DIRECTORY}")
    endif()
  endif()

  if(VELOCARTA_BENCHMARKS)
    file(GLOB_RECURSE bench_sources CONFIGURE_DEPENDS "${AREA_ROOT}/bench/${AREA_AREA}/*.cpp")
    if(bench_sources)
      add_executable(${target}_bench ${bench_sources})
      target_include_directories(${target}_bench PRIVATE "${AREA_ROOT}/bench" "${AREA_ROOT}/tests")
      target_link_libraries(${target}_bench PRIVATE ${target} ${AREA_TEST_LINK}
                            benchmark::benchmark_main velocarta_warnings)
      target_compile_definitions(${target}_bench PRIVATE
                                 VELOCARTA_TEST_DIR="${AREA_ROOT}/tests/${AREA_AREA}")
    endif()
  endif()
endfunction()

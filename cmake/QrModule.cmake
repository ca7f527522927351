# qr_module(NAME <target> SOURCES ... [PUBLIC_DEPS ...] [PRIVATE_DEPS ...])
# A static library whose headers are included from the project root
# ("engine/core/Component.h").
function(qr_module)
  cmake_parse_arguments(M "" "NAME" "SOURCES;PUBLIC_DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${M_NAME} STATIC ${M_SOURCES})
  target_include_directories(${M_NAME} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${M_NAME} PUBLIC ${M_PUBLIC_DEPS} PRIVATE ${M_PRIVATE_DEPS})
endfunction()

# Test sources only drive the libraries: unoptimised, they build in about
# half the time (the gtest macros make large functions), and the code under
# test keeps the build's optimisation. QR_OPTIMISE_TESTS=ON compiles them
# like everything else.
option(QR_OPTIMISE_TESTS "Compile test sources with the build type's optimisation" OFF)
function(qr_test_compile_options target)
  if(NOT QR_OPTIMISE_TESTS)
    target_compile_options(${target} PRIVATE -O0)
  endif()
endfunction()

# qr_test(NAME <name> SOURCES ... DEPS ... [LABELS ...] [ENV ...])
# One GoogleTest executable registered with ctest. Tests run from the
# build folder with QR_CONTENT pointing at the content root.
function(qr_test)
  cmake_parse_arguments(T "" "NAME" "SOURCES;DEPS;LABELS;ENV" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  qr_test_compile_options(${T_NAME})
  target_link_libraries(${T_NAME} PRIVATE ${T_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_include_directories(${T_NAME} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests)
  if(NOT QR_TEST_DEBUG_INFO)
    target_link_options(${T_NAME} PRIVATE -Wl,--strip-debug)
  endif()
  add_test(NAME ${T_NAME} COMMAND ${T_NAME})
  set(env "QR_CONTENT=${CMAKE_SOURCE_DIR}/content" "QR_SOURCE=${CMAKE_SOURCE_DIR}" ${T_ENV})
  set_tests_properties(${T_NAME} PROPERTIES ENVIRONMENT "${env}" LABELS "${T_LABELS}" TIMEOUT 600)
endfunction()

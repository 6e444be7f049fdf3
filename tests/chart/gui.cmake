# Tests of the Qt part of the chart subsystem: the shape pictures, the grid view and
# the bitmap export. They run under the offscreen platform, so no display is needed.
add_executable(corvanta_qt_tests
  ${CMAKE_CURRENT_LIST_DIR}/qt_main.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pictures_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mirtgrid_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/export_test.cpp
)
target_link_libraries(corvanta_qt_tests PRIVATE corvanta_chart_qt GTest::gtest)
target_include_directories(corvanta_qt_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR})
# The pictures the build draws, in the folder beside the programs.
add_dependencies(corvanta_qt_tests corvanta_pictures)
target_compile_definitions(corvanta_qt_tests PRIVATE
  CORVANTA_PICTURES_DIR="${CMAKE_BINARY_DIR}/bin")
gtest_discover_tests(corvanta_qt_tests
  PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen
  DISCOVERY_TIMEOUT 60)

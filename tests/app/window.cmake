# Tests of the main window, its commands and the file handling. A separate
# program from the application-layer tests, with its own main; everything runs
# under the offscreen platform, with scripted dialogs and temporary folders.
add_executable(corvanta_window_tests
  ${CMAKE_CURRENT_LIST_DIR}/window_main.cpp
  ${CMAKE_CURRENT_LIST_DIR}/window_actions_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/window_commands_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/window_files_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/window_settings_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/window_search_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/window_print_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/window_routines_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/window_visio_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/window_charts_test.cpp
)
find_package(Qt6 REQUIRED COMPONENTS Test)
target_link_libraries(corvanta_window_tests PRIVATE corvanta_window_qt Qt6::Test GTest::gtest)
target_include_directories(corvanta_window_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR})
add_dependencies(corvanta_window_tests corvanta_pictures corvanta_visio_files)
target_compile_definitions(corvanta_window_tests PRIVATE
  CORVANTA_SAMPLE_FILE="${CMAKE_SOURCE_DIR}/data/sample.cpp"
  CORVANTA_PICTURES_DIR="${CMAKE_BINARY_DIR}/bin")
gtest_discover_tests(corvanta_window_tests
  DISCOVERY_TIMEOUT 60
  PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen)

# The Qt part of the chart subsystem: the grid view, the bitmap export and the
# shape pictures. Included from CMakeLists.txt only when CORVANTA_GUI is ON.
find_package(Qt6 REQUIRED COMPONENTS Widgets Gui)

add_library(corvanta_chart_qt STATIC
  ${CMAKE_CURRENT_LIST_DIR}/chartpaint.cpp
  ${CMAKE_CURRENT_LIST_DIR}/chartshow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mirtgrid.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pictures/shape_pictures.cpp
)
set_target_properties(corvanta_chart_qt PROPERTIES AUTOMOC ON)
target_link_libraries(corvanta_chart_qt PUBLIC corvanta_core Qt6::Widgets Qt6::Gui)

# The picture generator. The build runs it headless to write one bitmap per shape
# and display mode beside the programs, where the grid looks for them.
add_executable(make_pictures ${CMAKE_CURRENT_LIST_DIR}/pictures/make_pictures.cpp)
target_link_libraries(make_pictures PRIVATE corvanta_chart_qt)

set(CORVANTA_PICTURES_STAMP ${CMAKE_BINARY_DIR}/bin/photo1/.generated)
add_custom_command(
  OUTPUT ${CORVANTA_PICTURES_STAMP}
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen $<TARGET_FILE:make_pictures> ${CMAKE_BINARY_DIR}/bin
  COMMAND ${CMAKE_COMMAND} -E touch ${CORVANTA_PICTURES_STAMP}
  DEPENDS make_pictures
  COMMENT "Drawing the flowchart shape pictures"
  VERBATIM)
add_custom_target(corvanta_pictures ALL DEPENDS ${CORVANTA_PICTURES_STAMP})

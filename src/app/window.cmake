# The main window and the program. Included from CMakeLists.txt of this folder.
add_library(corvanta_window_qt STATIC
  aboutbox.cpp
  dialogs.cpp
  files.cpp
  mainform.cpp
  mainform_actions.cpp
  mainform_commands.cpp
  mainform_files.cpp
  mainform_idle.cpp
  mainform_menus.cpp
  settings.cpp
  sidepanel.cpp
  toolicons.cpp
  mirtcombobox.cpp
  finddialog.cpp
  pagesetup.cpp
  printpreview.cpp
  mainform_search.cpp
  mainform_print.cpp
  visioform.cpp
  mainform_visio.cpp
)
set_target_properties(corvanta_window_qt PROPERTIES AUTOMOC ON)
target_link_libraries(corvanta_window_qt PUBLIC corvanta_app_qt)

add_executable(corvanta main.cpp)
target_link_libraries(corvanta PRIVATE corvanta_window_qt)
# The grid paints from the shape pictures beside the program.
add_dependencies(corvanta corvanta_pictures)

// The pictures of the tool bar buttons and of the program, drawn in code so
// they look the same on every desktop, whatever icon theme it has.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <string_view>

namespace corvanta::app {

// The tool bar picture of a command; a null icon for commands without one.
QIcon command_icon(std::string_view action);

// The program's emblem: a small flowchart beside lines of code.
QPixmap program_emblem(int size);

} // namespace corvanta::app

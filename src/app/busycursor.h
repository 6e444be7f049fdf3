// The hourglass cursor for as long as a piece of work runs, however it ends.
#pragma once

#include <QCursor>
#include <QGuiApplication>

namespace corvanta::app {

class BusyCursor {
  public:
    BusyCursor() { QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

} // namespace corvanta::app

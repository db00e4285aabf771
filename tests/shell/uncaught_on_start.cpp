// Linked into a test build of the program alone: a click on the start box
// throws a C++ exception that nothing catches, from inside the main window's
// procedure, so that a test can watch the whole program meet one. The
// shipped aobing.exe has no such path.
#include <stdexcept>

#include "app/mainwindow.h"

namespace {
void ThrowOnStart(Control control) {
    if (control == 启动1) throw std::runtime_error("uncaught");
}

const bool Armed = (SetControlEventObserver(ThrowOnStart), true);
}  // namespace

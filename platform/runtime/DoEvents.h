// "Let pending events run": long operations call DoEvents between steps so that the window stays
// responsive. A replaceable hook: the desktop programs install their event loop's processing
// (Qt's processEvents); without one (libraries, tests, tools) it does nothing.
#pragma once

#include <functional>

namespace vb {

using DoEventsHandler = std::function<void()>;

// Runs the installed handler once.
void DoEvents();

// Installs a handler and returns the previous one; an empty handler restores the default (nothing).
DoEventsHandler SetDoEventsHandler(DoEventsHandler handler);

}  // namespace vb

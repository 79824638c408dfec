/*
 * Keeps the one handler in a function-local static, built on first use, so other static
 * initialisers may already install or run it.
 */
#include "DoEvents.h"

#include <utility>

namespace vb {

namespace {

DoEventsHandler& Handler() {
    static DoEventsHandler handler;
    return handler;
}

}  // namespace

void DoEvents() {
    if (const DoEventsHandler& handler = Handler()) handler();
}

DoEventsHandler SetDoEventsHandler(DoEventsHandler handler) {
    DoEventsHandler previous = std::move(Handler());
    Handler() = std::move(handler);
    return previous;
}

}  // namespace vb

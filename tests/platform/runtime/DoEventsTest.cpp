// The DoEvents hook: nothing by default, the installed handler once per call, restorable.
#include <gtest/gtest.h>

#include "platform/runtime/DoEvents.h"

TEST(DoEvents, DefaultDoesNothingAndHandlerIsReplaceable) {
    vb::DoEvents();  // no handler: nothing happens
    int calls = 0;
    vb::DoEventsHandler previous = vb::SetDoEventsHandler([&calls] { ++calls; });
    EXPECT_FALSE(previous);
    vb::DoEvents();
    vb::DoEvents();
    EXPECT_EQ(calls, 2);
    vb::DoEventsHandler mine = vb::SetDoEventsHandler(previous);
    EXPECT_TRUE(mine);
    vb::DoEvents();
    EXPECT_EQ(calls, 2);
}

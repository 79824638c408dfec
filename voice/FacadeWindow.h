// The calling window as the facade's analyses, transformations and voice imitation see it (the
// `Frm` they take): the bar it names "FillBarPicH1", which they drive through Value, and the
// application's mouse pointer, which they turn to the hourglass while they work. The editor's
// window can be one; tools and tests pass a PlainFacadeWindow.
#pragma once

#include "platform/runtime/ProgressBar.h"

class FacadeWindow {
public:
    virtual ~FacadeWindow() = default;
    virtual vb::ProgressBar& FillBarPicH1() = 0;
    // The application's mouse pointer: 0 the default, 11 the hourglass.
    virtual int MousePointer() const = 0;
    virtual void MousePointer(int pointer) = 0;
};

// A window that only keeps its bar's numbers and the pointer it was given.
class PlainFacadeWindow final : public FacadeWindow {
public:
    vb::ProgressBar& FillBarPicH1() override { return bar_; }
    int MousePointer() const override { return pointer_; }
    void MousePointer(int pointer) override { pointer_ = pointer; }

private:
    vb::SilentProgressBar bar_;
    int pointer_ = 0;
};

// The wait cursor and mouse capture a long run holds: the user sees that the
// program is busy, and clicks meanwhile go to the running window.
#pragma once

#include "platform/windows.h"

class LongRunCursor {
public:
    explicit LongRunCursor(WindowHandle window) : previous_(SetCursorShape(CursorShape::kWait)) {
        CaptureMouse(window);
    }
    ~LongRunCursor() { Finish(); }
    LongRunCursor(const LongRunCursor&) = delete;
    LongRunCursor& operator=(const LongRunCursor&) = delete;

    // Gives the cursor and the mouse back; before a run's closing message.
    void Finish() {
        if (finished_) return;
        finished_ = true;
        ReleaseMouseCapture();
        SetCursorShape(previous_);
    }

private:
    CursorShape previous_;
    bool finished_ = false;
};

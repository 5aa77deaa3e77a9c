// The records of the open collection in catalogue-number order, as printing
// and the export go through them, counted against the collection's record
// count: an output that did not reach every record is never taken for a
// complete one.
#pragma once

#include "platform/types.h"

class RecordWalk {
public:
    // Reads the record count; false, with the engine's error shown to
    // `owner`, when it cannot be read.
    bool Start(WindowHandle owner);
    // Steps to the next record and loads it into the current entry.  False at the
    // end, and at a record that cannot be read, whose engine error is shown
    // to `owner`: the walk stops there.
    bool Next(WindowHandle owner);
    // Every record the collection holds was read.
    bool Complete() const { return read_ >= held_; }
    long Read() const { return read_; }
    long Held() const { return held_; }

private:
    long read_ = 0;
    long held_ = 0;
};

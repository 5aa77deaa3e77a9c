// What the backends' loops do with a noted request to end the program
// (platform/end_requests.h).
#pragma once

namespace platform {

// Readable once a request to end was noted; -1 while none is watched.
int EndRequestDescriptor();
// When a request to end was noted: runs the program's handler, then ends
// the process as the signal would have. Returns at once when none was.
void ActOnEndRequest();
// Waits up to `milliseconds` for a request to end; true when one came.
bool WaitForEndRequest(int milliseconds);
// Gives the signals their former handling back (a scripted session ends).
void StopWatchingEndRequests();

}  // namespace platform

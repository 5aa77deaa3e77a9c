// Requests from the system to end the program: a logout (SIGTERM, SIGHUP)
// or Ctrl+C (SIGINT). Once they are watched, such a signal no longer ends
// the program on the spot: it is only noted, and the message loop of the
// backend in use, at its next turn, calls the program's handler and then
// ends the process as the signal would have.
#pragma once

// Runs outside any signal handler, where the program may close its files.
using EndRequestHandler = void (*)();

// Starts watching; false when the signals cannot be watched (they then end
// the program as before).
bool WatchEndRequests(EndRequestHandler handler);

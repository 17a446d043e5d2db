#pragma once

namespace charvo::window {

// Keeps Xlib's default error handler, which ends the program with exit 1,
// from firing on SDL's wake-up events that arrive after their window is
// gone: SDL wakes its own event wait by sending an event to the window over
// a second X connection, and the server may take that request only after
// the first connection has destroyed the window at Quit. The event had no
// one left to reach, so that error is dropped; every other error goes on to
// the handler that was there before. Call before SDL opens its displays.
void IgnoreWakeUpsToDestroyedWindows();

}  // namespace charvo::window

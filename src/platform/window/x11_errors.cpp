#include "platform/window/x11_errors.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>

namespace charvo::window {

namespace {

// Xlib's handlers take no context of ours, so the one before ours lives here.
XErrorHandler previousHandler = nullptr;

int HandleError(Display* display, XErrorEvent* error) {
    if (error->error_code == BadWindow && error->request_code == X_SendEvent) return 0;
    return previousHandler != nullptr ? previousHandler(display, error) : 0;
}

}  // namespace

void IgnoreWakeUpsToDestroyedWindows() {
    const XErrorHandler before = XSetErrorHandler(HandleError);
    // A second call finds our own handler there and keeps the first one's.
    if (before != HandleError) previousHandler = before;
}

}  // namespace charvo::window

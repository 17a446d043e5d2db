// The window backend: the whole program in a desktop window through SDL2.
// Text screens are drawn with the PC's 8x14 font into a 640x350 picture,
// charts are the graphics frame itself; the picture is scaled by a whole
// factor into the window (window_picture.h), keys are the PC's keys
// (window_keys.h), tones are square waves (tone_synth.h). Only the files of
// this folder include SDL.
#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/graphics_frame.h"
#include "platform/window/window_picture.h"

namespace charvo {

struct WindowOptions {
    int scale = 0;  // the start size as a factor of the picture; 0: 2 where it fits
    window::Aspect aspect = window::Aspect::Native;
    // The current document's name (code page 437) for the window title,
    // asked for whenever the program presents.
    std::function<std::string()> documentName;
    // SDL drivers to use instead of the desktop's, for tests and benchmarks
    // ("offscreen", "dummy"). Empty: X11 or Wayland, and whatever sound the
    // machine has.
    std::string videoDriver;
    std::string audioDriver;
    // Off: nothing blinks by itself; a test steps the blink with BlinkStep.
    bool blinkClock = true;
};

// No window could be opened; what() is one line that names the cause.
struct WindowUnavailable : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The window's pixels as they are now, row-major.
struct WindowSnapshot {
    int width = 0;
    int height = 0;
    std::vector<RgbColour> pixels;
    RgbColour At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

class WindowDisplay : public Display {
  public:
    // What the blink clock does every 125 ms: the cursor changes phase at
    // each step, blinking characters at every second (about 2 Hz).
    virtual void BlinkStep() = 0;
    virtual WindowSnapshot Snapshot() = 0;
    virtual std::string Title() const = 0;
    virtual window::Layout CurrentLayout() = 0;
    // Asks for a new window size, as a user's resize would.
    virtual void ResizeWindow(int width, int height) = 0;
};

// Opens the window. Throws WindowUnavailable when there is no display to
// open it on. Sound that cannot start leaves the program silent.
std::unique_ptr<WindowDisplay> OpenWindowDisplay(const WindowOptions& options);

// The one-line reason, from the display variables as found and SDL's error.
std::string NoWindowReason(const std::string& x11Display, const std::string& waylandDisplay,
                           const std::string& sdlError);

}  // namespace charvo

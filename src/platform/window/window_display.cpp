#include "platform/window/window_display.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <thread>

#include "platform/cp437.h"
#include "platform/window/tone_synth.h"
#include "platform/window/window_keys.h"
#include "platform/window/x11_errors.h"

namespace charvo {

namespace sc = window::sdl_scancode;
namespace md = window::sdl_mod;
static_assert(sc::kA == SDL_SCANCODE_A && sc::kZ == SDL_SCANCODE_Z && sc::k1 == SDL_SCANCODE_1 &&
              sc::k0 == SDL_SCANCODE_0 && sc::kReturn == SDL_SCANCODE_RETURN &&
              sc::kEscape == SDL_SCANCODE_ESCAPE && sc::kBackspace == SDL_SCANCODE_BACKSPACE &&
              sc::kTab == SDL_SCANCODE_TAB && sc::kSpace == SDL_SCANCODE_SPACE &&
              sc::kMinus == SDL_SCANCODE_MINUS && sc::kEquals == SDL_SCANCODE_EQUALS &&
              sc::kF1 == SDL_SCANCODE_F1 && sc::kF10 == SDL_SCANCODE_F10 &&
              sc::kF11 == SDL_SCANCODE_F11 && sc::kF12 == SDL_SCANCODE_F12 &&
              sc::kInsert == SDL_SCANCODE_INSERT && sc::kHome == SDL_SCANCODE_HOME &&
              sc::kPageUp == SDL_SCANCODE_PAGEUP && sc::kDelete == SDL_SCANCODE_DELETE &&
              sc::kEnd == SDL_SCANCODE_END && sc::kPageDown == SDL_SCANCODE_PAGEDOWN &&
              sc::kRight == SDL_SCANCODE_RIGHT && sc::kLeft == SDL_SCANCODE_LEFT &&
              sc::kDown == SDL_SCANCODE_DOWN && sc::kUp == SDL_SCANCODE_UP &&
              sc::kKpDivide == SDL_SCANCODE_KP_DIVIDE &&
              sc::kKpMultiply == SDL_SCANCODE_KP_MULTIPLY &&
              sc::kKpMinus == SDL_SCANCODE_KP_MINUS && sc::kKpPlus == SDL_SCANCODE_KP_PLUS &&
              sc::kKpEnter == SDL_SCANCODE_KP_ENTER && sc::kKp1 == SDL_SCANCODE_KP_1 &&
              sc::kKp2 == SDL_SCANCODE_KP_2 && sc::kKp3 == SDL_SCANCODE_KP_3 &&
              sc::kKp4 == SDL_SCANCODE_KP_4 && sc::kKp5 == SDL_SCANCODE_KP_5 &&
              sc::kKp6 == SDL_SCANCODE_KP_6 && sc::kKp7 == SDL_SCANCODE_KP_7 &&
              sc::kKp8 == SDL_SCANCODE_KP_8 && sc::kKp9 == SDL_SCANCODE_KP_9 &&
              sc::kKp0 == SDL_SCANCODE_KP_0 && sc::kKpPeriod == SDL_SCANCODE_KP_PERIOD);
static_assert(md::kLeftShift == KMOD_LSHIFT && md::kRightShift == KMOD_RSHIFT &&
              md::kLeftCtrl == KMOD_LCTRL && md::kRightCtrl == KMOD_RCTRL &&
              md::kLeftAlt == KMOD_LALT && md::kRightAlt == KMOD_RALT && md::kNumLock == KMOD_NUM &&
              md::kMode == KMOD_MODE);

std::string NoWindowReason(const std::string& x11Display, const std::string& waylandDisplay,
                           const std::string& sdlError) {
    if (x11Display.empty() && waylandDisplay.empty()) {
        return "cannot open a window: no X11 or Wayland display "
               "(DISPLAY and WAYLAND_DISPLAY are not set)";
    }
    std::string where;
    if (!x11Display.empty()) where = "the X display " + EscapeForMessage(x11Display);
    if (!x11Display.empty() && !waylandDisplay.empty()) where += " and ";
    if (!waylandDisplay.empty()) where += "the Wayland display " + EscapeForMessage(waylandDisplay);
    std::string reason = "cannot open a window: " + where + " cannot be opened";
    if (!sdlError.empty()) reason += " (" + EscapeForMessage(sdlError) + ")";
    return reason;
}

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kBlinkStep = std::chrono::milliseconds(125);
constexpr auto kSoundIdleClose = std::chrono::milliseconds(2000);
constexpr int kSampleRate = 48000;
constexpr Uint16 kSoundBlock = 512;

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

void RenderSound(void* synth, Uint8* stream, int length) {
    static_cast<window::ToneSynth*>(synth)->Render(reinterpret_cast<std::int16_t*>(stream),
                                                   length / 2);
}

// The PC speaker behind SDL audio. The device opens at the first tone and
// closes again after a while of silence, so an idle program has no sound
// thread running. Tones are placed on the device's sample clock at the
// moment they were asked for, two of the device's blocks ahead.
class Speaker {
  public:
    explicit Speaker(std::string driver) : driver_(std::move(driver)) {}
    ~Speaker() { Close(); }
    Speaker(const Speaker&) = delete;
    Speaker& operator=(const Speaker&) = delete;

    // Each change `offsetMs` after now; in time order.
    struct Change {
        int offsetMs;
        int hertz;
    };
    void Play(std::initializer_list<Change> changes);
    bool Open() const { return device_ != 0; }
    // Closes the device when nothing sounds or is to come.
    void CloseIfIdle();
    void Close();

  private:
    bool EnsureOpen();

    std::string driver_;
    bool failed_ = false;
    bool subsystemStarted_ = false;
    SDL_AudioDeviceID device_ = 0;
    std::unique_ptr<window::ToneSynth> synth_;
    std::int64_t lead_ = 0;
    std::int64_t anchorSample_ = 0;
    Clock::time_point anchorTime_{};
};

// The sound libraries SDL tries in turn write their complaints about a
// missing sound card to standard error, the user's terminal, in many lines
// that say nothing a user of a silent program needs. They are sent to
// /dev/null while the device is looked for.
class QuietStandardError {
  public:
    QuietStandardError() {
        std::fflush(stderr);
        saved_ = ::dup(STDERR_FILENO);
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
        if (null >= 0) ::close(null);
    }
    ~QuietStandardError() {
        std::fflush(stderr);
        if (saved_ < 0) return;
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

  private:
    int saved_ = -1;
};

bool Speaker::EnsureOpen() {
    if (device_ != 0) return true;
    if (failed_) return false;
    const QuietStandardError quiet;
    if (!subsystemStarted_) {
        const char* driver = driver_.empty() ? nullptr : driver_.c_str();
        if (SDL_AudioInit(driver) != 0) {
            failed_ = true;  // no sound on this machine: the program runs silent
            return false;
        }
        subsystemStarted_ = true;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = kSampleRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 1;
    wanted.samples = kSoundBlock;
    wanted.callback = RenderSound;
    SDL_AudioSpec got{};
    auto synth = std::make_unique<window::ToneSynth>(kSampleRate);
    wanted.userdata = synth.get();
    // A different rate is taken as it comes; format and channels are SDL's to convert.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device_ == 0) {
        // Silent from now on, and without the driver's threads.
        failed_ = true;
        SDL_AudioQuit();
        subsystemStarted_ = false;
        return false;
    }
    if (got.freq != kSampleRate) {
        SDL_LockAudioDevice(device_);
        *synth = window::ToneSynth(got.freq);
        SDL_UnlockAudioDevice(device_);
    }
    synth_ = std::move(synth);
    lead_ = 2 * static_cast<std::int64_t>(got.samples);
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void Speaker::Play(std::initializer_list<Change> changes) {
    if (!EnsureOpen()) return;
    SDL_LockAudioDevice(device_);
    const Clock::time_point now = Clock::now();
    // While nothing sounds the clocks are tied anew, so tones never queue up
    // behind a silence that has long passed.
    if (synth_->Idle()) {
        anchorSample_ = synth_->Position() + lead_;
        anchorTime_ = now;
    }
    const std::int64_t rate = synth_->SampleRate();
    const std::int64_t sinceAnchor =
        std::chrono::duration_cast<std::chrono::microseconds>(now - anchorTime_).count();
    for (const Change& change : changes) {
        const std::int64_t us = sinceAnchor + std::int64_t{change.offsetMs} * 1000;
        synth_->Schedule(anchorSample_ + us * rate / 1000000, change.hertz);
    }
    SDL_UnlockAudioDevice(device_);
}

void Speaker::CloseIfIdle() {
    if (device_ == 0) return;
    SDL_LockAudioDevice(device_);
    const bool idle = synth_->Idle();
    SDL_UnlockAudioDevice(device_);
    if (idle) Close();
}

void Speaker::Close() {
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    device_ = 0;
    synth_.reset();
    if (subsystemStarted_) SDL_AudioQuit();
    subsystemStarted_ = false;
}

class SdlWindowDisplay : public WindowDisplay {
  public:
    explicit SdlWindowDisplay(const WindowOptions& options);
    ~SdlWindowDisplay() override;
    SdlWindowDisplay(const SdlWindowDisplay&) = delete;
    SdlWindowDisplay& operator=(const SdlWindowDisplay&) = delete;

    void Present(const TextScreen& screen, const CursorState& cursor) override;
    void PresentGraphics(const GraphicsFrame& frame) override;
    InputEvent ReadInput() override;
    bool InputWaiting() override;
    void Tone(int hertz) override;
    void Silence() override;
    void Delay(int milliseconds) override;

    void BlinkStep() override;
    WindowSnapshot Snapshot() override;
    std::string Title() const override { return title_; }
    window::Layout CurrentLayout() override;
    void ResizeWindow(int width, int height) override;

  private:
    void Handle(const SDL_Event& event);
    void HandleKey(const SDL_KeyboardEvent& key);
    void HandleText(const char* text);
    void HandleMouse(MouseAction action, int button, int x, int y, int clicks);
    void Paste();
    void HandleWindowEvent(const SDL_WindowEvent& event);
    void DrainEvents();
    void Closed();
    void RefuseKey();
    void UpdateTitle();
    void UpdateBlinkClock();
    void SoundStopped();
    // The clocks of the blink and of the idle sound device are deadlines of
    // the main loop's own waits: no thread of SDL's has to wake it, and none
    // can post to a window that is going away.
    void RunClocks();
    // Waits for one event and handles it, at most until the next clock is
    // due or `limit` has passed; true when an event came.
    bool WaitForEvent(std::optional<Clock::duration> limit);

    // Painting: the canvas is the window surface where it has 32-bit pixels,
    // else a surface of ours blitted onto it.
    bool PrepareCanvas(window::Canvas& canvas);
    void Show(const window::Picture& picture);
    void ShowText();

    WindowOptions options_;
    SDL_Window* window_ = nullptr;
    std::optional<Clock::time_point> nextBlink_;
    std::optional<Clock::time_point> soundIdleAt_;
    Speaker speaker_;

    std::deque<InputEvent> keys_;
    int mouseX_ = 0;  // where the pointer was last seen, for wheel turns
    int mouseY_ = 0;
    bool dropText_ = false;
    bool closeArmed_ = false;  // closed once, no key typed since
    bool ending_ = false;
    bool fullscreen_ = false;

    TextScreen screen_{};
    CursorState cursor_{};
    bool graphics_ = false;
    window::BlinkPhase phase_{};
    int blinkSteps_ = 0;
    std::unique_ptr<window::Picture> next_ = std::make_unique<window::Picture>();
    std::unique_ptr<window::Picture> shown_ = std::make_unique<window::Picture>();
    bool repaintAll_ = true;

    SDL_Surface* surface_ = nullptr;  // the window's, as last seen
    int surfaceWidth_ = 0;
    int surfaceHeight_ = 0;
    SDL_Surface* staging_ = nullptr;  // ours, when the window's is not 32-bit
    window::Layout layout_{};
    window::CanvasColours colours_{};
    std::uint32_t black_ = 0;
    std::string title_;
};

SdlWindowDisplay::SdlWindowDisplay(const WindowOptions& options)
    : options_(options), speaker_(options.audioDriver) {
    const std::string x11 = Environment("DISPLAY");
    const std::string wayland = Environment("WAYLAND_DISPLAY");
    if (!options_.videoDriver.empty()) {
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, options_.videoDriver.c_str(),
                                SDL_HINT_OVERRIDE);
    } else if (Environment("SDL_VIDEODRIVER").empty()) {
        // Only the desktops named in the environment: never a console's frame
        // buffer taken over, nor a library's complaint about one not there.
        std::string drivers;
        if (!x11.empty()) drivers = "x11";
        if (!wayland.empty()) drivers += drivers.empty() ? "wayland" : ",wayland";
        if (drivers.empty()) throw WindowUnavailable(NoWindowReason("", "", ""));
        SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    }
    // Ctrl+C and kill end the program as they always do; the screensaver
    // stays free to start.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // The surface goes to the window as it is (shared memory on X11). Else
    // SDL would load OpenGL to find out whether to draw it as a texture, and
    // a software OpenGL keeps a dozen threads busy for every blink.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (!x11.empty()) window::IgnoreWakeUpsToDestroyedWindows();
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        const std::string error = SDL_GetError();
        SDL_Quit();
        throw WindowUnavailable(NoWindowReason(x11, wayland, error));
    }
    const int shownHeight = window::ShownHeight(options_.aspect);
    // The screen the window opens on: an asked-for scale that would not
    // fit it is made smaller, with a word, rather than opening off screen
    // (an offscreen display has no screen to fit).
    SDL_Rect room{0, 0, 0, 0};
    if (SDL_GetDisplayUsableBounds(0, &room) != 0) room = {0, 0, 1280, 800};
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool offscreen = driver != nullptr && std::string_view(driver) == "offscreen";
    int scale = options_.scale;
    if (scale <= 0) {
        scale = window::AutomaticScale(room.w, room.h, options_.aspect);
    } else if (const int fitting = window::FittingScale(scale, room.w, room.h, options_.aspect);
               fitting < scale && !offscreen) {
        std::fprintf(stderr, "charvo: --scale=%d does not fit the screen (%dx%d free); using %d\n",
                     scale, room.w, room.h, fitting);
        scale = fitting;
    }
    window_ =
        SDL_CreateWindow("Charvo", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         window::kPictureWidth * scale, shownHeight * scale, SDL_WINDOW_RESIZABLE);
    if (window_ == nullptr) {
        const std::string error = SDL_GetError();
        SDL_Quit();
        throw WindowUnavailable(NoWindowReason(x11, wayland, error));
    }
    title_ = "Charvo";
    SDL_SetWindowMinimumSize(window_, window::kPictureWidth, shownHeight);
    SDL_StartTextInput();
}

SdlWindowDisplay::~SdlWindowDisplay() {
    speaker_.Close();
    SDL_StopTextInput();
    if (staging_ != nullptr) SDL_FreeSurface(staging_);
    SDL_DestroyWindow(window_);
    SDL_Quit();
}

// --- Pictures ----------------------------------------------------------------

bool SdlWindowDisplay::PrepareCanvas(window::Canvas& canvas) {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (surface == nullptr) return false;
    // A resize makes a new surface, which may come back at the old address.
    if (surface != surface_ || surface->w != surfaceWidth_ || surface->h != surfaceHeight_) {
        surface_ = surface;
        surfaceWidth_ = surface->w;
        surfaceHeight_ = surface->h;
        repaintAll_ = true;
        if (staging_ != nullptr) SDL_FreeSurface(staging_);
        staging_ = nullptr;
        if (surface->format->BytesPerPixel != 4) {
            staging_ = SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32,
                                                      SDL_PIXELFORMAT_XRGB8888);
            if (staging_ == nullptr) return false;
        }
        const SDL_PixelFormat* format = (staging_ != nullptr ? staging_ : surface)->format;
        for (int i = 0; i < 16; ++i)
            colours_[i] = SDL_MapRGB(format, kPcColours[i].r, kPcColours[i].g, kPcColours[i].b);
        black_ = SDL_MapRGB(format, 0, 0, 0);
        layout_ = window::LayoutFor(surface->w, surface->h, options_.aspect);
    }
    SDL_Surface* target = staging_ != nullptr ? staging_ : surface;
    canvas.pixels = static_cast<std::uint32_t*>(target->pixels);
    canvas.pitch = target->pitch / 4;
    canvas.width = target->w;
    canvas.height = target->h;
    return canvas.pixels != nullptr;
}

// Only the rows that differ from what the window shows are painted and sent.
void SdlWindowDisplay::Show(const window::Picture& picture) {
    window::Canvas canvas;
    if (!PrepareCanvas(canvas)) return;
    std::vector<bool> changed(window::kPictureHeight, repaintAll_);
    if (!repaintAll_) {
        bool any = false;
        for (int row = 0; row < window::kPictureHeight; ++row) {
            const std::size_t at = static_cast<std::size_t>(row) * window::kPictureWidth;
            changed[row] =
                std::memcmp(picture.data() + at, shown_->data() + at, window::kPictureWidth) != 0;
            any = any || changed[row];
        }
        if (!any) return;
    }
    SDL_Surface* target = staging_ != nullptr ? staging_ : surface_;
    if (SDL_MUSTLOCK(target)) SDL_LockSurface(target);
    if (repaintAll_) window::PaintBorders(layout_, black_, canvas);
    const std::vector<window::Rect> bands =
        window::PaintRows(picture, changed, layout_, colours_, canvas);
    if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
    if (&picture != shown_.get()) *shown_ = picture;

    std::vector<SDL_Rect> rects;
    if (repaintAll_) {
        rects.push_back(SDL_Rect{0, 0, surface_->w, surface_->h});
    } else {
        for (const window::Rect& band : bands)
            rects.push_back(SDL_Rect{band.x, band.y, band.width, band.height});
    }
    repaintAll_ = false;
    if (staging_ != nullptr) {
        for (SDL_Rect& rect : rects) {
            SDL_Rect to = rect;
            SDL_BlitSurface(staging_, &rect, surface_, &to);
        }
    }
    SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size()));
}

void SdlWindowDisplay::ShowText() {
    window::DrawTextPicture(screen_, cursor_, phase_, *next_);
    Show(*next_);
}

void SdlWindowDisplay::Present(const TextScreen& screen, const CursorState& cursor) {
    screen_ = screen;
    cursor_ = cursor;
    graphics_ = false;
    DrainEvents();
    ShowText();
    UpdateBlinkClock();
    UpdateTitle();
}

void SdlWindowDisplay::PresentGraphics(const GraphicsFrame& frame) {
    graphics_ = true;
    DrainEvents();
    window::DrawFramePicture(frame, *next_);
    Show(*next_);
    UpdateBlinkClock();
    UpdateTitle();
}

void SdlWindowDisplay::BlinkStep() {
    ++blinkSteps_;
    phase_.cursorShown = !phase_.cursorShown;
    if (blinkSteps_ % 2 == 0) phase_.textShown = !phase_.textShown;
    if (!graphics_) ShowText();
}

// The clock runs only while something on the screen blinks.
void SdlWindowDisplay::UpdateBlinkClock() {
    const bool needed =
        options_.blinkClock && !graphics_ &&
        (window::CursorLinesInCell(cursor_).has_value() || window::HasBlinkingCells(screen_));
    if (needed && !nextBlink_) {
        nextBlink_ = Clock::now() + kBlinkStep;
    } else if (!needed) {
        nextBlink_.reset();
    }
}

void SdlWindowDisplay::UpdateTitle() {
    const std::string name = options_.documentName ? options_.documentName() : std::string();
    const std::string title = name.empty() ? "Charvo" : "Charvo - " + Cp437ToUtf8(name);
    if (title == title_) return;
    title_ = title;
    SDL_SetWindowTitle(window_, title_.c_str());
}

WindowSnapshot SdlWindowDisplay::Snapshot() {
    DrainEvents();
    WindowSnapshot shot;
    window::Canvas canvas;
    if (!PrepareCanvas(canvas)) return shot;
    SDL_Surface* target = staging_ != nullptr ? staging_ : surface_;
    shot.width = canvas.width;
    shot.height = canvas.height;
    shot.pixels.reserve(static_cast<std::size_t>(canvas.width) * canvas.height);
    for (int y = 0; y < canvas.height; ++y) {
        for (int x = 0; x < canvas.width; ++x) {
            RgbColour c;
            SDL_GetRGB(canvas.pixels[static_cast<std::ptrdiff_t>(y) * canvas.pitch + x],
                       target->format, &c.r, &c.g, &c.b);
            shot.pixels.push_back(c);
        }
    }
    return shot;
}

window::Layout SdlWindowDisplay::CurrentLayout() {
    DrainEvents();
    window::Canvas canvas;
    PrepareCanvas(canvas);
    return layout_;
}

void SdlWindowDisplay::ResizeWindow(int width, int height) {
    SDL_SetWindowSize(window_, width, height);
    DrainEvents();
    repaintAll_ = true;
    Show(*shown_);
}

// --- Events ------------------------------------------------------------------

void SdlWindowDisplay::DrainEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event) == 1)
        Handle(event);
}

void SdlWindowDisplay::Handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
            HandleKey(event.key);
            break;
        case SDL_TEXTINPUT:
            HandleText(event.text.text);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            HandleMouse(
                event.type == SDL_MOUSEBUTTONDOWN ? MouseAction::Press : MouseAction::Release,
                event.button.button, event.button.x, event.button.y, event.button.clicks);
            break;
        case SDL_MOUSEMOTION:
            mouseX_ = event.motion.x;
            mouseY_ = event.motion.y;
            // Only a drag means anything; bare motion would flood the queue.
            if ((event.motion.state & SDL_BUTTON_LMASK) != 0)
                HandleMouse(MouseAction::Drag, 1, event.motion.x, event.motion.y, 1);
            break;
        case SDL_MOUSEWHEEL:
            if (event.wheel.y != 0)
                HandleMouse(event.wheel.y > 0 ? MouseAction::WheelUp : MouseAction::WheelDown, 0,
                            mouseX_, mouseY_, 1);
            break;
        case SDL_WINDOWEVENT:
            HandleWindowEvent(event.window);
            break;
        default:
            break;
    }
}

void SdlWindowDisplay::HandleKey(const SDL_KeyboardEvent& key) {
    const window::WindowKey mapped =
        window::MapWindowKey(key.keysym.scancode, key.keysym.sym, key.keysym.mod);
    dropText_ = mapped.dropText;
    switch (mapped.action) {
        case window::KeyAction::Key:
            keys_.push_back(InputEvent::Of(mapped.event));
            closeArmed_ = false;
            break;
        case window::KeyAction::Fullscreen:
            if (key.repeat != 0) break;
            fullscreen_ = !fullscreen_;
            SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
            repaintAll_ = true;
            break;
        case window::KeyAction::Paste:
            Paste();
            break;
        case window::KeyAction::Text:
        case window::KeyAction::Ignored:
            break;
    }
}

void SdlWindowDisplay::Paste() {
    if (SDL_HasClipboardText() != SDL_TRUE) return;
    char* text = SDL_GetClipboardText();
    if (text == nullptr) return;
    if (*text != '\0') keys_.push_back(InputEvent::Pasted(text));
    SDL_free(text);
    closeArmed_ = false;
}

void SdlWindowDisplay::HandleText(const char* text) {
    if (dropText_) {
        dropText_ = false;
        return;
    }
    for (const window::TypedCharacter& typed : window::CharactersOfText(text)) {
        if (typed.refused) {
            RefuseKey();
        } else {
            keys_.push_back(InputEvent::Of(typed.event));
            closeArmed_ = false;
        }
    }
}

void SdlWindowDisplay::HandleWindowEvent(const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_CLOSE:
            Closed();
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            repaintAll_ = true;
            Show(*shown_);
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            // The surface still holds the picture; it only has to be sent again.
            if (surface_ != nullptr && !repaintAll_) {
                SDL_UpdateWindowSurface(window_);
            } else {
                Show(*shown_);
            }
            break;
        default:
            break;
    }
}

// The first close brings up the Quit menu, where a stray click costs nothing;
// closing again before typing anything ends the run, as a terminal that goes
// away does.
void SdlWindowDisplay::Closed() {
    if (closeArmed_) {
        ending_ = true;
        return;
    }
    closeArmed_ = true;
    for (const KeyEvent& key : window::QuitMenuKeys())
        keys_.push_back(InputEvent::Of(key));
}

// A mouse event at the text cell under the pointer; the black around the
// picture is no cell, and SDL's own button numbers (1 left, 2 middle, 3
// right) are the ones the program counts.
void SdlWindowDisplay::HandleMouse(MouseAction action, int button, int x, int y, int clicks) {
    mouseX_ = x;
    mouseY_ = y;
    window::PicturePoint point;
    if (!window::PictureAt(layout_, x, y, point)) return;
    MouseEvent mouse;
    mouse.action = action;
    mouse.button = button;
    mouse.pixelX = point.x;
    mouse.pixelY = point.y;
    mouse.column = point.x / window::kCellWidth + 1;
    mouse.row = point.y / window::kCellHeight + 1;
    mouse.clicks = clicks >= 2 ? 2 : 1;
    mouse.shift = (SDL_GetModState() & KMOD_SHIFT) != 0;
    keys_.push_back(InputEvent::Of(mouse));
}

// A character the PC cannot type: the program's own refusal, Beep's two tones.
void SdlWindowDisplay::RefuseKey() {
    speaker_.Play({{0, 2000}, {25, 1000}, {50, 0}});
    SoundStopped();
}

InputEvent SdlWindowDisplay::ReadInput() {
    UpdateTitle();
    for (;;) {
        DrainEvents();
        RunClocks();
        if (ending_) throw NoMoreKeys("the window was closed");
        if (!keys_.empty()) {
            InputEvent key = std::move(keys_.front());
            keys_.pop_front();
            return key;
        }
        WaitForEvent(std::nullopt);
    }
}

bool SdlWindowDisplay::InputWaiting() {
    DrainEvents();
    RunClocks();
    return ending_ || !keys_.empty();
}

// --- Sound and time ------------------------------------------------------------

void SdlWindowDisplay::Tone(int hertz) {
    speaker_.Play({{0, hertz}});
}

void SdlWindowDisplay::Silence() {
    if (!speaker_.Open()) return;
    speaker_.Play({{0, 0}});
    SoundStopped();
}

void SdlWindowDisplay::SoundStopped() {
    if (!speaker_.Open()) return;
    soundIdleAt_ = Clock::now() + kSoundIdleClose;
}

// The window keeps answering (redraws, keys typed ahead) while it waits.
void SdlWindowDisplay::Delay(int milliseconds) {
    if (milliseconds <= 0) return;
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;) {
        DrainEvents();
        RunClocks();
        const Clock::duration left = end - Clock::now();
        if (left <= Clock::duration::zero()) return;
        // The last stretch is slept: event waits count whole milliseconds.
        if (left < std::chrono::milliseconds(2)) {
            std::this_thread::sleep_for(left);
            return;
        }
        WaitForEvent(left - std::chrono::milliseconds(1));
    }
}

void SdlWindowDisplay::RunClocks() {
    const Clock::time_point now = Clock::now();
    if (nextBlink_ && now >= *nextBlink_) {
        // One step however late: a blink is never made up for.
        nextBlink_ = std::max(*nextBlink_ + kBlinkStep, now);
        BlinkStep();
    }
    if (soundIdleAt_ && now >= *soundIdleAt_) {
        soundIdleAt_.reset();
        speaker_.CloseIfIdle();
    }
}

bool SdlWindowDisplay::WaitForEvent(std::optional<Clock::duration> limit) {
    std::optional<Clock::time_point> until;
    if (limit) until = Clock::now() + *limit;
    for (const auto& clock : {nextBlink_, soundIdleAt_}) {
        if (clock && (!until || *clock < *until)) until = clock;
    }
    SDL_Event event;
    if (!until) {
        if (SDL_WaitEvent(&event) != 1) throw NoMoreKeys("the window's events failed");
        Handle(event);
        return true;
    }
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(*until - Clock::now());
    if (SDL_WaitEventTimeout(&event, static_cast<int>(std::max<std::int64_t>(wait.count(), 0))) !=
        1)
        return false;
    Handle(event);
    return true;
}

}  // namespace

std::unique_ptr<WindowDisplay> OpenWindowDisplay(const WindowOptions& options) {
    return std::make_unique<SdlWindowDisplay>(options);
}

}  // namespace charvo

#include "platform/terminal/terminal_display.h"

// Function-like macros such as clear() and erase() would capture member calls
// of the standard library; the functions themselves are enough.
#define NCURSES_NOMACROS
#include <curses.h>
#include <langinfo.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cp437.h"
#include "platform/png/png_encoder.h"
#include "platform/terminal/chafa_presenter.h"
#include "platform/terminal/terminal_answers.h"
#include "platform/terminal/terminal_log.h"
#include "platform/terminal/terminal_mapping.h"
#include "platform/terminal/terminal_mouse.h"
#include "platform/terminal/terminal_probe.h"

namespace charvo {

namespace ck = terminal::curses_key;
static_assert(ck::kCodeYes == KEY_CODE_YES && ck::kDown == KEY_DOWN && ck::kUp == KEY_UP &&
              ck::kLeft == KEY_LEFT && ck::kRight == KEY_RIGHT && ck::kHome == KEY_HOME &&
              ck::kBackspace == KEY_BACKSPACE && ck::kF0 == KEY_F0 && ck::kDeleteChar == KEY_DC &&
              ck::kInsertChar == KEY_IC && ck::kNextPage == KEY_NPAGE &&
              ck::kPreviousPage == KEY_PPAGE && ck::kEnter == KEY_ENTER &&
              ck::kKeypadUpperLeft == KEY_A1 && ck::kKeypadUpperRight == KEY_A3 &&
              ck::kKeypadLowerLeft == KEY_C1 && ck::kKeypadLowerRight == KEY_C3 &&
              ck::kBackTab == KEY_BTAB && ck::kEnd == KEY_END && ck::kFind == KEY_FIND &&
              ck::kSelect == KEY_SELECT && ck::kResize == KEY_RESIZE);

namespace {

// ---------------------------------------------------------------------------
// Putting the terminal back. A signal can arrive at any moment, even inside
// ncurses, so the signal path only writes bytes prepared in advance and
// resets the tty modes; the ordinary path (destructor, exit, terminate) lets
// ncurses do it properly. Whichever comes first does it; the rest do nothing.
// This state is process-wide because signals and the terminal are.

std::atomic<bool> gTerminalTaken{false};
static_assert(std::atomic<bool>::is_always_lock_free, "used from signal handlers");

struct RestoreData {
    char bytes[512] = {};  // for the signal path
    std::size_t length = 0;
    char metaOff[64] = {};  // what endwin leaves out
    std::size_t metaOffLength = 0;
    termios savedModes{};
    bool haveSavedModes = false;
    bool mouseReporting = false;  // the terminal was asked for mouse reports
    bool bracketedPaste = false;
};
RestoreData gRestore;

// SIGQUIT too: Ctrl+\ reaches the program as a signal in cbreak mode.
constexpr int kQuitSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr int kCrashSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
constexpr int kMaxSignal = 65;
struct sigaction gPreviousAction[kMaxSignal];
bool gHandlerInstalled[kMaxSignal] = {};
std::terminate_handler gPreviousTerminate = nullptr;
bool gAtExitRegistered = false;

void WriteAll(int fd, const char* data, std::size_t length) {
    while (length > 0) {
        const ssize_t n = ::write(fd, data, length);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        data += n;
        length -= static_cast<std::size_t>(n);
    }
}

void RestoreFromSignal() {
    if (!gTerminalTaken.exchange(false)) return;
    WriteAll(STDOUT_FILENO, gRestore.bytes, gRestore.length);
    if (gRestore.haveSavedModes) tcsetattr(STDIN_FILENO, TCSADRAIN, &gRestore.savedModes);
}

void RestoreNormally() {
    if (!gTerminalTaken.exchange(false)) return;
    endwin();
    // endwin does not undo the 8-bit input mode that meta() switched on.
    WriteAll(STDOUT_FILENO, gRestore.metaOff, gRestore.metaOffLength);
    if (gRestore.haveSavedModes) tcsetattr(STDIN_FILENO, TCSADRAIN, &gRestore.savedModes);
}

void OnSignal(int signal, siginfo_t* info, void*) {
    const int savedErrno = errno;
    RestoreFromSignal();
    // Hand the signal to whatever was there before us (the default action, or
    // a sanitizer's report). A fault raised by an instruction happens again
    // when we return; a signal sent by kill() or raise() must be sent anew.
    sigaction(signal, &gPreviousAction[signal], nullptr);
    const bool faultSignal =
        signal == SIGSEGV || signal == SIGBUS || signal == SIGFPE || signal == SIGILL;
    const bool synchronousFault = faultSignal && info != nullptr && info->si_code > 0;
    if (!synchronousFault) {
        sigset_t set;
        sigemptyset(&set);
        sigaddset(&set, signal);
        sigprocmask(SIG_UNBLOCK, &set, nullptr);
        raise(signal);
    }
    errno = savedErrno;
}

void OnTerminate() {
    RestoreNormally();
    if (gPreviousTerminate != nullptr) gPreviousTerminate();
    std::abort();
}

void OnExit() {
    RestoreNormally();
}

void InstallHandler(int signal, bool unlessIgnored) {
    struct sigaction previous {};
    sigaction(signal, nullptr, &previous);
    // A signal the parent chose to ignore (nohup) stays ignored.
    if (unlessIgnored && previous.sa_handler == SIG_IGN) return;
    struct sigaction action {};
    action.sa_sigaction = OnSignal;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
    gPreviousAction[signal] = previous;
    gHandlerInstalled[signal] = true;
}

// Installed before ncurses starts, so that ncurses keeps its hands off
// SIGINT and SIGTERM (it installs its own only where it finds the default).
void InstallHandlers() {
    for (int s : kQuitSignals)
        InstallHandler(s, true);
    for (int s : kCrashSignals)
        InstallHandler(s, false);
    gPreviousTerminate = std::set_terminate(OnTerminate);
    if (!gAtExitRegistered) {
        std::atexit(OnExit);
        gAtExitRegistered = true;
    }
}

// Mouse reports and bracketed paste are the program's, not the shell's:
// they go off while it is stopped (Ctrl+Z) and on again when it goes on.
// ncurses puts the tty back itself; its own handler runs inside this one.
struct StopModes {
    char on[64] = {};
    std::size_t onLength = 0;
    char off[64] = {};
    std::size_t offLength = 0;
    struct sigaction cursesAction {};
    bool installed = false;
};
StopModes gStop;

void OnStop(int signal) {
    const int savedErrno = errno;
    const bool taken = gTerminalTaken.load();
    if (taken) WriteAll(STDOUT_FILENO, gStop.off, gStop.offLength);
    const auto handler = gStop.cursesAction.sa_handler;
    if ((gStop.cursesAction.sa_flags & SA_SIGINFO) == 0 && handler != SIG_DFL &&
        handler != SIG_IGN && handler != nullptr) {
        handler(signal);
    } else {
        raise(SIGSTOP);
    }
    if (taken && gTerminalTaken.load()) WriteAll(STDOUT_FILENO, gStop.on, gStop.onLength);
    errno = savedErrno;
}

void InstallStopHandler(std::string_view on, std::string_view off) {
    gStop.onLength = std::min(on.size(), sizeof gStop.on);
    std::memcpy(gStop.on, on.data(), gStop.onLength);
    gStop.offLength = std::min(off.size(), sizeof gStop.off);
    std::memcpy(gStop.off, off.data(), gStop.offLength);
    struct sigaction previous {};
    sigaction(SIGTSTP, nullptr, &previous);
    // A shell without job control ignores it: then it stays ignored.
    if (previous.sa_handler == SIG_IGN) return;
    struct sigaction action {};
    action.sa_handler = OnStop;
    sigemptyset(&action.sa_mask);
    gStop.cursesAction = previous;
    sigaction(SIGTSTP, &action, nullptr);
    gStop.installed = true;
}

void RemoveHandlers() {
    if (gStop.installed) {
        sigaction(SIGTSTP, &gStop.cursesAction, nullptr);
        gStop.installed = false;
    }
    for (int s = 0; s < kMaxSignal; ++s) {
        if (gHandlerInstalled[s]) {
            sigaction(s, &gPreviousAction[s], nullptr);
            gHandlerInstalled[s] = false;
        }
    }
    std::set_terminate(gPreviousTerminate);
}

// tigetstr answers a capability the terminal type lacks with (char*)-1.
bool HasCapability(const char* capability) {
    // NOLINTNEXTLINE(performance-no-int-to-ptr): the value curses documents
    return capability != nullptr && capability != reinterpret_cast<char*>(-1);
}

void AppendCapability(std::string& out, const char* name) {
    const char* value = tigetstr(name);
    if (HasCapability(value)) {
        out += terminal::StripPadding(value);
    }
}

std::size_t CopyInto(char* buffer, std::size_t capacity, const std::string& bytes) {
    const std::size_t length = std::min(bytes.size(), capacity);
    // A byte buffer for write(2), not a C string.
    std::memcpy(buffer, bytes.data(), length);  // NOLINT(bugprone-not-null-terminated-result)
    return length;
}

// The bytes that take the terminal out of the program's modes: normal video,
// the cursor on the last line and visible, keypad, 8-bit input and mouse
// reports and bracketed paste off, back from the alternate screen. They depend on the height, so
// they are made again after every resize, with the signals held off meanwhile.
void PrepareRestoreBytes(int rows) {
    // CAN first: a signal in the middle of a chart image (or of any escape
    // sequence) would otherwise have the terminal read the rest as part of it.
    std::string bytes = "\030";
    AppendCapability(bytes, "sgr0");
    const char* move = tigetstr("cup");
    if (HasCapability(move)) {
        const char* moved = tiparm(move, std::max(rows - 1, 0), 0);
        if (moved != nullptr) bytes += terminal::StripPadding(moved);
    }
    AppendCapability(bytes, "cnorm");
    AppendCapability(bytes, "rmkx");
    AppendCapability(bytes, "rmm");
    AppendCapability(bytes, "rmcup");
    std::string metaOff;
    AppendCapability(metaOff, "rmm");
    if (gRestore.mouseReporting) {
        bytes += terminal::kMouseOff;
        metaOff += terminal::kMouseOff;
    }
    if (gRestore.bracketedPaste) {
        bytes += terminal::kPasteOff;
        metaOff += terminal::kPasteOff;
    }

    sigset_t all, previous;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &previous);
    gRestore.length = CopyInto(gRestore.bytes, sizeof gRestore.bytes, bytes);
    gRestore.metaOffLength = CopyInto(gRestore.metaOff, sizeof gRestore.metaOff, metaOff);
    sigprocmask(SIG_SETMASK, &previous, nullptr);
}

// ---------------------------------------------------------------------------

bool LocaleIsUtf8() {
    const char* codeset = nl_langinfo(CODESET);
    return codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0;
}

// Only the character type: the program reads and writes numbers with '.' as
// the decimal point whatever the user's locale says.
void ChooseUtf8Locale() {
    std::setlocale(LC_CTYPE, "");
    if (!LocaleIsUtf8()) std::setlocale(LC_CTYPE, "C.UTF-8");
}

int CapabilityKey(const char* name) {
    const char* value = tigetstr(name);
    if (!HasCapability(value)) return 0;
    const int code = key_defined(value);
    return code > 0 ? code : 0;
}

// Ctrl+Left and Ctrl+Right are not in every terminal description; where the
// type lacks them, the sequences xterm and rxvt send are taught to ncurses.
int FindModifiedArrow(const char* capability, const char* xterm, const char* rxvt,
                      int privateCode) {
    int code = CapabilityKey(capability);
    if (code == 0) code = privateCode;
    for (const char* sequence : {xterm, rxvt}) {
        if (key_defined(sequence) == 0) define_key(sequence, code);
    }
    return code;
}

// The sequences xterm-like terminals send for the keys the program uses.
// Cursor keys come in two forms (normal and application mode), and a
// terminal type may name only one of them, or a different terminal may be
// behind the type set in TERM: without these the program would see Esc
// followed by letters, and Esc opens the menus.
void DefineCommonKeyForms() {
    struct Form {
        const char* sequence;
        int code;
    };
    static constexpr Form kForms[] = {
        {"\033[A", KEY_UP},      {"\033OA", KEY_UP},     {"\033[B", KEY_DOWN},
        {"\033OB", KEY_DOWN},    {"\033[C", KEY_RIGHT},  {"\033OC", KEY_RIGHT},
        {"\033[D", KEY_LEFT},    {"\033OD", KEY_LEFT},   {"\033[H", KEY_HOME},
        {"\033OH", KEY_HOME},    {"\033[1~", KEY_HOME},  {"\033[7~", KEY_HOME},
        {"\033[F", KEY_END},     {"\033OF", KEY_END},    {"\033[4~", KEY_END},
        {"\033[8~", KEY_END},    {"\033[5~", KEY_PPAGE}, {"\033[6~", KEY_NPAGE},
        {"\033[2~", KEY_IC},     {"\033[3~", KEY_DC},    {"\033OP", KEY_F(1)},
        {"\033OQ", KEY_F(2)},    {"\033OR", KEY_F(3)},   {"\033OS", KEY_F(4)},
        {"\033[11~", KEY_F(1)},  {"\033[12~", KEY_F(2)}, {"\033[13~", KEY_F(3)},
        {"\033[14~", KEY_F(4)},  {"\033[15~", KEY_F(5)}, {"\033[17~", KEY_F(6)},
        {"\033[18~", KEY_F(7)},  {"\033[19~", KEY_F(8)}, {"\033[20~", KEY_F(9)},
        {"\033[21~", KEY_F(10)}, {"\033[Z", KEY_BTAB},
    };
    for (const Form& form : kForms) {
        if (key_defined(form.sequence) == 0) define_key(form.sequence, form.code);
    }
}

// Key codes of our own, far above those ncurses hands out.
constexpr int kPrivateCtrlLeft = 0x7100;
constexpr int kPrivateCtrlRight = 0x7101;

constexpr int kMaxFailedReads = 100;

std::vector<std::string> CurrentEnvironment() {
    std::vector<std::string> entries;
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
        entries.emplace_back(*entry);
    }
    return entries;
}

// The size of a cell in pixels, where the tty driver knows it.
terminal::CellPixels MeasureCell() {
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0) {
        return {};
    }
    return {size.ws_xpixel / size.ws_col, size.ws_ypixel / size.ws_row};
}

// A terminal that answers nothing costs at most this much at start.
constexpr std::chrono::milliseconds kAnswerWait{100};
// An answer that began to come after that is waited for this long.
constexpr int kLateAnswerWaitMs = 50;
constexpr std::size_t kLongestLateAnswer = 1100;

// The answers must neither be echoed nor wait for a newline.
bool InputIsRaw() {
    termios modes{};
    return tcgetattr(STDIN_FILENO, &modes) == 0 && (modes.c_lflag & (ECHO | ICANON)) == 0;
}

// The Linux console prints what it does not understand of the kitty query.
bool LinuxConsole(const std::vector<std::string>& environment) {
    return std::any_of(environment.begin(), environment.end(), [](const std::string& entry) {
        return entry == "TERM=linux" || entry.rfind("TERM=linux-", 0) == 0;
    });
}

// ncurses' key table, for the keys typed while the terminal was asked.
int CursesKeyCode(std::string_view sequence) {
    if (sequence.find('\0') != std::string_view::npos) return 0;
    return key_defined(std::string(sequence).c_str());
}

const char* OutputName(terminal::ChartOutput output) {
    switch (output) {
        case terminal::ChartOutput::Sixel:
            return "sixel";
        case terminal::ChartOutput::Kitty:
            return "kitty";
        case terminal::ChartOutput::Iterm2:
            return "iterm2";
        case terminal::ChartOutput::Symbols:
            break;
    }
    return "symbols";
}

std::string Size(terminal::PixelSize size) {
    return std::to_string(size.width) + "x" + std::to_string(size.height);
}

std::string DescribeAnswers(const terminal::ProbeOutcome& outcome) {
    const terminal::TerminalAnswers& a = outcome.answers;
    std::string da1;
    for (int n : a.attributes)
        da1 += (da1.empty() ? "" : ";") + std::to_string(n);
    char ms[32];
    std::snprintf(ms, sizeof ms, "%.1f", outcome.milliseconds);
    return std::string("answers ms=") + ms + " da1=" + (a.primaryAttributes ? da1 : "none") +
           " sixel=" + (a.sixel ? "yes" : "no") + " kitty=" + (a.kitty ? "yes" : "no") +
           " registers=" + std::to_string(a.colourRegisters) + " limit=" + Size(a.sixelLimit) +
           " cell=" + Size(a.cell) + " area=" + Size(a.textArea) +
           " typed=" + std::to_string(outcome.typed.size());
}

// An event as the terminal log writes it.
std::string Describe(const InputEvent& event) {
    // A paste only by its length: the clipboard may hold what no log should.
    if (event.kind == InputEvent::Kind::Paste) return "paste " + std::to_string(event.text.size());
    if (event.IsKey())
        return "key " + std::to_string(event.key.extended ? 1 : 0) + " " +
               std::to_string(event.key.code);
    static constexpr const char* kActions[] = {"press", "release", "drag", "wheel-up",
                                               "wheel-down"};
    const MouseEvent& m = event.mouse;
    return std::string("mouse ") + kActions[static_cast<int>(m.action)] + " " +
           std::to_string(m.button) + " " + std::to_string(m.column) + " " + std::to_string(m.row) +
           " " + std::to_string(m.clicks) + (m.shift ? " shift" : "");
}

class TerminalDisplay : public Display {
  public:
    TerminalDisplay(TerminalGraphics graphics, bool mouse);
    ~TerminalDisplay() override;
    TerminalDisplay(const TerminalDisplay&) = delete;
    TerminalDisplay& operator=(const TerminalDisplay&) = delete;

    void Present(const TextScreen& screen, const CursorState& cursor) override;
    void PresentGraphics(const GraphicsFrame& frame) override;
    InputEvent ReadInput() override;
    bool InputWaiting() override;
    void Tone(int hertz) override;
    void Silence() override { toneOn_ = false; }
    void Delay(int milliseconds) override;

  private:
    struct RawKey {
        bool isKeyCode = false;
        int code = 0;
        bool isMouse = false;
        MouseEvent mouse{};
        bool isPaste = false;
        std::string text;  // the paste's, UTF-8
    };

    bool BigEnough() const;
    void WaitUntilBigEnough();
    void Redraw();
    void DrawRows(bool all);
    void PlaceCursor();
    void HideCursorForChart();
    terminal::ChartPresenter& Presenter();
    terminal::ChartOutput ChosenOutput();
    void DrawChart();
    void DrawSymbols();
    void DrawImage();
    void ForgetImage();
    void LeaveChart();
    void AskTerminal(TerminalGraphics graphics);
    void TakeTypedKeys(std::string_view typed);
    terminal::ImageRoom RoomForImage() const;
    bool ReadRaw(RawKey& key, bool wait);
    // One result of the key reader: `timeoutMs` -1 waits, 0 does not.
    bool ReadCurses(RawKey& key, int timeoutMs);
    void DropLateAnswer();
    // An event for the program, or nothing after a resize or an unusable key.
    bool Interpret(const RawKey& raw, InputEvent& event);
    void StartMouse();
    void TakeLookedAt(std::string_view bytes);
    std::string ReadPaste();

    SCREEN* screen_ = nullptr;
    terminal::ColorMode colorMode_ = terminal::ColorMode::Monochrome;
    terminal::DynamicKeys dynamicKeys_;
    TextScreen wanted_{};  // the last screen the program presented
    TextScreen drawn_{};   // what stdscr holds
    CursorState cursor_{};
    bool presented_ = false;
    bool drawnValid_ = false;
    int cursorVisibility_ = -1;
    bool toneOn_ = false;
    std::deque<InputEvent> pending_;
    terminal::ClickCounter clicks_;
    std::deque<RawKey> rawPending_;  // read ahead after an Esc, not an answer
    terminal::TerminalLog log_;
    terminal::TerminalAnswers answers_;  // what the terminal said at start

    // The graphics screen. While graphicsShown_ the program is in graphics
    // mode and frame_ is what it presented last; chartOnScreen_ says the
    // terminal shows that frame now. An image written past ncurses leaves
    // the terminal in a state ncurses does not know (imageOnScreen_).
    std::vector<std::string> environment_;
    bool resizeAsked_ = false;  // the terminal was asked once to be 80x25
    // How charts are shown, chosen from what was asked at start when the
    // first one is (ChosenOutput): the choice may look the terminal's type
    // up in libchafa's list, which a run that shows no chart never loads.
    TerminalGraphics graphics_ = TerminalGraphics::Auto;
    bool asked_ = false;
    std::optional<terminal::ChartOutput> chartOutput_;
    terminal::SymbolColours symbolColours_ = terminal::SymbolColours::SixteenOnEight;
    bool brightBackgrounds_ = false;
    std::unique_ptr<terminal::ChartPresenter> presenter_;
    std::unique_ptr<GraphicsFrame> frame_;
    bool graphicsShown_ = false;
    bool chartOnScreen_ = false;
    bool imageOnScreen_ = false;
};

TerminalDisplay::TerminalDisplay(TerminalGraphics graphics, bool mouse)
    : log_(std::getenv(terminal::kTerminalLogVariable)), environment_(CurrentEnvironment()) {
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        throw std::runtime_error(
            "the terminal display needs a terminal on standard input and output "
            "(use --headless to run without one)");
    }
    if (gTerminalTaken.load()) throw std::runtime_error("the terminal is already open");
    ChooseUtf8Locale();
    gRestore.haveSavedModes = tcgetattr(STDIN_FILENO, &gRestore.savedModes) == 0;
    InstallHandlers();

    screen_ = newterm(nullptr, stdout, stdin);
    if (screen_ == nullptr) {
        RemoveHandlers();
        const char* type = std::getenv("TERM");
        throw std::runtime_error("cannot use the terminal type \"" +
                                 EscapeForMessage(type != nullptr ? type : "") + "\"");
    }
    // Every screen is drawn by moving the cursor; a terminal type that cannot
    // (dumb, a printing terminal) would get the screens as one long line.
    if (!HasCapability(tigetstr("cup"))) {
        endwin();
        delscreen(screen_);
        screen_ = nullptr;
        RemoveHandlers();
        const char* type = std::getenv("TERM");
        throw std::runtime_error("the terminal type \"" +
                                 EscapeForMessage(type != nullptr ? type : "") +
                                 "\" cannot move the cursor (no cup capability)");
    }
    gRestore.mouseReporting = mouse;
    gRestore.bracketedPaste = true;
    PrepareRestoreBytes(getmaxy(stdscr));
    gTerminalTaken.store(true);

    cbreak();  // not raw(): Ctrl+C still ends the program
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    keypad(stdscr, TRUE);
    meta(stdscr, TRUE);
    set_escdelay(25);
    // Finish every update even while keys are waiting: the program presents
    // exactly when it wants the screen seen (before delays and key waits).
    typeahead(-1);

    if (has_colors() && start_color() == OK) {
        colorMode_ = terminal::ChooseColorMode(true, COLORS, COLOR_PAIRS);
    }
    for (const terminal::PairDefinition& p : terminal::PairDefinitions(colorMode_)) {
        init_pair(static_cast<short>(p.pair), static_cast<short>(p.foreground),
                  static_cast<short>(p.background));
    }
    brightBackgrounds_ = terminal::HasBrightBackgrounds(colorMode_, COLOR_PAIRS);
    if (brightBackgrounds_) {
        for (const terminal::PairDefinition& p : terminal::BrightBackgroundPairs()) {
            init_pair(static_cast<short>(p.pair), static_cast<short>(p.foreground),
                      static_cast<short>(p.background));
        }
    }
    symbolColours_ = colorMode_ == terminal::ColorMode::Monochrome
                         ? terminal::SymbolColours::Monochrome
                     : brightBackgrounds_ ? terminal::SymbolColours::Sixteen
                                          : terminal::SymbolColours::SixteenOnEight;

    DefineCommonKeyForms();
    dynamicKeys_.ctrlLeft = FindModifiedArrow("kLFT5", "\033[1;5D", "\033Od", kPrivateCtrlLeft);
    dynamicKeys_.ctrlRight = FindModifiedArrow("kRIT5", "\033[1;5C", "\033Oc", kPrivateCtrlRight);
    AskTerminal(graphics);
    if (mouse) StartMouse();
    std::string on(terminal::kPasteOn);
    std::string off(terminal::kPasteOff);
    if (mouse) {
        on += terminal::kMouseOn;
        off += terminal::kMouseOff;
    }
    // The stop handler first, so that no Ctrl+Z finds the modes on without it.
    InstallStopHandler(on, off);
    WriteAll(STDOUT_FILENO, on.data(), on.size());
    log_.Line(mouse ? "input mouse paste" : "input paste");
}

// After the exchange at start, so that no report is taken for its answers
// (the constructor then asks for them). ncurses must not take a report's
// start for its own mouse key: the reports are read here, where a cut or
// malformed one can be dropped whole.
void TerminalDisplay::StartMouse() {
    const char* kmous = tigetstr("kmous");
    if (HasCapability(kmous)) define_key(kmous, 0);
    for (const char* start : {"\033[<", "\033[M"})
        define_key(start, 0);
}

// Asked once, with the terminal already in the program's modes (and put
// back by the restore paths should a signal come meanwhile).
void TerminalDisplay::AskTerminal(TerminalGraphics graphics) {
    const bool ask = terminal::AsksTerminal(graphics, environment_) && InputIsRaw();
    if (ask) {
        const terminal::ProbeOutcome outcome = terminal::AskTerminal(
            STDIN_FILENO, STDOUT_FILENO, terminal::CapabilityQueries(!LinuxConsole(environment_)),
            kAnswerWait);
        answers_ = outcome.answers;
        TakeTypedKeys(outcome.typed);
        log_.Line(DescribeAnswers(outcome));
    }
    graphics_ = graphics;
    asked_ = ask;
    // A logged run says its choice right after the exchange.
    if (log_.Enabled()) ChosenOutput();
}

terminal::ChartOutput TerminalDisplay::ChosenOutput() {
    if (!chartOutput_) {
        chartOutput_ =
            terminal::ChooseChartOutput(graphics_, environment_, asked_ ? &answers_ : nullptr);
        log_.Line(std::string("output ") + OutputName(*chartOutput_));
    }
    return *chartOutput_;
}

// Keys typed while the answers were awaited come first, in their order.
void TerminalDisplay::TakeTypedKeys(std::string_view typed) {
    for (const terminal::TypedKey& key : terminal::DecodeTypedBytes(typed, CursesKeyCode)) {
        const terminal::MappedKey mapped =
            terminal::MapTerminalKey(key.isKeyCode, key.code, dynamicKeys_);
        if (mapped.kind == terminal::KeyKind::Key) pending_.push_back(InputEvent::Of(mapped.event));
    }
}

TerminalDisplay::~TerminalDisplay() {
    if (gTerminalTaken.load()) ForgetImage();
    RestoreNormally();
    RemoveHandlers();
    if (screen_ != nullptr) delscreen(screen_);
}

bool TerminalDisplay::BigEnough() const {
    return getmaxy(stdscr) >= kScreenRows && getmaxx(stdscr) >= kScreenColumns;
}

// Keys typed while the notice shows are dropped: the user cannot see what
// they would do; only q and Esc, which the notice names, end the program.
void TerminalDisplay::WaitUntilBigEnough() {
    if (!BigEnough() && !resizeAsked_) {
        // xterm's own request to be 80x25 (CSI 8 ; rows ; columns t), once;
        // a terminal that does not allow it ignores it, and a multiplexer's
        // pane is not ours to resize.
        resizeAsked_ = true;
        if (!terminal::InsideMultiplexer(environment_)) {
            static constexpr char kResize[] = "\x1b[8;25;80t";
            WriteAll(STDOUT_FILENO, kResize, sizeof kResize - 1);
        }
    }
    while (!BigEnough()) {
        ForgetImage();
        chartOnScreen_ = false;
        const int columns = getmaxx(stdscr);
        wattrset(stdscr, A_NORMAL);
        werase(stdscr);
        const std::string notice = terminal::SizeNotice(columns, getmaxy(stdscr));
        // Broken at blanks so that a narrow window still reads it.
        std::size_t start = 0;
        for (int row = 0; row < getmaxy(stdscr) && start < notice.size(); ++row) {
            std::size_t length = std::min<std::size_t>(notice.size() - start, columns);
            if (start + length < notice.size()) {
                const std::size_t blank = notice.rfind(' ', start + length);
                if (blank != std::string::npos && blank > start) length = blank - start;
            }
            mvwaddnstr(stdscr, row, 0, notice.c_str() + start, static_cast<int>(length));
            start += length;
            while (start < notice.size() && notice[start] == ' ')
                ++start;
        }
        leaveok(stdscr, TRUE);
        wrefresh(stdscr);
        drawnValid_ = false;
        RawKey raw{};
        if (!ReadRaw(raw, true)) throw NoMoreKeys("the terminal closed");
        if (!raw.isKeyCode && (raw.code == 27 || raw.code == 'q' || raw.code == 'Q'))
            throw NoMoreKeys("quit at the size notice");
        PrepareRestoreBytes(getmaxy(stdscr));
    }
    Redraw();
}

// Everything again, after a resize: the terminal may have moved or lost text.
void TerminalDisplay::Redraw() {
    ForgetImage();
    werase(stdscr);
    clearok(curscr, TRUE);
    drawnValid_ = false;
    chartOnScreen_ = false;
    if (graphicsShown_) {
        DrawChart();
        return;
    }
    if (presented_) {
        DrawRows(true);
        PlaceCursor();
    }
    wrefresh(stdscr);
}

void TerminalDisplay::DrawRows(bool all) {
    cchar_t cells[kScreenColumns];
    for (int row = 1; row <= kScreenRows; ++row) {
        const auto begin = wanted_.bytes.begin() + TextScreen::Offset(1, row);
        const auto end = begin + kScreenColumns * 2;
        if (!all && drawnValid_ &&
            std::equal(begin, end, drawn_.bytes.begin() + TextScreen::Offset(1, row))) {
            continue;
        }
        for (int column = 1; column <= kScreenColumns; ++column) {
            const terminal::CellLook look =
                terminal::LookForAttr(wanted_.Attr(column, row), colorMode_);
            attr_t attrs = A_NORMAL;
            if (look.bold) attrs |= A_BOLD;
            if (look.blink) attrs |= A_BLINK;
            if (look.reverse) attrs |= A_REVERSE;
            // Never the byte itself: the glyph, so no cell can send a control code.
            const wchar_t text[2] = {
                static_cast<wchar_t>(Cp437ToUnicode(wanted_.Char(column, row))), L'\0'};
            setcchar(&cells[column - 1], text, attrs, static_cast<short>(look.pair), nullptr);
        }
        // Writes the row without moving the cursor, so the bottom-right cell
        // cannot scroll the screen.
        mvwadd_wchnstr(stdscr, row - 1, 0, cells, kScreenColumns);
        std::copy(begin, end, drawn_.bytes.begin() + TextScreen::Offset(1, row));
    }
    drawnValid_ = true;
}

void TerminalDisplay::PlaceCursor() {
    const int visibility = !cursor_.Visible() ? 0 : (cursor_.startLine <= 2 ? 2 : 1);
    if (visibility != cursorVisibility_) {
        if (curs_set(visibility) == ERR && visibility == 2) curs_set(1);
        cursorVisibility_ = visibility;
    }
    // A hidden cursor may stay wherever the last change left it: no bytes for
    // moving something nobody sees.
    leaveok(stdscr, visibility == 0 ? TRUE : FALSE);
    const int row = std::clamp(cursor_.row, 1, kScreenRows);
    const int column = std::clamp(cursor_.column, 1, kScreenColumns);
    wmove(stdscr, row - 1, column - 1);
}

void TerminalDisplay::Present(const TextScreen& screen, const CursorState& cursor) {
    if (graphicsShown_) LeaveChart();
    wanted_ = screen;
    cursor_ = cursor;
    presented_ = true;
    if (!BigEnough()) {
        WaitUntilBigEnough();
        return;
    }
    DrawRows(false);
    PlaceCursor();
    // One refresh: ncurses compares with what the terminal shows and sends
    // only the cells that changed.
    wrefresh(stdscr);
}

// Every key wait in graphics mode comes here; a frame already on the screen
// is not sent again.
void TerminalDisplay::PresentGraphics(const GraphicsFrame& frame) {
    if (!frame_) frame_ = std::make_unique<GraphicsFrame>();
    if (graphicsShown_ && chartOnScreen_ && *frame_ == frame && BigEnough()) return;
    *frame_ = frame;
    graphicsShown_ = true;
    chartOnScreen_ = false;
    if (!BigEnough()) {
        WaitUntilBigEnough();
        return;
    }
    DrawChart();
}

terminal::ChartPresenter& TerminalDisplay::Presenter() {
    if (!presenter_) presenter_ = terminal::MakeChafaPresenter(environment_);
    return *presenter_;
}

void TerminalDisplay::HideCursorForChart() {
    if (cursorVisibility_ != 0) curs_set(0);
    cursorVisibility_ = 0;
    leaveok(stdscr, TRUE);
}

void TerminalDisplay::DrawChart() {
    ForgetImage();
    if (ChosenOutput() == terminal::ChartOutput::Symbols) {
        DrawSymbols();
    } else {
        DrawImage();
    }
    chartOnScreen_ = true;
}

// The symbols go through ncurses like text, so ncurses knows exactly what
// the terminal shows and the way back sends only the cells that differ.
void TerminalDisplay::DrawSymbols() {
    const std::vector<terminal::SymbolCell> symbols = Presenter().Symbols(*frame_, symbolColours_);
    cchar_t cells[kScreenColumns];
    for (int row = 0; row < kScreenRows; ++row) {
        for (int column = 0; column < kScreenColumns; ++column) {
            const terminal::SymbolCell& symbol = symbols[row * kScreenColumns + column];
            const terminal::CellLook look = terminal::LookForColours(
                symbol.foreground, symbol.background, colorMode_, brightBackgrounds_);
            attr_t attrs = A_NORMAL;
            if (look.bold) attrs |= A_BOLD;
            if (look.reverse) attrs |= A_REVERSE;
            const wchar_t text[2] = {static_cast<wchar_t>(symbol.character), L'\0'};
            setcchar(&cells[column], text, attrs, static_cast<short>(look.pair), nullptr);
        }
        mvwadd_wchnstr(stdscr, row, 0, cells, kScreenColumns);
    }
    drawnValid_ = false;
    HideCursorForChart();
    wrefresh(stdscr);
}

// An image goes to the terminal directly, on a screen ncurses has cleared,
// from the top-left cell.
void TerminalDisplay::DrawImage() {
    const terminal::ImageRoom room = RoomForImage();
    const std::string image = Presenter().Image(*frame_, ChosenOutput(), room);
    werase(stdscr);
    drawnValid_ = false;
    HideCursorForChart();
    wrefresh(stdscr);
    std::string bytes;
    const char* move = tigetstr("cup");
    if (HasCapability(move)) {
        const char* home = tiparm(move, 0, 0);
        if (home != nullptr) bytes = terminal::StripPadding(home);
    }
    bytes += image;
    // The cursor hidden again after the picture: some terminals (mlterm)
    // show it once a sixel image is drawn, over the chart.
    const char* hide = tigetstr("civis");
    if (HasCapability(hide)) bytes += terminal::StripPadding(hide);
    std::fflush(stdout);
    WriteAll(STDOUT_FILENO, bytes.data(), bytes.size());
    imageOnScreen_ = true;
    if (log_.Enabled()) {
        const terminal::ImageGeometry geometry = terminal::ImageGeometryFor(ChosenOutput(), room);
        std::string line = std::string("image ") + OutputName(ChosenOutput()) + " " +
                           Size({geometry.width, geometry.height}) +
                           " bytes=" + std::to_string(image.size());
        if (ChosenOutput() == terminal::ChartOutput::Kitty) {
            line += " png=" + std::to_string(EncodePng(*frame_).size());
        }
        log_.Line(line);
    }
}

// The cell size the terminal answered is the most exact; the tty driver's
// pixel fields may count the window's border in.
terminal::ImageRoom TerminalDisplay::RoomForImage() const {
    terminal::ImageRoom room;
    room.cell = answers_.cell;
    if (room.cell.width <= 0 || room.cell.height <= 0) room.cell = MeasureCell();
    const int columns = getmaxx(stdscr);
    const int rows = getmaxy(stdscr);
    if ((room.cell.width <= 0 || room.cell.height <= 0) && answers_.textArea.width > 0 &&
        columns > 0 && rows > 0) {
        room.cell = {answers_.textArea.width / columns, answers_.textArea.height / rows};
    }
    room.windowRows = rows;
    room.sixelLimit = answers_.sixelLimit;
    return room;
}

// After an image ncurses no longer knows the screen or the cursor: it
// clears and repaints all at its next refresh.
void TerminalDisplay::ForgetImage() {
    if (!imageOnScreen_) return;
    const std::string removal = terminal::ChafaPresenter::ImageRemoval(ChosenOutput());
    WriteAll(STDOUT_FILENO, removal.data(), removal.size());
    clearok(curscr, TRUE);
    imageOnScreen_ = false;
}

// Back to the text screen: every row is put into ncurses again (it holds the
// chart's symbols, or nothing after an image).
void TerminalDisplay::LeaveChart() {
    graphicsShown_ = false;
    chartOnScreen_ = false;
    ForgetImage();
    drawnValid_ = false;
}

bool TerminalDisplay::ReadRaw(RawKey& key, bool wait) {
    for (;;) {
        if (!rawPending_.empty()) {
            key = rawPending_.front();
            rawPending_.pop_front();
            return true;
        }
        if (!ReadCurses(key, wait ? -1 : 0)) return false;
        if (key.isKeyCode || key.code != 27) return true;
        DropLateAnswer();
        if (rawPending_.empty() && !wait) return false;
    }
}

bool TerminalDisplay::ReadCurses(RawKey& key, int timeoutMs) {
    wtimeout(stdscr, timeoutMs);
    int failures = 0;
    for (;;) {
        wint_t ch = 0;
        const int result = wget_wch(stdscr, &ch);
        if (result == KEY_CODE_YES || result == OK) {
            key = RawKey{result == KEY_CODE_YES, static_cast<int>(ch)};
            return true;
        }
        if (timeoutMs >= 0) return false;
        // A blocking read fails at end of input (the terminal went away) or,
        // rarely, when a signal interrupts it.
        if (++failures > kMaxFailedReads) return false;
    }
}

// An answer that came after the exchange at start stopped waiting (a slow
// link) reaches the key reader as an Esc and loose characters, since no key
// sequence matches it. After an Esc the characters already waiting are
// looked at: an answer among them is dropped, the rest go back as keys. A
// lone Esc key has nothing behind it and costs no wait.
void TerminalDisplay::DropLateAnswer() {
    using Clock = std::chrono::steady_clock;
    std::string bytes = "\033";
    std::deque<RawKey> after;  // a key code or a non-ASCII character ends the look
    const Clock::time_point giveUp = Clock::now() + std::chrono::milliseconds(kLateAnswerWaitMs);
    while (bytes.size() < kLongestLateAnswer) {
        int wait = 0;
        const bool pasteStart =
            bytes.size() < terminal::kPasteStart.size() && terminal::kPasteStart.starts_with(bytes);
        if (bytes.size() > 1 && (terminal::ScanAnswers(bytes, false).unfinished > 0 ||
                                 terminal::ScanMouse(bytes, false).unfinished > 0 || pasteStart)) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(giveUp - Clock::now());
            wait = static_cast<int>(std::max<long long>(0, left.count()));
        }
        RawKey next{};
        if (!ReadCurses(next, wait)) break;
        if (next.isKeyCode || next.code < 0 || next.code >= 0x80) {
            // A byte past 0x7F inside an X10 report is one of its own.
            if (!next.isKeyCode && terminal::ScanMouse(bytes, false).unfinished > 0) {
                bytes += '?';
                continue;
            }
            after.push_back(next);
            break;
        }
        bytes += static_cast<char>(next.code);
        if (bytes.ends_with(terminal::kPasteStart)) {
            bytes.resize(bytes.size() - terminal::kPasteStart.size());
            TakeLookedAt(bytes);
            RawKey paste{};
            paste.isPaste = true;
            paste.text = ReadPaste();
            rawPending_.push_back(std::move(paste));
            return;
        }
    }
    TakeLookedAt(bytes);
    rawPending_.insert(rawPending_.end(), after.begin(), after.end());
}

// The text of a bracketed paste, up to its end mark: every character as it
// came (key codes ncurses made of it are no text). A paste whose end never
// comes ends when nothing more comes for a second.
std::string TerminalDisplay::ReadPaste() {
    constexpr int kPasteGapMs = 1000;
    std::string text;
    std::string tail;  // the last bytes, where the end mark shows
    RawKey next{};
    while (ReadCurses(next, kPasteGapMs)) {
        if (next.isKeyCode || next.code < 0) continue;
        std::string character;
        AppendUtf8(character, static_cast<char32_t>(next.code));
        if (text.size() < terminal::kLongestPaste) text += character;
        tail += character;
        if (tail.size() > terminal::kPasteEnd.size())
            tail.erase(0, tail.size() - terminal::kPasteEnd.size());
        if (tail == terminal::kPasteEnd) {
            // (A paste cut at its longest kept none of the mark.)
            if (text.ends_with(terminal::kPasteEnd))
                text.resize(text.size() - terminal::kPasteEnd.size());
            return text;
        }
    }
    return text;
}

// What came after an Esc: mouse reports become events, answers are dropped,
// the rest goes back as keys, all in their order.
void TerminalDisplay::TakeLookedAt(std::string_view bytes) {
    for (const terminal::InputPiece& piece : terminal::ScanMouse(bytes, true).pieces) {
        if (piece.isMouse) {
            rawPending_.push_back(RawKey{false, 0, true, piece.mouse});
            continue;
        }
        for (const char c : terminal::ScanAnswers(piece.typed, true).typed)
            rawPending_.push_back(RawKey{false, static_cast<unsigned char>(c)});
    }
}

bool TerminalDisplay::Interpret(const RawKey& raw, InputEvent& event) {
    if (raw.isPaste) {
        event = InputEvent::Pasted(raw.text);
        return true;
    }
    if (raw.isMouse) {
        MouseEvent mouse = raw.mouse;
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        clicks_.Count(mouse, std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
        event = InputEvent::Of(mouse);
        return true;
    }
    const terminal::MappedKey mapped =
        terminal::MapTerminalKey(raw.isKeyCode, raw.code, dynamicKeys_);
    switch (mapped.kind) {
        case terminal::KeyKind::Key:
            event = InputEvent::Of(mapped.event);
            return true;
        case terminal::KeyKind::Resize:
            PrepareRestoreBytes(getmaxy(stdscr));
            if (BigEnough()) {
                Redraw();
            } else {
                WaitUntilBigEnough();
            }
            return false;
        case terminal::KeyKind::NoByte:
            beep();  // typed a character the PC could not type
            return false;
        case terminal::KeyKind::Ignored:
            return false;
    }
    return false;
}

InputEvent TerminalDisplay::ReadInput() {
    InputEvent event;
    if (!pending_.empty()) {
        event = pending_.front();
        pending_.pop_front();
    } else {
        for (;;) {
            RawKey raw{};
            if (!ReadRaw(raw, true)) throw NoMoreKeys("the terminal closed");
            if (Interpret(raw, event)) break;
        }
    }
    if (log_.Enabled()) log_.Line(Describe(event));
    return event;
}

bool TerminalDisplay::InputWaiting() {
    if (!pending_.empty()) return true;
    RawKey raw{};
    while (ReadRaw(raw, false)) {
        InputEvent event;
        if (Interpret(raw, event)) {
            pending_.push_back(event);
            return true;
        }
    }
    return false;
}

// A terminal has one sound: ring once when the speaker starts after silence,
// so Beep's two tones make one bell.
void TerminalDisplay::Tone(int /*hertz*/) {
    if (!toneOn_) beep();
    toneOn_ = true;
}

void TerminalDisplay::Delay(int milliseconds) {
    if (milliseconds > 0) napms(milliseconds);
}

}  // namespace

std::unique_ptr<Display> OpenTerminalDisplay(TerminalGraphics graphics, bool mouse) {
    return std::make_unique<TerminalDisplay>(graphics, mouse);
}

}  // namespace charvo

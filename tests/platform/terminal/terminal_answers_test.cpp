// The terminal's answers at start told apart from keys typed meanwhile, and
// the exchange itself on a socket pair standing in for the terminal.
#include "platform/terminal/terminal_answers.h"

#include <gtest/gtest.h>
#include <linux/sockios.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "platform/terminal/terminal_probe.h"

namespace charvo::terminal {
namespace {

// What three real terminals answered to CapabilityQueries.
const std::string kXtermVt340 = "\033[?1;0;1024S\033[?2;0;800;500S\033[?63;1;2;4;6;9;15;16;22;28c";
const std::string kKitty = "\033_Gi=31;OK\033\\\033[4;399;640t\033[6;19;10t\033[?62;c";
const std::string kXtermPlain = "\033[?1;3S\033[?2;3S\033[?64;1;2;6;9;15;16;17;18;21;22;28c";

TEST(TerminalAnswers, WhatRealTerminalsSay) {
    const AnswerScan xterm = ScanAnswers(kXtermVt340, false);
    EXPECT_TRUE(xterm.answers.primaryAttributes);
    EXPECT_TRUE(xterm.answers.sixel);
    EXPECT_FALSE(xterm.answers.kitty);
    EXPECT_EQ(xterm.answers.colourRegisters, 1024);
    EXPECT_EQ(xterm.answers.sixelLimit, (PixelSize{800, 500}));
    EXPECT_EQ(xterm.answers.attributes, (std::vector<int>{63, 1, 2, 4, 6, 9, 15, 16, 22, 28}));
    EXPECT_EQ(xterm.typed, "");
    EXPECT_EQ(xterm.unfinished, 0u);

    const AnswerScan kitty = ScanAnswers(kKitty, false);
    EXPECT_TRUE(kitty.answers.kitty);
    EXPECT_FALSE(kitty.answers.sixel);
    EXPECT_EQ(kitty.answers.cell, (PixelSize{10, 19}));
    EXPECT_EQ(kitty.answers.textArea, (PixelSize{640, 399}));
    EXPECT_EQ(kitty.typed, "");

    // Failures to the graphics questions leave them unanswered.
    const AnswerScan plain = ScanAnswers(kXtermPlain, false);
    EXPECT_TRUE(plain.answers.primaryAttributes);
    EXPECT_FALSE(plain.answers.sixel);
    EXPECT_EQ(plain.answers.colourRegisters, 0);
    EXPECT_EQ(plain.answers.sixelLimit, (PixelSize{}));
    EXPECT_EQ(plain.typed, "");
}

TEST(TerminalAnswers, SixelOnlyFromVt200ClassTerminals) {
    struct Case {
        const char* answer;
        bool sixel;
    };
    const Case cases[] = {
        {"\033[?62;4c", true},        {"\033[?65;1;4;22c", true},
        {"\033[?4;6c", false},       // a VT132: 4 is its class
        {"\033[?1;2c", false},       // a VT100 with options
        {"\033[?6c", false},         // the Linux console
        {"\033[?62;14;44c", false},  // 4 as part of a number is not 4
        {"\033[?64;1;2;6;9c", false},
    };
    for (const Case& c : cases) {
        const AnswerScan scan = ScanAnswers(c.answer, false);
        EXPECT_TRUE(scan.answers.primaryAttributes) << c.answer + 1;
        EXPECT_EQ(scan.answers.sixel, c.sixel) << c.answer + 1;
        EXPECT_EQ(scan.typed, "");
    }
}

TEST(TerminalAnswers, KittyAnswersOnlyCountWhenOkForOurQuery) {
    EXPECT_TRUE(ScanAnswers("\033_Gi=31;OK\033\\", false).answers.kitty);
    EXPECT_FALSE(ScanAnswers("\033_Gi=31;ENOTSUPPORTED:no\033\\", false).answers.kitty);
    EXPECT_FALSE(ScanAnswers("\033_Gi=7;OK\033\\", false).answers.kitty);
    EXPECT_FALSE(ScanAnswers("\033_Gi=310;OK\033\\", false).answers.kitty);
    EXPECT_TRUE(ScanAnswers("\033_Gp=2,i=31;OK\033\\", false).answers.kitty);
    for (const char* answer : {"\033_Gi=31;OK\033\\", "\033_Gi=7;EINVAL\033\\"})
        EXPECT_EQ(ScanAnswers(answer, false).typed, "") << answer + 1;
}

// Keys typed before, between and after the answers keep their bytes and
// their order; no byte of an answer is left among them.
TEST(TerminalAnswers, TypedBytesAroundTheAnswers) {
    const std::string cursorUp = "\033OA";
    const std::string ctrlLeft = "\033[1;5D";
    const std::string f5 = "\033[15~";
    const std::string input = "ab" + cursorUp + kKitty.substr(0, 12) + "\033" + "x" + kXtermVt340 +
                              ctrlLeft + f5 + "\xC3\xA9" + "\033";
    const AnswerScan scan = ScanAnswers(input, true);
    EXPECT_EQ(scan.typed, "ab" + cursorUp + "\033x" + ctrlLeft + f5 + "\xC3\xA9\033");
    EXPECT_TRUE(scan.answers.kitty);
    EXPECT_TRUE(scan.answers.sixel);
}

TEST(TerminalAnswers, SequencesCutOffAtTheEnd) {
    struct Case {
        std::string input;
        std::size_t unfinished;
        std::string typedAtTheEnd;  // with inputEnded
    };
    const Case cases[] = {
        {"x\033", 1, "x\033"},    // Esc, or the start of an answer
        {"x\033[?63;1", 7, "x"},  // only an answer starts so
        {"x\033[", 2, "x\033["},  // a key may start so
        {"x\033[1;5", 5, "x\033[1;5"}, {"x\033[6;19", 6, "x\033[6;19"},
        {"x\033_Gi=31;OK", 10, "x"},   {"x\033_Gi=31;OK\033", 11, "x"},
        {"x\033_y", 3, "x\033_y"},  // Alt+_ and a key
    };
    for (const Case& c : cases) {
        const AnswerScan open = ScanAnswers(c.input, false);
        EXPECT_EQ(open.typed, "x") << c.input.substr(1);
        EXPECT_EQ(open.unfinished, c.unfinished) << c.input.substr(1);
        const AnswerScan ended = ScanAnswers(c.input, true);
        EXPECT_EQ(ended.typed, c.typedAtTheEnd) << c.input.substr(1);
        EXPECT_EQ(ended.unfinished, 0u);
    }
}

// Whatever is cut off where, a scan never calls typed what a longer input
// shows to be an answer, nor loses a typed byte: each prefix's typed bytes
// are a prefix of the whole input's.
TEST(TerminalAnswers, EveryPrefixAgreesWithTheWhole) {
    const std::string input = "q\033OB" + kKitty + "w" + kXtermVt340 + "\033[1;5De";
    const std::string whole = ScanAnswers(input, true).typed;
    EXPECT_EQ(whole, "q\033OBw\033[1;5De");
    for (std::size_t n = 0; n <= input.size(); ++n) {
        const AnswerScan scan = ScanAnswers(std::string_view(input).substr(0, n), false);
        EXPECT_EQ(whole.compare(0, scan.typed.size(), scan.typed), 0) << n;
        EXPECT_LE(scan.unfinished, n);
    }
}

TEST(TerminalAnswers, OverlongOrBrokenSequencesAreTyped) {
    const std::string longCsi = "\033[" + std::string(100, '1') + "t";
    EXPECT_EQ(ScanAnswers(longCsi, false).typed, longCsi);
    EXPECT_EQ(ScanAnswers("\033[1\x01"
                          "A",
                          false)
                  .typed,
              "\033[1\x01"
              "A");
    // An unfinished program command ends where a new sequence starts.
    const AnswerScan cut = ScanAnswers("\033_Gi=31;O\033[?62;4c", false);
    EXPECT_TRUE(cut.answers.sixel);
    EXPECT_EQ(cut.typed, "");
    // Past the longest report an unended one no longer holds input back.
    const std::string longApc = "\033_G" + std::string(20000, 'a');
    EXPECT_EQ(ScanAnswers(longApc, false).unfinished, 0u);
    EXPECT_EQ(ScanAnswers("\033[?" + std::string(20, '9') + "c", false).answers.attributes,
              (std::vector<int>{1'000'000}));
}

// Long and unasked reports are answers all the same: dropped, never keys.
TEST(TerminalAnswers, LongAndUnaskedReportsAreNoKeys) {
    const struct {
        const char* what;
        std::string input;
    } cases[] = {
        {"a 10 KB attributes answer", "\033[?" + std::string(10000, '1') + "c"},
        {"a kitty answer over 1 KB", "\033_Gi=9;" + std::string(3000, 'E') + "\033\\"},
        {"a DCS string", "\033P1$r0m\033\\"},
        {"an OSC string ended by BEL", "\033]11;rgb:0000/0000/0000\a"},
        {"an OSC string ended by ST", "\033]10;rgb:ffff/ffff/ffff\033\\"},
    };
    for (const auto& c : cases) {
        const std::string input = "a" + c.input + "b" + kXtermVt340;
        const AnswerScan scan = ScanAnswers(input, true);
        EXPECT_EQ(scan.typed, "ab") << c.what;
        EXPECT_TRUE(scan.answers.sixel) << c.what;
        // Cut anywhere in it, it holds back what may still be an answer.
        for (std::size_t n : {std::size_t{3}, c.input.size() / 2, c.input.size()})
            EXPECT_EQ(ScanAnswers(std::string_view(input).substr(0, n), false).typed, "a")
                << c.what << " cut at " << n;
    }
    // Alt+P and Alt+] with keys after them, no string's end: typed.
    EXPECT_EQ(ScanAnswers("\033Px", true).typed, "\033Px");
    EXPECT_EQ(ScanAnswers("\033]y\033[A", true).typed, "\033]y\033[A");
}

TEST(TerminalAnswers, QueriesEndWithPrimaryAttributes) {
    const std::string all = CapabilityQueries(true);
    EXPECT_EQ(all.rfind("\033_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\033\\", 0), 0u);
    for (const char* query : {"\033[?1;1;0S", "\033[?2;1;0S", "\033[14t", "\033[16t"})
        EXPECT_NE(all.find(query), std::string::npos) << query + 1;
    EXPECT_EQ(all.substr(all.size() - 3), "\033[c");
    EXPECT_EQ(CapabilityQueries(false).find("\033_G"), std::string::npos);
}

// --- Typed bytes as keys -----------------------------------------------------

int FakeKeyTable(std::string_view sequence) {
    static const std::map<std::string, int> keys = {
        {"\033OA", 0403},   {"\033[A", 0403}, {"\033[1;5D", 0x7100},
        {"\033[15~", 0415}, {"\177", 0407},
    };
    int answer = 0;
    for (const auto& [bytes, code] : keys) {
        if (bytes == sequence) return code;
        if (bytes.size() > sequence.size() && bytes.compare(0, sequence.size(), sequence) == 0)
            answer = -1;
    }
    return answer;
}

}  // namespace

void PrintTo(const TypedKey& key, std::ostream* out) {
    *out << (key.isKeyCode ? "key " : "char ") << key.code;
}

namespace {

// Keys right behind each other are still two keys.
TEST(TypedKeys, KeySequencesElseOneCharacter) {
    const std::vector<TypedKey> keys = DecodeTypedBytes(
        "a\033OA\xC3\xA9\033\033[1;5Dz\033[15~\177\033x\033[A\033[Ag\033[", FakeKeyTable);
    const std::vector<TypedKey> expected = {
        {false, 'a'}, {true, 0403}, {false, 0xE9}, {false, 27}, {true, 0x7100},
        {false, 'z'}, {true, 0415}, {true, 0407},  {false, 27}, {false, 'x'},
        {true, 0403}, {true, 0403}, {false, 'g'},  {false, 27}, {false, '['},
    };
    EXPECT_EQ(keys, expected);
}

TEST(TypedKeys, BytesThatAreNotUtf8) {
    const std::vector<TypedKey> keys = DecodeTypedBytes(
        "\xFF"
        "b\xC3"
        "c\xE2\x82\xAC\xC0\xAF\xED\xA0\x80\xC3",
        FakeKeyTable);
    const std::vector<TypedKey> expected = {
        {false, -1}, {false, 'b'}, {false, -1}, {false, 'c'}, {false, 0x20AC},  // €
        {false, -1}, {false, -1},                                               // overlong /
        {false, -1}, {false, -1},  {false, -1},                                 // a surrogate
        {false, -1},
    };
    EXPECT_EQ(keys, expected);
}

// --- The exchange ---------------------------------------------------------

class Exchange : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, fds_), 0); }
    void TearDown() override {
        if (player_.joinable()) player_.join();
        close(fds_[0]);
        close(fds_[1]);
    }
    int program() const { return fds_[0]; }
    int terminal() const { return fds_[1]; }

    // The terminal's side: reads the queries, then writes each reply in turn.
    void Play(const std::vector<std::string>& replies) {
        const std::size_t length = CapabilityQueries(true).size();
        player_ = std::thread([this, length, replies] {
            std::string got(length, '\0');
            std::size_t have = 0;
            while (have < length) {
                const ssize_t n = read(terminal(), got.data() + have, length - have);
                if (n <= 0) return;
                have += std::size_t(n);
            }
            queriesSeen_ = got;
            for (const std::string& reply : replies)
                if (write(terminal(), reply.data(), reply.size()) < 0) return;
        });
    }

    int fds_[2] = {-1, -1};
    std::thread player_;
    std::string queriesSeen_;
};

// The answer to the last query ends the exchange, long before the limit.
TEST_F(Exchange, EndsWithThePrimaryAttributes) {
    Play({"k\033[A", kXtermVt340.substr(0, 20), kXtermVt340.substr(20), "z"});
    const ProbeOutcome outcome =
        AskTerminal(program(), program(), CapabilityQueries(true), std::chrono::seconds(60));
    player_.join();
    EXPECT_EQ(queriesSeen_, CapabilityQueries(true));
    EXPECT_TRUE(outcome.answers.sixel);
    EXPECT_EQ(outcome.answers.sixelLimit, (PixelSize{800, 500}));
    // "z" came after the end, or with the last answer: either way it is no answer.
    EXPECT_TRUE(outcome.typed == "k\033[A" || outcome.typed == "k\033[Az") << outcome.typed;
    EXPECT_LT(outcome.milliseconds, 60'000.0);
}

// No time at all: what is there is taken, the rest is left for the keys.
TEST_F(Exchange, GivesUpAtTheLimit) {
    ASSERT_EQ(write(terminal(), "ab\033[?6", 6), 6);
    const ProbeOutcome outcome =
        AskTerminal(program(), program(), CapabilityQueries(false), std::chrono::milliseconds(0));
    EXPECT_FALSE(outcome.answers.primaryAttributes);
    EXPECT_EQ(outcome.typed, "ab");  // the cut-off answer is dropped
}

// A terminal (or garbage) that never stops sending: the exchange reads a
// bounded amount and ends, the rest left unread.
TEST_F(Exchange, AnEndlessBurstIsReadOnlyInPart) {
    std::atomic<bool> stop{false};
    player_ = std::thread([this, &stop] {
        const std::string burst(4096, 'x');
        while (!stop.load())
            if (send(terminal(), burst.data(), burst.size(), MSG_NOSIGNAL) < 0) return;
    });
    const ProbeOutcome outcome =
        AskTerminal(program(), program(), CapabilityQueries(false), std::chrono::seconds(60));
    stop.store(true);
    shutdown(program(), SHUT_RDWR);  // the player's send ends
    player_.join();
    EXPECT_FALSE(outcome.answers.primaryAttributes);
    EXPECT_GE(outcome.typed.size(), 4096u);
    EXPECT_LE(outcome.typed.size(), 128u * 1024);
}

// An answer the deadline cuts in two is waited for, not made into keys.
TEST_F(Exchange, AnAnswerCutByTheDeadlineIsStillAnAnswer) {
    const std::string first = "a\033[4;35";
    ASSERT_EQ(write(terminal(), first.data(), first.size()), ssize_t(first.size()));
    player_ = std::thread([this] {
        // The rest once the program has read the first part (nothing of it
        // is left in the socket), so it comes after the deadline.
        for (int i = 0; i < 5'000'000; ++i) {
            int unread = 0;
            if (ioctl(terminal(), SIOCOUTQ, &unread) != 0 || unread == 0) break;
            std::this_thread::yield();
        }
        const std::string rest = "0;640t\033[?62;4c";
        (void)write(terminal(), rest.data(), rest.size());
    });
    // A long grace, so that a busy machine's slow thread changes nothing;
    // the attributes answer ends the wait at once.
    const ProbeOutcome outcome =
        AskTerminal(program(), program(), CapabilityQueries(false), std::chrono::milliseconds(0),
                    std::chrono::seconds(30));
    player_.join();
    EXPECT_EQ(outcome.typed, "a");
    EXPECT_EQ(outcome.answers.textArea, (PixelSize{640, 350}));
}

}  // namespace
}  // namespace charvo::terminal

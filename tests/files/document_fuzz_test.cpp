// Thousands of random and damaged document files through the reader and the
// start-up load. Each result is checked against a plain byte-by-byte reading
// of the file as the format describes it, and must save and load back
// unchanged.
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>

#include "document/chart_document.h"
#include "files/document_file.h"
#include "platform/headless/headless_display.h"
#include "shell/main_program.h"
#include "shell/program.h"
#include "support/headless_run.h"

namespace charvo {
namespace {

using test::TempDir;

constexpr char kCR = 13;
constexpr char kLF = 10;
constexpr char kEnd = 26;

// The reading rule, one byte at a time: a slot takes bytes up to a CR, the
// end of the data (a Ctrl-Z or the end of the file) or its width; the rest
// of the line up to and including a CR is passed over, and one LF after it.
ChartDocument ReadByTheRule(const std::string& bytes) {
    ChartDocument doc;
    std::size_t pos = 0;
    bool ended = false;
    auto atEnd = [&] {
        if (!ended && (pos >= bytes.size() || bytes[pos] == kEnd)) ended = true;
        return ended;
    };
    for (int k = 1; k <= kStoreLines; ++k) {
        std::string text;
        bool sawCR = false;
        while (static_cast<int>(text.size()) < StoreSlot(k).Width() && !atEnd()) {
            const char c = bytes[pos++];
            if (c == kCR) {
                sawCR = true;
                break;
            }
            text += c;
        }
        SetStoreText(doc, k, text);
        while (!sawCR && !atEnd())
            sawCR = bytes[pos++] == kCR;
        if (!atEnd() && bytes[pos] == kLF) ++pos;
    }
    return doc;
}

char SpecialOrAny(std::mt19937& random) {
    const char special[] = {kCR, kLF, kEnd, '\0', '\xFF'};
    return random() % 2 == 0 ? special[random() % 5] : static_cast<char>(random());
}

std::string RandomBytes(std::mt19937& random) {
    std::string bytes(random() % 3000, '\0');
    for (char& b : bytes)
        b = random() % 4 == 0 ? SpecialOrAny(random) : static_cast<char>(random());
    return bytes;
}

// A few damages to a good file: changed, inserted or lost bytes, a cut end,
// a repeated piece.
std::string Mutated(std::string bytes, std::mt19937& random) {
    const int damages = 1 + static_cast<int>(random() % 4);
    for (int i = 0; i < damages; ++i) {
        const std::size_t at = bytes.empty() ? 0 : random() % bytes.size();
        const std::size_t length = std::min<std::size_t>(bytes.size() - at, random() % 40);
        switch (random() % 5) {
            case 0:
                if (!bytes.empty()) bytes[at] = SpecialOrAny(random);
                break;
            case 1:
                bytes.insert(at, 1, SpecialOrAny(random));
                break;
            case 2:
                bytes.erase(at, length);
                break;
            case 3:
                bytes.resize(at);
                break;
            default:
                bytes.insert(at, bytes.substr(at, length));
                break;
        }
    }
    return bytes;
}

// The save text of what `name` reads as, or nothing when it does not load.
// Slots never hold a CR, so equal texts mean equal documents.
std::optional<std::string> Load(const TempDir& dir, const char* name, bool strict) {
    DocumentFile file;
    ChartDocument doc;
    if (!FileExists(file, name, dir.path()) || !ReadDocument(file, doc, strict))
        return std::nullopt;
    return DocumentText(doc);
}

TEST(DocumentFuzzTest, DamagedFilesLoadByTheRuleAndSaveBackUnchanged) {
    TempDir dir;
    ChartDocument defaults;
    DocumentRunState run;
    ResetDocument(defaults, run);
    ChartDocument full;
    for (int k = 1; k <= kStoreLines; ++k)
        SetStoreText(full, k,
                     std::string(static_cast<std::size_t>(StoreSlot(k).Width()), 'a' + k % 26));
    const std::string seeds[] = {DocumentText(defaults), DocumentText(full)};

    std::mt19937 random(1985);
    HeadlessDisplay display;
    for (int round = 0; round < 1500; ++round) {
        const std::string bytes =
            round % 3 == 0 ? RandomBytes(random) : Mutated(seeds[round % 2], random);
        dir.Write("FUZZ.CVO", bytes);

        const std::optional<std::string> strict = Load(dir, "FUZZ.CVO", true);
        ASSERT_TRUE(strict) << "round " << round;
        ASSERT_EQ(*strict, DocumentText(ReadByTheRule(bytes))) << "round " << round;
        if (round % 4 == 0) {
            ASSERT_EQ(Load(dir, "FUZZ.CVO", false), strict) << "round " << round;
        }

        // Whatever was read saves and reads back exactly.
        dir.Write("AGAIN.CVO", *strict);
        ASSERT_EQ(Load(dir, "AGAIN.CVO", true), strict) << "round " << round;

        if (round % 8 == 0) {
            Program p(display, dir.path());
            StartUp(p, std::string("fuzz"));
            ASSERT_EQ(DocumentText(p.doc), *strict) << "round " << round;
            ASSERT_EQ(p.run.CurrentFileName, "fuzz.CVO");
            ASSERT_FALSE(p.documentFile.IsOpen());
        }
    }
}

}  // namespace
}  // namespace charvo

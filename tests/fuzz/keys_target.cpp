// Fuzz target: the input is a key script (clicks, wheel turns and pastes
// among its keys), optionally followed by a line "@DOC" and the bytes of a
// document. The whole program runs on the checking headless display in a
// scratch folder that holds that document
// (as DOC.CVO, the start-up document) beside two fixed ones, so that Save,
// Get, Directory, Reset and the printer file all work on real files.
// A run reads at most kMostKeys keys; the fuzzer's own timeout catches a
// run that takes too long in real time.
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "document/chart_document.h"
#include "document/document_slots.h"
#include "files/document_file.h"
#include "fuzz/checking_display.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/scratch_folder.h"
#include "platform/headless/key_script.h"
#include "shell/main_program.h"
#include "shell/program.h"

namespace charvo::fuzz {
namespace {

constexpr std::size_t kMostKeys = 4000;
constexpr std::string_view kDocumentMark = "\n@DOC\n";

// A pie of five slices, one of them negative, for Get and Directory to find.
std::string PieDocument() {
    ChartDocument doc;
    DocumentRunState run;
    ResetDocument(doc, run);
    doc[slots::ChartTypeLetter] = "I";
    const char* values[] = {"30", "20", "-10", "25", "15"};
    const char* names[] = {"Rent", "Food", "Loss", "Car", "Fun"};
    for (int i = 1; i <= 5; ++i) {
        doc[slots::Value(1, i)] = values[i - 1];
        doc[slots::ItemName(i)] = names[i - 1];
    }
    doc[slots::TitleText(Title::First)] = "Where it went";
    return DocumentText(doc);
}

std::string EmptyDocument() {
    ChartDocument doc;
    DocumentRunState run;
    ResetDocument(doc, run);
    return DocumentText(doc);
}

struct Input {
    std::string_view script;
    std::optional<std::string_view> document;
};

Input Split(std::string_view bytes) {
    const std::size_t mark = bytes.find(kDocumentMark);
    if (mark == std::string_view::npos) return {bytes, std::nullopt};
    return {bytes.substr(0, mark), bytes.substr(mark + kDocumentMark.size())};
}

void LayOut(const ScratchFolder& folder, const Input& input) {
    static const std::string pie = PieDocument();
    static const std::string empty = EmptyDocument();
    folder.Clear();
    folder.Write("PIE.CVO", pie);
    folder.Write("OTHER.CVO", empty);
    if (input.document) folder.Write("DOC.CVO", *input.document);
}

// How many inputs were run as key scripts and how many were no key script,
// told every so often and at the end, so that a run's figure counts only
// the first (libFuzzer ends its runs without the destructors).
struct Counts {
    long scripts = 0;
    long refused = 0;
    void Tell() const {
        std::fprintf(stderr, "keys target: %ld key scripts run, %ld inputs were no key script\n",
                     scripts, refused);
    }
    void Count(bool script) {
        ++(script ? scripts : refused);
        if ((scripts + refused) % 10000 == 0) Tell();
    }
    ~Counts() { Tell(); }
};

Counts& TheCounts() {
    static Counts counts;
    return counts;
}

}  // namespace
}  // namespace charvo::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace charvo;
    static const fuzz::ScratchFolder folder;
    const fuzz::Input input = fuzz::Split({reinterpret_cast<const char*>(data), size});
    std::vector<InputEvent> keys;
    try {
        keys = ParseInputScript(input.script);
    } catch (const KeyScriptError&) {
        fuzz::TheCounts().Count(false);
        return -1;  // not a key script: the fuzzer keeps no such input
    }
    fuzz::TheCounts().Count(true);
    if (keys.size() > fuzz::kMostKeys) keys.resize(fuzz::kMostKeys);
    fuzz::LayOut(folder, input);
    const fuzz::WorkingIn workingIn(folder);

    fuzz::CheckingDisplay display(std::move(keys), folder);
    auto program = std::make_unique<Program>(display, folder.path());
    display.Watch(*program);
    try {
        MainProgram(*program, input.document ? std::optional<std::string>("DOC") : std::nullopt);
    } catch (const NoMoreKeys&) {
        // The script ran out before Quit: the usual end of a fuzzed run.
    }
    fuzz::CheckProgram(*program);
    FUZZ_CHECK(folder.Untouched(), "something was written outside the scratch folder");
    return 0;
}

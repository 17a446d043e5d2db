// Fuzz target: the input is whatever a terminal sends back while it is
// asked about itself, answers and typed keys mixed. The scan must account
// for every byte, agree with itself on a cut-off input, and the typed bytes
// must decode into keys.
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "platform/terminal/terminal_answers.h"

namespace charvo::fuzz {
namespace {

using terminal::AnswerScan;
using terminal::ScanAnswers;

// A few keys of a terminal's table, with the prefixes that begin them.
int SmallKeyTable(std::string_view sequence) {
    static const std::string_view keys[] = {"\033[A", "\033OB", "\033[1;5D", "\033[15~", "\177"};
    int answer = 0;
    for (std::size_t i = 0; i < std::size(keys); ++i) {
        if (keys[i] == sequence) return 0400 + static_cast<int>(i);
        if (keys[i].size() > sequence.size() && keys[i].substr(0, sequence.size()) == sequence)
            answer = -1;
    }
    return answer;
}

bool StartsWith(const std::string& whole, const std::string& part) {
    return whole.compare(0, part.size(), part) == 0;
}

}  // namespace
}  // namespace charvo::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace charvo::fuzz;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const AnswerScan ended = ScanAnswers(input, true);
    FUZZ_CHECK(ended.unfinished == 0, "an ended input left bytes unfinished");
    FUZZ_CHECK(ended.typed.size() <= size, "more typed bytes than came in");

    const AnswerScan open = ScanAnswers(input, false);
    FUZZ_CHECK(open.typed.size() + open.unfinished <= size, "bytes counted twice");
    FUZZ_CHECK(StartsWith(ended.typed, open.typed),
               "the end of the input changed what came before");
    // Any cut: what it calls typed, the whole input calls typed too.
    const std::size_t cut = size == 0 ? 0 : data[0] % (size + 1);
    for (const std::size_t n : {cut, size / 2}) {
        const AnswerScan part = ScanAnswers(input.substr(0, n), false);
        FUZZ_CHECK(part.unfinished <= n, "more unfinished bytes than there are");
        FUZZ_CHECK(StartsWith(ended.typed, part.typed), "a cut input typed other bytes");
    }
    FUZZ_CHECK(open.answers.attributes.size() <= size, "more attributes than bytes");

    const auto keys = charvo::terminal::DecodeTypedBytes(ended.typed, SmallKeyTable);
    FUZZ_CHECK(keys.size() <= ended.typed.size(), "more keys than typed bytes");
    for (const auto& key : keys)
        FUZZ_CHECK(key.isKeyCode ? key.code >= 0400 : key.code >= -1 && key.code <= 0x10FFFF,
                   "a typed key of no code");
    return 0;
}

// The chart as kitty graphics commands: base64, chunks, one image id.
#include "platform/terminal/kitty_image.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/terminal/kitty_test_support.h"

namespace charvo::terminal {
namespace {

TEST(KittyImage, Base64OfEveryTailLength) {
    const std::string text = "foobar";
    const char* expected[] = {"", "Zg==", "Zm8=", "Zm9v", "Zm9vYg==", "Zm9vYmE=", "Zm9vYmFy"};
    for (std::size_t n = 0; n <= text.size(); ++n) {
        EXPECT_EQ(Base64(reinterpret_cast<const std::uint8_t*>(text.data()), n), expected[n]);
    }
    const std::vector<std::uint8_t> high = {0xFF, 0xFE, 0x00, 0x80};
    EXPECT_EQ(Base64(high.data(), high.size()), "//4AgA==");
}

std::vector<std::uint8_t> Bytes(std::size_t n) {
    std::vector<std::uint8_t> bytes(n);
    for (std::size_t i = 0; i < n; ++i)
        bytes[i] = std::uint8_t(i * 37 + i / 251);
    return bytes;
}

// Sizes around the chunk boundaries: 3072 bytes are exactly one full chunk.
TEST(KittyImage, ChunksKeepTheProtocolsRules) {
    for (std::size_t size : {1u, 3071u, 3072u, 3073u, 6144u, 10000u}) {
        const std::vector<std::uint8_t> png = Bytes(size);
        const std::string sequence = KittyPngImage(png, 80, 25);
        EXPECT_EQ(KittyPayload(sequence), png) << size;
        const std::vector<KittyCommand> commands = KittyCommands(sequence);
        EXPECT_EQ(commands.size(), (size + 3071) / 3072) << size;
        // Shown at once over 80x25 cells under the chart's id, without an
        // answer and without moving the cursor.
        const std::string& first = commands.front().control;
        for (const char* key : {"a=T", "f=100", "i=4711", "q=2", "C=1", "c=80", "r=25"}) {
            EXPECT_NE(("," + first + ",").find("," + std::string(key) + ","), std::string::npos)
                << key << " in " << first;
        }
        // The protocol's overhead: base64 and a few bytes a chunk.
        EXPECT_LE(sequence.size(), size * 4 / 3 + 64 + 16 * commands.size()) << size;
    }
}

TEST(KittyImage, RemovalNamesOnlyTheChart) {
    EXPECT_EQ(KittyChartRemoval(), "\033_Ga=d,d=I,i=4711,q=2\033\\");
}

}  // namespace
}  // namespace charvo::terminal

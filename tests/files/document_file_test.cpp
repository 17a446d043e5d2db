#include "files/document_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>

namespace charvo {
namespace {

namespace fs = std::filesystem;

// The file format's tests: they name slots by table and index and lines by
// number, as what each line of a file becomes is what they check.

// A fresh directory per test, removed afterwards.
class DocumentFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::random_device random;
        dir_ = fs::temp_directory_path() / ("charvo-" + std::string(info->name()) + "-" +
                                            std::to_string(random()) + std::to_string(random()));
        ASSERT_TRUE(fs::create_directory(dir_));
    }
    void TearDown() override {
        file_.Close();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    void Write(const std::string& name, std::string_view bytes) {
        std::ofstream out(dir_ / name, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        ASSERT_TRUE(out.good());
    }

    // Opens `name` the way the dialogs do and reads it into `doc_`.
    bool Load(const std::string& name, bool strict = true) {
        if (!FileExists(file_, name, dir_)) return false;
        const bool ok = ReadDocument(file_, doc_, strict);
        file_.Close();
        return ok;
    }

    // What `name` resolves to, relative to the test directory.
    std::string Resolved(std::string_view name) {
        return fs::relative(ResolveDocumentName(dir_, name), dir_).string();
    }

    // The first byte of the file `FileExists` left open.
    std::string FirstByteOfOpenFile() {
        const int c = std::fgetc(file_.Handle());
        return c == EOF ? std::string() : std::string(1, static_cast<char>(c));
    }

    // A document where slot k holds a text of its own, as long as the slot allows.
    static ChartDocument NumberedDocument() {
        ChartDocument doc;
        for (int k = 1; k <= kStoreLines; ++k) {
            std::string text = "#" + std::to_string(k) + ":abcdefghijklmnopqrstuvwxyz0123456789!?";
            if (k % 7 == 0) text.clear();
            SetStoreText(doc, k, text);
        }
        // Bytes that are ordinary in a line: NUL, LF alone, code page 437 letters.
        doc.Slot40[2] = std::string_view("a\0b\nc\xAE\xAF\xFF", 8);
        doc.Slot1[5] = "\n";
        return doc;
    }

    static std::string SaveText(const ChartDocument& doc, int lines = kStoreLines) {
        std::string text;
        for (int k = 1; k <= lines; ++k) {
            text += StoreText(doc, k);
            text += "\r\n";
        }
        return text;
    }

    static ChartDocument DefaultDocument() {
        ChartDocument doc;
        DocumentRunState run;
        ResetDocument(doc, run);
        return doc;
    }

    void ExpectSlotsEmptyFrom(int first) {
        for (int k = first; k <= kStoreLines; ++k)
            EXPECT_TRUE(StoreText(doc_, k).empty()) << "k=" << k << " holds " << StoreText(doc_, k);
    }

    fs::path dir_;
    DocumentFile file_;
    ChartDocument doc_ = DefaultDocument();
};

TEST_F(DocumentFileTest, SavedDocumentReadsBackSlotForSlot) {
    const ChartDocument saved = NumberedDocument();
    Write("SALES.CVO", SaveText(saved));
    ASSERT_TRUE(Load("SALES.CVO"));
    for (int k = 1; k <= kStoreLines; ++k)
        EXPECT_EQ(StoreText(doc_, k), StoreText(saved, k)) << k;
}

TEST_F(DocumentFileTest, ShortFileFillsItsLinesAndEmptiesTheRest) {
    const ChartDocument saved = NumberedDocument();
    Write("SHORT.CVO", SaveText(saved, 100));
    ASSERT_TRUE(Load("SHORT.CVO"));
    for (int k = 1; k <= 100; ++k)
        EXPECT_EQ(StoreText(doc_, k), StoreText(saved, k)) << k;
    ExpectSlotsEmptyFrom(101);  // the defaults (labels, rooms) are gone too
}

TEST_F(DocumentFileTest, EmptyFileEmptiesEverySlot) {
    Write("EMPTY.CVO", "");
    ASSERT_TRUE(Load("EMPTY.CVO"));
    ExpectSlotsEmptyFrom(1);
}

TEST_F(DocumentFileTest, LongLinesKeepTheirFirstCharacters) {
    std::string text;
    for (int k = 1; k <= kStoreLines; ++k)
        text +=
            (k == 443 ? "123456789012" : "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") +
            std::string("\r\n");
    Write("LONG.CVO", text);
    ASSERT_TRUE(Load("LONG.CVO"));
    EXPECT_EQ(doc_.Slot1[1].view(), "A");
    EXPECT_EQ(doc_.Slot1[170].view(), "A");
    EXPECT_EQ(doc_.Slot2[1].view(), "AB");
    EXPECT_EQ(doc_.Slot3[72].view(), "ABC");
    EXPECT_EQ(doc_.Slot9[1].view(), "123456789");
    EXPECT_EQ(doc_.Slot9[2].view(), "ABCDEFGHI");
    EXPECT_EQ(doc_.Slot40[14].view(), "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmn");
}

TEST_F(DocumentFileTest, LineEndsOtherThanCrLf) {
    const struct {
        const char* name;
        std::string bytes;
        std::string slot1, slot2, slot3;
    } cases[] = {
        // No LF after the CR: the CR alone ends the line.
        {"cr only", "a\rb\rc\r", "a", "b", "c"},
        // Only one LF after a CR belongs to the line end; a second one starts
        // the next line "\nb" as data.
        {"cr lf lf", "a\r\n\nb\r\nc\r\n", "a", "\n", "c"},
        // A second CR is an empty line.
        {"cr cr lf", "a\r\r\nb\r\n", "a", "", "b"},
        // LF alone is an ordinary character: no line ends at all after "a".
        {"lf only", "a\nb\nc\n", "a", "", ""},
        // The last line may lack its line end.
        {"no final end", "a\r\nb\r\nc", "a", "b", "c"},
    };
    for (const auto& c : cases) {
        Write("ENDS.CVO", c.bytes);
        ASSERT_TRUE(Load("ENDS.CVO")) << c.name;
        EXPECT_EQ(doc_.Slot1[1].view(), c.slot1) << c.name;
        EXPECT_EQ(doc_.Slot1[2].view(), c.slot2) << c.name;
        EXPECT_EQ(doc_.Slot1[3].view(), c.slot3) << c.name;
        ExpectSlotsEmptyFrom(4);
    }
}

TEST_F(DocumentFileTest, LfInsideAWideSlotIsKept) {
    std::string text;
    for (int k = 1; k <= 442; ++k)
        text += "x\r";
    text += "ab\ncd\r\nnext\r\n";
    Write("LF.CVO", text);
    ASSERT_TRUE(Load("LF.CVO"));
    EXPECT_EQ(doc_.Slot9[1].view(), "ab\ncd");
    EXPECT_EQ(doc_.Slot9[2].view(), "next");
}

TEST_F(DocumentFileTest, CtrlZEndsTheData) {
    const ChartDocument saved = NumberedDocument();
    std::string text = SaveText(saved);
    // Line 200 (Slot2[30]) is "#2" in the file; put the end mark after its first character.
    const std::size_t line200 = [&] {
        std::size_t pos = 0;
        for (int k = 1; k < 200; ++k)
            pos = text.find("\r\n", pos) + 2;
        return pos;
    }();
    text.insert(line200 + 1, 1, '\x1A');
    Write("CTRLZ.CVO", text);
    ASSERT_TRUE(Load("CTRLZ.CVO"));
    for (int k = 1; k < 200; ++k)
        EXPECT_EQ(StoreText(doc_, k), StoreText(saved, k)) << k;
    EXPECT_EQ(doc_.Slot2[30].view(), "#");
    ExpectSlotsEmptyFrom(201);
}

TEST_F(DocumentFileTest, CtrlZInTheCutOffPartOfALineEndsTheData) {
    Write("CTRLZ.CVO",
          "ab\x1A"
          "c\r\nd\r\n");
    ASSERT_TRUE(Load("CTRLZ.CVO"));
    EXPECT_EQ(doc_.Slot1[1].view(), "a");
    ExpectSlotsEmptyFrom(2);
}

TEST_F(DocumentFileTest, RandomBytesLoadWithoutHarm) {
    std::mt19937 random(20240601);
    for (int round = 0; round < 20; ++round) {
        std::string bytes(static_cast<std::size_t>(random() % 60000), '\0');
        // Favour the bytes the reader treats specially.
        for (char& b : bytes) {
            const unsigned r = random() % 16;
            b = r == 0 ? '\r' : r == 1 ? '\n' : r == 2 ? '\0' : static_cast<char>(random());
        }
        Write("RANDOM.CVO", bytes);
        ASSERT_TRUE(Load("RANDOM.CVO")) << round;
        for (int k = 1; k <= kStoreLines; ++k) {
            const std::string_view text = StoreText(doc_, k);
            ASSERT_LE(text.size(), static_cast<std::size_t>(StoreSlot(k).Width()));
            EXPECT_EQ(text.find('\r'), std::string_view::npos) << round << " k=" << k;
            EXPECT_EQ(text.find('\x1A'), std::string_view::npos) << round << " k=" << k;
        }
    }
}

TEST_F(DocumentFileTest, ReadingStopsAfterTheLastLine) {
    const ChartDocument saved = NumberedDocument();
    std::string text = SaveText(saved);
    const std::size_t documentSize = text.size();
    for (int extra = 0; extra < 100000; ++extra)
        text += "more lines that nobody reads\r\n";
    Write("BIG.CVO", text);
    ASSERT_TRUE(FileExists(file_, "BIG.CVO", dir_));
    ASSERT_TRUE(ReadDocument(file_, doc_, true));
    for (int k = 1; k <= kStoreLines; ++k)
        EXPECT_EQ(StoreText(doc_, k), StoreText(saved, k)) << k;
    // Some read-ahead is fine; going through the 3 MB that follow is not.
    EXPECT_LT(std::ftell(file_.Handle()), static_cast<long>(documentSize + 65536));
}

TEST_F(DocumentFileTest, ReadsFromTheCurrentPosition) {
    Write("POS.CVO", "zz\r\n1\r\n2\r\n");
    ASSERT_TRUE(FileExists(file_, "POS.CVO", dir_));
    ASSERT_EQ(std::fseek(file_.Handle(), 4, SEEK_SET), 0);
    ASSERT_TRUE(ReadDocument(file_, doc_, true));
    EXPECT_EQ(doc_.Slot1[1].view(), "1");
    EXPECT_EQ(doc_.Slot1[2].view(), "2");
}

TEST_F(DocumentFileTest, NoOpenFileReadsNothing) {
    const ChartDocument before = doc_;
    EXPECT_FALSE(ReadDocument(file_, doc_, true));
    EXPECT_FALSE(ReadDocument(file_, doc_, false));
    for (int k = 1; k <= kStoreLines; ++k)
        EXPECT_EQ(StoreText(doc_, k), StoreText(before, k));
}

TEST_F(DocumentFileTest, FailedReadIsReportedOnlyWhenStrict) {
    // /proc/self/mem opens as a regular file, and reading its first page fails.
    if (!file_.OpenForReading("/proc/self/mem")) GTEST_SKIP() << "no /proc/self/mem";
    const ChartDocument before = doc_;
    EXPECT_FALSE(ReadDocument(file_, doc_, true));
    for (int k = 1; k <= kStoreLines; ++k)
        EXPECT_EQ(StoreText(doc_, k), StoreText(before, k));

    ASSERT_TRUE(file_.OpenForReading("/proc/self/mem"));
    EXPECT_TRUE(ReadDocument(file_, doc_, false));
    ExpectSlotsEmptyFrom(1);
}

TEST_F(DocumentFileTest, NamesMatchWithoutRegardToCase) {
    Write("SALES.CVO", "S");
    EXPECT_EQ(Resolved("sales.CVO"), "SALES.CVO");
    EXPECT_EQ(Resolved("Sales.cvo"), "SALES.CVO");
    ASSERT_TRUE(FileExists(file_, "sales.cvo", dir_));
    EXPECT_EQ(FirstByteOfOpenFile(), "S");
    // Only case is ignored: another name is not found and stays as spelt.
    EXPECT_EQ(Resolved("SALES1.CVO"), "SALES1.CVO");
    EXPECT_FALSE(FileExists(file_, "SALES1.CVO", dir_));
}

TEST_F(DocumentFileTest, ExactSpellingWinsThenNameOrder) {
    Write("sales.CVO", "l");
    Write("Sales.cvo", "m");
    Write("SALES.CVO", "u");
    EXPECT_EQ(Resolved("sales.CVO"), "sales.CVO");
    EXPECT_EQ(Resolved("Sales.cvo"), "Sales.cvo");
    // Capitals sort before small letters in byte order.
    EXPECT_EQ(Resolved("sAlEs.cVo"), "SALES.CVO");
    ASSERT_TRUE(FileExists(file_, "sAlEs.cVo", dir_));
    EXPECT_EQ(FirstByteOfOpenFile(), "u");
}

TEST_F(DocumentFileTest, NonAsciiBytesMustMatchExactly) {
    Write(
        "\xC3\x84"
        "BC.CVO",
        "x");  // UTF-8 capital A with diaeresis
    EXPECT_FALSE(FileExists(file_,
                            "\xC3\xA4"
                            "bc.cvo",
                            dir_));
    EXPECT_TRUE(FileExists(file_,
                           "\xC3\x84"
                           "bc.cvo",
                           dir_));
}

TEST_F(DocumentFileTest, OnlyRegularFilesCount) {
    fs::create_directory(dir_ / "CHART.CVO");
    EXPECT_FALSE(FileExists(file_, "CHART.CVO", dir_));
    EXPECT_FALSE(FileExists(file_, "chart.cvo", dir_));
    EXPECT_FALSE(file_.IsOpen());

    // A directory with the exact spelling does not hide a file that differs in case.
    fs::create_directory(dir_ / "plan.cvo");
    Write("PLAN.CVO", "p");
    EXPECT_EQ(Resolved("plan.cvo"), "PLAN.CVO");
    ASSERT_TRUE(FileExists(file_, "plan.cvo", dir_));
    EXPECT_EQ(FirstByteOfOpenFile(), "p");
}

TEST_F(DocumentFileTest, PipeNamedLikeADocumentIsNotOpened) {
    // Opening a pipe for reading would wait for a writer that never comes.
    ASSERT_EQ(::mkfifo((dir_ / "PIPE.CVO").c_str(), 0600), 0);
    EXPECT_FALSE(FileExists(file_, "PIPE.CVO", dir_));
    EXPECT_FALSE(FileExists(file_, "pipe.cvo", dir_));
}

TEST_F(DocumentFileTest, MissingOrUnusableNamesDoNotExist) {
    Write("A.CVO", "a");
    EXPECT_FALSE(FileExists(file_, "", dir_));
    EXPECT_FALSE(FileExists(file_, "NONE.CVO", dir_));
    EXPECT_EQ(Resolved("NONE.CVO"), "NONE.CVO");
    // A NUL from an extended key must not shorten the name to another file's.
    EXPECT_FALSE(FileExists(file_, std::string_view("A.CVO\0;", 7), dir_));
    EXPECT_FALSE(file_.IsOpen());
}

TEST_F(DocumentFileTest, FolderPartOfTheNameIsKeptAndLastPartMatched) {
    fs::create_directory(dir_ / "sub");
    Write("sub/ABC.CVO", "b");
    EXPECT_EQ(Resolved("sub/abc.cvo"), "sub/ABC.CVO");
    ASSERT_TRUE(FileExists(file_, "sub/abc.cvo", dir_));
    EXPECT_EQ(FirstByteOfOpenFile(), "b");
}

TEST_F(DocumentFileTest, OpeningAnotherFileClosesTheFirst) {
    Write("ONE.CVO", "1");
    Write("TWO.CVO", "2");
    ASSERT_TRUE(FileExists(file_, "ONE.CVO", dir_));
    ASSERT_TRUE(FileExists(file_, "TWO.CVO", dir_));
    EXPECT_EQ(FirstByteOfOpenFile(), "2");
    EXPECT_FALSE(FileExists(file_, "NONE.CVO", dir_));
    EXPECT_FALSE(file_.IsOpen());
    ASSERT_TRUE(FileExists(file_, "ONE.CVO", dir_));
    EXPECT_FALSE(FileExists(file_, "", dir_));
    EXPECT_FALSE(file_.IsOpen());
}

}  // namespace
}  // namespace charvo

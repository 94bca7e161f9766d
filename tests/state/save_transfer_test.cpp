// Save export text: header, lines and end marker; an import refuses foreign, newer, cut-off and
// damaged texts and tells what a good one holds.
#include "state/save_transfer.h"

#include <gtest/gtest.h>

#include "state/save_json.h"

namespace {

// Checks the text form in which a save is exported and read back. The fixture writes a small save
// as JSON and encrypts it, which gives the same kind of text as a save file. Export wraps that
// text in a header, short lines and an end marker; Import undoes this with the same cipher and
// returns either the save with a summary or a refusal with a term and a detail.
struct SaveTransferTest : ::testing::Test {
    SaveCipher cipher{"test-passphrase"};
    std::string fileText;

    void SetUp() override {
        PlayerSave save;
        save.PlayerLevel = 42;
        save.CurrentWorldLocationLevel = "Murgia";
        save.MonstersKilled = 7265;
        const SaveCipherResult r = cipher.Encrypt(SaveJson::Write(save));
        // A fatal failure in SetUp keeps the test body from running, so no test works on an empty
        // fileText.
        ASSERT_TRUE(r.ok);
        fileText = r.text;
    }
};

}  // namespace

TEST_F(SaveTransferTest, ExportIsHeaderLinesOfBase64AndEndMarker) {
    const std::string text = SaveTransfer::Export(fileText);
    ASSERT_TRUE(text.starts_with(std::string(SaveTransfer::kHeader) + "\n"));
    ASSERT_TRUE(text.ends_with(std::string(SaveTransfer::kEndMarker) + "\n"));
    std::string body;
    std::size_t start = text.find('\n') + 1;
    // Walks the lines after the header and joins them up to the end marker. The result must equal
    // the input, so line breaks are all that Export adds inside the body.
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        const std::string line = text.substr(start, end - start);
        if (line == SaveTransfer::kEndMarker) break;
        EXPECT_LE(line.size(), SaveTransfer::kLineLength);
        body += line;
    }
    EXPECT_EQ(body, fileText);
}

TEST_F(SaveTransferTest, AWholeExportImportsWithWhatItHolds) {
    // Pasted with other line ends and spaces around it, as chat programs and editors leave it.
    std::string pasted = "  \r\n" + SaveTransfer::Export(fileText) + "\r\n\n";
    // Turns each line feed into CR LF. After the insert at i the line feed sits at i + 1, so the
    // search goes on from i + 2; starting any earlier would find the same one for ever.
    for (std::size_t i = 0; (i = pasted.find('\n', i + 2)) != std::string::npos;) pasted.insert(i, "\r");
    const auto r = SaveTransfer::Import(pasted, cipher);
    ASSERT_TRUE(r.save) << r.refusal.detail;
    EXPECT_EQ(r.save->saveFileText, fileText);
    EXPECT_EQ(r.save->summary.heroLevel, 42);
    EXPECT_EQ(r.save->summary.land, "Murgia");
    EXPECT_EQ(r.save->summary.kills, 7265);
}

TEST_F(SaveTransferTest, RefusesWhatIsNotAWholeSaveOfThisGame) {
    const std::string good = SaveTransfer::Export(fileText);
    const std::string header(SaveTransfer::kHeader), end(SaveTransfer::kEndMarker);
    // The export is header, line feed, body, marker, line feed. Taking off both names and those
    // two line feeds leaves the body with the line feed of its last line still on it.
    const std::string body = good.substr(header.size() + 1, good.size() - header.size() - end.size() - 2);
    std::string flat = body;
    // Without line feeds the base64 can be cut at an exact count. 76 characters are 19 whole
    // groups of four, so that text counts as damaged; 77 leave one character over, so it counts as
    // cut off.
    std::erase(flat, '\n');
    std::string flipped = body;
    // Swaps one base64 letter for another, so the text stays well formed and only its content is
    // wrong.
    flipped[10] = flipped[10] == 'A' ? 'B' : 'A';
    // The terms separate the causes: no header of this game, a later version in the header, an end
    // that is missing or incomplete, and content that does not hold together.
    const struct {
        const char* name;
        std::string text;
        const char* term;
    } cases[] = {
        {"empty", "", "IMPORT_NOT_A_SAVE"},
        {"plain text", "hello, this is my save", "IMPORT_NOT_A_SAVE"},
        {"bare save file text", fileText, "IMPORT_NOT_A_SAVE"},
        {"another game", "-----BEGIN OTHER GAME SAVE v1-----\n" + body + "\n" + end, "IMPORT_NOT_A_SAVE"},
        {"newer format", "-----BEGIN WAYFARER SAVE v2-----\n" + body + "\n" + end, "IMPORT_NEWER_FORMAT"},
        {"cut off before the end marker", good.substr(0, good.size() / 2), "IMPORT_CUT_OFF"},
        {"lines lost in the middle", header + "\n" + flat.substr(0, 76) + "\n" + end, "IMPORT_DAMAGED"},
        {"a line cut short", header + "\n" + flat.substr(0, 77) + "\n" + end, "IMPORT_CUT_OFF"},
        {"header and marker only", header + "\n" + end, "IMPORT_CUT_OFF"},
        {"foreign characters", header + "\n" + body + "!*\n" + end, "IMPORT_DAMAGED"},
        {"one character changed", header + "\n" + flipped + "\n" + end, "IMPORT_DAMAGED"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto r = SaveTransfer::Import(c.text, cipher);
        EXPECT_FALSE(r.save);
        EXPECT_EQ(r.refusal.term, c.term) << r.refusal.detail;
        EXPECT_FALSE(r.refusal.detail.empty());
    }
    // Another passphrase is another game's save.
    EXPECT_FALSE(SaveTransfer::Import(good, SaveCipher("other")).save);
}

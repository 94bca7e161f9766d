// The reader every content loader takes its fields with: one form of fault, naming the entry.
#include "engine/content_json.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/temp_dir.h"

namespace {

using engine::ContentReader;
using nlohmann::json;

// The fault a read of text gives, or "" when it reads.
std::string FaultOf(const std::string& text, const std::function<void(ContentReader&)>& read) {
    // One folder serves all calls, and each call overwrites the same file.
    static const testing_support::TempDir dir;
    const auto file = (dir.path() / "c.json").string();
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // loader opens the file.
    std::ofstream(file) << text;
    const std::string fault = engine::LoadContentFile(file, read);
    // A fault starts with the file's path, which differs between runs. Cutting it off leaves a
    // fixed text such as ", List[0]: expected an object" to compare.
    return fault.empty() ? "" : fault.substr(file.size());
}

}  // namespace

TEST(ContentReader, FaultsNameTheEntryTheFieldAndWhatIsWrong) {
    auto entries = [](ContentReader& top) {
        top.Each("List", 1, [](ContentReader& r, std::size_t) {
            // The final false makes a field optional: the first case gives only "n" and must read
            // without a fault.
            r.IntIn("n", 1, 9, false);
            r.Float("f", 0, 1, false);
            r.Bool("b", false);
            r.String("s", false);
            // The two lists are read only when present, so an entry without them is valid too.
            if (r.Find("names")) r.Strings("names", 0, true);
            if (r.Find("prices")) r.Doubles("prices", 0, 0, 100);
        });
    };
    // Each case pairs a file's text with the start of its fault. Positions count from 0, so the
    // second entry is List[1]. The number 18446744073709551615 is 2^64 - 1, too large for a signed
    // 64-bit integer, and must still get the ordinary range fault.
    const struct {
        const char* text;
        const char* fault;
    } cases[] = {
        {R"({"List": [{"n": 3, "_note": "comments are skipped"}]})", ""},
        {R"({"List": []})", R"(, field "List": needs at least 1 entry)"},
        {R"({"List": {}})", R"(, field "List": expected a list)"},
        {R"({"List": [3]})", ", List[0]: expected an object"},
        {R"({"List": [{}, {"n": 10}]})", R"(, List[1], field "n": must lie between 1 and 9)"},
        {R"({"List": [{"n": 1.5}]})", R"(, List[0], field "n": expected a whole number)"},
        {R"({"List": [{"n": 18446744073709551615}]})", R"(, List[0], field "n": must lie between 1 and 9)"},
        {R"({"List": [{"f": 1.25}]})", R"(, List[0], field "f": must lie between 0 and 1)"},
        {R"({"List": [{"b": 1}]})", R"(, List[0], field "b": expected true or false)"},
        {R"({"List": [{"s": ""}]})", R"(, List[0], field "s": expected a non-empty text)"},
        {R"({"List": [{"names": ["a", "b", "a"]}]})",
         R"(, List[0], field "names": entry 2 "a" is listed twice)"},
        {R"({"List": [{"prices": [5, 101]}]})",
         R"(, List[0], field "prices": entry 1 must be a number from 0 to 100)"},
        {R"({"List": [{"nn": 3}]})", R"(, List[0], field "nn": unknown field)"},
        {R"({"List": [{}], "Extra": 1})", R"(, field "Extra": unknown field)"},
        {R"([1])", ": expected an object"},
        {R"({"List": )", ": not valid JSON"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string fault = FaultOf(c.text, entries);
        // The other cases compare only the beginning, so a fault may go on with more detail. An
        // empty expectation would match the beginning of any fault, hence its own exact check.
        if (*c.fault == '\0')
            EXPECT_EQ(fault, "");
        else
            EXPECT_EQ(fault.substr(0, std::string(c.fault).size()), c.fault);
    }
}

TEST(ContentReader, DeclaredFieldsRefuseAMisspeltKeyBeforeTheFieldItLeavesMissing) {
    auto read = [](ContentReader& top) {
        // Declaring the keys first lets the unknown "Cots" be reported before the read of "Cost"
        // finds it missing. The reader of the misspelt file is thus pointed at the typing error,
        // not at its consequence.
        top.Fields({"Cost", "Name"});
        top.Int("Cost", 0);
        top.String("Name");
    };
    // The three files differ only in "Cost": misspelt, absent, then below the minimum of 0 passed
    // to Int.
    EXPECT_EQ(FaultOf(R"({"Cots": 5, "Name": "N"})", read), R"(, field "Cots": unknown field)");
    EXPECT_EQ(FaultOf(R"({"Name": "N"})", read), R"(, field "Cost": missing)");
    EXPECT_EQ(FaultOf(R"({"Cost": -1, "Name": "N"})", read), R"(, field "Cost": must be at least 0)");
}

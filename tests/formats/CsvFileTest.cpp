// CSV channel lists: the export of a known page, the import of the cases
// other programmers' files bring, and the exact problems of rows that do not
// fit the radio.
#include <gtest/gtest.h>

#include <algorithm>

#include "FormatsFixture.h"
#include "formats/CsvFile.h"
#include "formats/CsvRecords.h"
#include "formats/RadioFile.h"

namespace zok::test {
namespace {

namespace fs = std::filesystem;

const std::string header =
    "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,RxDtcsCode,CrossMode,"
    "Mode,TStep,Skip,Power,Comment,URCALL,RPT1CALL,RPT2CALL,DVCODE\n";

// A row of the full layout from the columns that matter here.
std::string row(int location, const std::string& frequency, const std::string& duplex, const std::string& offset,
                const std::string& tone, const std::string& rTone = "88.5", const std::string& cTone = "88.5",
                const std::string& dtcs = "023", const std::string& polarity = "NN", const std::string& rxDtcs = "023",
                const std::string& cross = "Tone->Tone", const std::string& skip = "") {
    // The Name field is left empty right after the first comma, which is where withName() inserts
    // one. Mode, TStep and Power are the same in every row. The "50W" under Power is what brings
    // the note "Power is not held by this radio" in the tests that check notes. The five commas
    // after it leave Comment to DVCODE empty, which makes 21 fields.
    return std::to_string(location) + ",," + frequency + "," + duplex + "," + offset + "," + tone + "," + rTone + "," +
           cTone + "," + dtcs + "," + polarity + "," + rxDtcs + "," + cross + ",FM,5.00," + skip + ",50W,,,,,\n";
}

// Joins the part to itself byte for byte, so a part of several bytes, such as an accented letter
// in UTF-8, stays whole. Zero times gives an empty text.
std::string repeated(const std::string& part, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += part;
    return text;
}

// One channel as the page holds it, in texts padded with blanks: a frequency takes 8 characters
// ("146.52  ") and a code 5 ("100.0", "D023 ", "D023-"). The padding is part of every comparison,
// so an expected value must carry its trailing blanks.
struct ChannelTexts {
    std::string rxFreq, rxQl, txFreq, txQl;
    // 1 for a channel in the scan list and 0 for one that is skipped. The default is 1, so an
    // empty channel has to give its 0 explicitly.
    int scan = 1;
    // Lets one EXPECT_EQ compare the four texts and the scan flag together.
    bool operator==(const ChannelTexts&) const = default;
};

// GoogleTest finds this operator through the type's namespace and prints a channel with it when a
// comparison fails. The quotes make the padding blanks visible in the message.
std::ostream& operator<<(std::ostream& out, const ChannelTexts& c) {
    return out << "{\"" << c.rxFreq << "\", \"" << c.rxQl << "\", \"" << c.txFreq << "\", \"" << c.txQl << "\", "
               << c.scan << "}";
}

// Channels count from 1 here, as in the page's arrays, so callers that walk a zero-based list add
// 1 first.
ChannelTexts channelOf(const Page& state, int ch) {
    return {state.freqText[ch][receiveSide], state.codeText[ch][receiveSide], state.freqText[ch][transmitSide],
            state.codeText[ch][transmitSide], state.scanFlag[ch]};
}

// The counterpart of channelOf(). It stores the texts just as given, without any check, so a test
// can also put texts on the page that an import would write differently.
void setChannel(Page& state, int ch, const ChannelTexts& c) {
    state.freqText[ch][receiveSide] = c.rxFreq;
    state.codeText[ch][receiveSide] = c.rxQl;
    state.freqText[ch][transmitSide] = c.txFreq;
    state.codeText[ch][transmitSide] = c.txQl;
    state.scanFlag[ch] = c.scan;
}

// "0.0" with its padding stands for no frequency or no code. Channels of the default page that no
// row fills are compared with this value, scan flag 0 included.
const ChannelTexts empty{"  0.0   ", "  0.0", "  0.0   ", "  0.0", 0};

// GoogleTest builds a new fixture for each test, so the directory, base and options of one test do
// not reach the next. Within a test they stay as they were last set. That is why loops that change
// the options reset them with LoadOptions{} on each turn.
struct CsvFiles : ::testing::Test {
    TempDirectory dir;
    Page base = defaultPage();
    LoadOptions options;

    // Each call overwrites the same list.csv and loads it onto the current base. A test may
    // therefore call it many times, changing `base` or `options` in between, and each result
    // starts again from that base.
    LoadResult load(const std::string& contents) {
        writeFile(dir / "list.csv", contents);
        return loadRadioFile(dir / "list.csv", base, options);
    }
    // Removes the temporary directory from every place it occurs in a line, so that messages can
    // be compared whole. "<dir>/list.csv:2: ..." becomes "list.csv:2: ...". The inner loop
    // searches again after each erase because one message may hold the path more than once.
    std::vector<std::string> texts(const std::vector<std::string>& lines) {
        std::vector<std::string> out;
        const std::string prefix = dir.path().string() + "/";
        for (std::string line : lines) {
            for (std::size_t at; (at = line.find(prefix)) != std::string::npos;) line.erase(at, prefix.size());
            out.push_back(line);
        }
        return out;
    }
    // The problems as a user reads them, in the order the load reports them. The tests compare the
    // whole list, so an extra line, a missing one or a change of order fails as well.
    std::vector<std::string> problems(const LoadResult& result) {
        std::vector<std::string> lines;
        for (const Problem& p : result.problems) lines.push_back(problemText(p));
        return texts(lines);
    }
};

// A page with a channel for each way the codes and the transmit frequency
// can be set; channel 13 is empty and is not exported.
Page knownPage() {
    Page page = defaultPage();
    // The comment beside each row names the Duplex, Tone or CrossMode that its texts need in a CSV
    // row. Channel 1, for example, receives on 146.94 and transmits on 146.34, which is Duplex "-"
    // with an offset of 0.6, and its single transmit code makes it Tone.
    const ChannelTexts channels[] = {
        {"146.94  ", "  0.0", "146.34  ", "100.0", 1}, // -, Tone
        {"146.52  ", "  0.0", "146.52  ", "  0.0", 0}, // simplex, no codes
        {"147.06  ", " 88.5", "147.66  ", " 88.5", 1}, // +, TSQL
        {"151.6125", "D023 ", "151.6125", "D023 ", 1}, // DTCS
        {"152.6875", "D754-", "  0.0   ", "D754 ", 0}, // TX off, DTCS with the RX code inverted
        {"155.4875", "123.0", "155.4875", "100.0", 1}, // Tone->Tone
        {"146.505 ", "D131 ", "146.505 ", " 67.0", 1}, // Tone->DTCS
        {"162.55  ", " 88.5", "162.55  ", "D023-", 1}, // DTCS->Tone
        {"136.0125", "D754 ", "136.0125", "D023 ", 1}, // DTCS->DTCS
        {"144.39  ", " 88.5", "144.39  ", "  0.0", 1}, // ->Tone
        {"145.50  ", "D023-", "145.50  ", "  0.0", 1}, // ->DTCS
        {"150.00  ", "  0.0", "150.00  ", "D023 ", 1}, // DTCS->
        empty,
        {"173.9875", "  0.0", "136.0125", "  0.0", 1}, // a large offset
    };
    // The array starts at 0 and the channels at 1, hence ch - 1. The array must keep 14 entries,
    // as the loop reads one for each channel.
    for (int ch = 1; ch <= 14; ++ch) setChannel(page, ch, channels[ch - 1]);
    return page;
}

// Compares the written file byte for byte with the stored fixture. A change to knownPage(), to the
// column order or to the way a number is written needs a matching change in formats/export.csv.
TEST_F(CsvFiles, TheExportOfAKnownPage) {
    auto problems = saveRadioFile(knownPage(), dir / "export.csv");
    ASSERT_TRUE(problems.empty());
    EXPECT_EQ(readFile(dir / "export.csv"), fixture("formats/export.csv"));
}

// Rows go where their Location says: the empty channel 13 is not in the
// list, and channel 14 comes back as channel 14, the image file byte for byte.
TEST_F(CsvFiles, AnExportImportsBackAsTheSameChannelsInTheirPlaces) {
    const Page page = knownPage();
    writeFile(dir / "export.csv", csvFileText(page));
    options.baseName = "BASE";
    // The base is a default page, whose channel 13 is empty just like the one missing from the
    // list. All 14 channels can therefore be compared with the original page, although only 13 of
    // them come from rows.
    LoadResult result = loadRadioFile(dir / "export.csv", defaultPage(), options);
    for (const Problem& p : result.problems) ADD_FAILURE() << problemText(p);
    for (int ch = 1; ch <= 14; ++ch) EXPECT_EQ(channelOf(result.page, ch), channelOf(page, ch)) << ch;
    EXPECT_EQ(texts(result.notes), (std::vector<std::string>{"channel 13 kept from BASE"}));
    // Comparing the two image files covers more than channelOf() does, since any difference
    // elsewhere in what the image stores would show up too.
    ASSERT_TRUE(saveRadioFile(page, dir / "R.FIL").empty());
    ASSERT_TRUE(saveRadioFile(result.page, dir / "R2.FIL").empty());
    EXPECT_EQ(readFile(dir / "R2.FIL"), readFile(dir / "R.FIL"));
}

// Covers the three ways a row finds its channel: a Location counted from 1, a Location counted
// from 0, and file order. One Location of 0 anywhere in the list makes the whole list count from
// 0, so Locations 4, 0 and 13 mean channels 5, 1 and 14.
TEST_F(CsvFiles, RowsArePlacedByTheirLocation) {
    struct Case {
        const char* what;
        std::string rows;
        bool renumber;
        std::vector<int> channels;      // where the rows' frequencies 146.52, 146.55, 146.58 land
        std::vector<std::string> notes; // after the rows are placed
    };
    // Three different frequencies, one for each row, so that the channel where a frequency turns
    // up tells which row went there.
    const std::string a = "146.520000", b = "146.550000", c = "146.580000";
    // The second and third cases hold the same rows and differ only in `renumber`: the Locations
    // give channels 5, 1 and 14, while file order gives 1, 2 and 3. In the fourth case substr(1)
    // cuts the single digit of the Location off and "x" takes its place. That works only for a
    // Location of one digit.
    const Case cases[] = {
        {"from 1",
         row(1, a, "", "0", "") + row(5, b, "", "0", "") + row(14, c, "", "0", ""),
         false,
         {1, 5, 14},
         {"channels 2-4, 6-13 kept from BASE"}},
        {"from 0 when any row is 0",
         row(4, a, "", "0", "") + row(0, b, "", "0", "") + row(13, c, "", "0", ""),
         false,
         {5, 1, 14},
         {"channels 2-4, 6-13 kept from BASE"}},
        {"--renumber fills in file order",
         row(4, a, "", "0", "") + row(0, b, "", "0", "") + row(13, c, "", "0", ""),
         true,
         {1, 2, 3},
         {"channels 4-14 kept from BASE"}},
        {"--renumber takes rows whose Locations say nothing",
         row(2, a, "", "0", "") + row(2, b, "", "0", "") + "x" + row(9, c, "", "0", "").substr(1),
         true,
         {1, 2, 3},
         {"channels 4-14 kept from BASE"}},
        {"no Location column: file order",
         "Frequency\n" + a + "\n" + b + "\n" + c + "\n",
         false,
         {1, 2, 3},
         {"channels 4-14 kept from BASE"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // A fresh set of options keeps the `renumber` of one case from carrying over into the
        // next.
        options = LoadOptions{};
        options.renumber = k.renumber;
        options.baseName = "BASE";
        // rfind with position 0 matches only at the start of the text, so this asks whether the
        // rows begin with "Frequency". Such a case brings its own header line and must not get the
        // full one in front of it.
        LoadResult result = load(k.rows.rfind("Frequency", 0) == 0 ? k.rows : header + k.rows);
        for (const Problem& p : result.problems) ADD_FAILURE() << problemText(p);
        const std::string texts3[] = {"146.52  ", "146.55  ", "146.58  "};
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_EQ(channelOf(result.page, k.channels[i]).rxFreq, texts3[i]) << k.channels[i];
        std::vector<std::string> notes = texts(result.notes);
        // The rows of the full layout carry a Power and bring a note about it, while the list with
        // only a Frequency column does not. Dropping that note leaves just the kept channels,
        // which is what the cases state.
        notes.erase(std::remove_if(notes.begin(), notes.end(),
                                   [](const std::string& n) { return n.find("not held by this radio") != n.npos; }),
                    notes.end());
        EXPECT_EQ(notes, k.notes);
    }
}

// A list whose Locations do not say where each row goes changes nothing:
// file order would put its rows over channels it does not mean (a list for
// channels 3 and 4 over 1 and 2), and --skip-unfit leaves none of them out.
TEST_F(CsvFiles, LocationsThatDoNotSayWhereARowGoesAreProblems) {
    // The tail that every Location problem ends with. It names the option that makes such a list
    // usable, by placing the rows in file order.
    const std::string renumber = " (--renumber fills channels 1, 2, 3 ... in file order)";
    struct Case {
        const char* what;
        std::string rows;
        std::vector<std::string> problems;
    };
    // Of rows that share a Location, each later one is reported against the first: three rows on
    // Location 5 give "rows 2 and 3" and then "rows 2 and 4". The expected lists have no closing
    // line that counts the refused rows and offers --skip-unfit, because that option does not help
    // with these problems.
    const Case cases[] = {
        {"a Location given twice names both rows",
         row(3, "146.52", "", "0", "") + row(4, "146.55", "", "0", "") + row(3, "146.58", "", "0", ""),
         {"list.csv:4: Location: \"3\": rows 2 and 4 both have this Location; each row needs its own" + renumber}},
        {"three rows on one Location",
         row(5, "146.52", "", "0", "") + row(5, "146.55", "", "0", "") + row(5, "146.58", "", "0", ""),
         {"list.csv:3: Location: \"5\": rows 2 and 3 both have this Location; each row needs its own" + renumber,
          "list.csv:4: Location: \"5\": rows 2 and 4 both have this Location; each row needs its own" + renumber}},
        {"no whole number",
         row(3, "146.52", "", "0", "") + "x" + row(4, "146.55", "", "0", "").substr(1),
         {"list.csv:3: Location: \"x\": a whole number, the row's channel" + renumber}},
        {"empty",
         row(3, "146.52", "", "0", "") + row(4, "146.55", "", "0", "").substr(1),
         {"list.csv:3: Location: \"\": a whole number, the row's channel" + renumber}},
        {"the rows' own problems are listed too",
         row(3, "146.52", "", "0", "") + row(3, "146.5201", "", "0", ""),
         {"list.csv:3: Location: \"3\": rows 2 and 3 both have this Location; each row needs its own" + renumber,
          "list.csv:3: Frequency: \"146.5201\": a receive frequency in MHz, 136 to 174 MHz in steps of 5 or 12.5 kHz "
          "(the radio is VHF)"}},
    };
    // A frequency that no row of the cases uses, put on channel 1, where file order would place
    // the first row. If it is still there after the load, the page was left alone.
    base.freqText[1][receiveSide] = "151.625 ";
    for (const Case& k : cases) {
        // The outcome must be the same with and without skipUnfit, so each case runs both ways
        // against one expected list.
        for (bool skipUnfit : {false, true}) {
            SCOPED_TRACE(std::string(k.what) + (skipUnfit ? " with --skip-unfit" : ""));
            options = LoadOptions{};
            options.skipUnfit = skipUnfit;
            LoadResult result = load(header + k.rows);
            EXPECT_FALSE(result.ok());
            EXPECT_EQ(problems(result), k.problems);
            EXPECT_EQ(result.page.freqText[1][receiveSide], "151.625 ") << "nothing is changed";
        }
    }
}

// Loads one row at a time into channel 1 and compares all its texts. Channel 2 is compared as
// well, so a row that spills into the next channel is caught.
TEST_F(CsvFiles, EachDuplexToneAndCrossModeBecomesTheChannelsTexts) {
    struct Case {
        std::string row;
        ChannelTexts channel;
    };
    // For Duplex "+", 146.52 and 0.6 give a transmit frequency of 147.12, while for "split" the
    // Offset is itself the transmit frequency. Tone puts rToneFreq on the transmit side only, and
    // TSQL puts cToneFreq on both. In CrossMode the part before the arrow is transmit and the part
    // after it receive. "Tone->DTCS" with 100.0, RxDtcsCode 754 and polarity "NR" thus transmits
    // 100.0 and receives "D754-".
    const Case cases[] = {
        // Duplex
        {row(1, "146.520000", "", "0.000000", ""), {"146.52  ", "  0.0", "146.52  ", "  0.0", 1}},
        {row(1, "146.520000", "+", "0.600000", ""), {"146.52  ", "  0.0", "147.12  ", "  0.0", 1}},
        {row(1, "146.940000", "-", "0.600000", ""), {"146.94  ", "  0.0", "146.34  ", "  0.0", 1}},
        {row(1, "146.520000", "split", "151.625000", ""), {"146.52  ", "  0.0", "151.625 ", "  0.0", 1}},
        {row(1, "146.520000", "off", "0.000000", ""), {"146.52  ", "  0.0", "  0.0   ", "  0.0", 1}},
        {row(1, "151.6125", "", "0", ""), {"151.6125", "  0.0", "151.6125", "  0.0", 1}},
        {row(1, "146.5", "", "", ""), {"146.50  ", "  0.0", "146.50  ", "  0.0", 1}},
        // Tone
        {row(1, "146.520000", "", "0.000000", "Tone", "100.0", "123.0"), {"146.52  ", "  0.0", "146.52  ", "100.0", 1}},
        {row(1, "146.520000", "", "0.000000", "TSQL", "100.0", "123.0"), {"146.52  ", "123.0", "146.52  ", "123.0", 1}},
        {row(1, "146.520000", "", "0.000000", "DTCS", "88.5", "88.5", "754"),
         {"146.52  ", "D754 ", "146.52  ", "D754 ", 1}},
        {row(1, "146.520000", "", "0.000000", "TSQL", "88.5", "67"), {"146.52  ", " 67.0", "146.52  ", " 67.0", 1}},
        // DtcsPolarity: TX letter, then RX
        {row(1, "146.520000", "", "0.000000", "DTCS", "", "", "023", "RN"),
         {"146.52  ", "D023 ", "146.52  ", "D023-", 1}},
        {row(1, "146.520000", "", "0.000000", "DTCS", "", "", "023", "NR"),
         {"146.52  ", "D023-", "146.52  ", "D023 ", 1}},
        {row(1, "146.520000", "", "0.000000", "DTCS", "", "", "023", "RR"),
         {"146.52  ", "D023-", "146.52  ", "D023-", 1}},
        {row(1, "146.520000", "", "0.000000", "DTCS", "", "", "23", ""), {"146.52  ", "D023 ", "146.52  ", "D023 ", 1}},
        // CrossMode
        {row(1, "146.520000", "", "0", "Cross", "100.0", "123.0", "023", "NN", "754", "Tone->Tone"),
         {"146.52  ", "123.0", "146.52  ", "100.0", 1}},
        {row(1, "146.520000", "", "0", "Cross", "100.0", "123.0", "023", "NR", "754", "Tone->DTCS"),
         {"146.52  ", "D754-", "146.52  ", "100.0", 1}},
        {row(1, "146.520000", "", "0", "Cross", "100.0", "123.0", "023", "RN", "754", "DTCS->Tone"),
         {"146.52  ", "123.0", "146.52  ", "D023-", 1}},
        {row(1, "146.520000", "", "0", "Cross", "100.0", "123.0", "023", "NN", "754", "DTCS->DTCS"),
         {"146.52  ", "D754 ", "146.52  ", "D023 ", 1}},
        {row(1, "146.520000", "", "0", "Cross", "100.0", "123.0", "023", "NN", "754", "->Tone"),
         {"146.52  ", "123.0", "146.52  ", "  0.0", 1}},
        {row(1, "146.520000", "", "0", "Cross", "100.0", "123.0", "023", "NR", "754", "->DTCS"),
         {"146.52  ", "D754-", "146.52  ", "  0.0", 1}},
        {row(1, "146.520000", "", "0", "Cross", "100.0", "123.0", "023", "NN", "754", "DTCS->"),
         {"146.52  ", "  0.0", "146.52  ", "D023 ", 1}},
        // Skip
        {row(1, "146.520000", "", "0", "", "", "", "", "", "", "", "S"), {"146.52  ", "  0.0", "146.52  ", "  0.0", 0}},
        {row(1, "146.520000", "", "0", "", "", "", "", "", "", "", "P"), {"146.52  ", "  0.0", "146.52  ", "  0.0", 1}},
        // The 5 kHz and 12.5 kHz steps as reading the radio shows them
        {row(1, "146.525000", "", "0", ""), {"146.525 ", "  0.0", "146.525 ", "  0.0", 1}},
        {row(1, "146.537500", "", "0", ""), {"146.5375", "  0.0", "146.5375", "  0.0", 1}},
        {row(1, "174.000000", "", "0", ""), {"174.00  ", "  0.0", "174.00  ", "  0.0", 1}},
        // The words in any letter case, and a tone without its decimal
        {row(1, "146.520000", "OFF", "0", "tsql", "100.0", "67"), {"146.52  ", " 67.0", "  0.0   ", " 67.0", 1}},
        {row(1, "146.520000", "Split", "151.625", "dtcs", "", "", "754", "rn"),
         {"146.52  ", "D754 ", "151.625 ", "D754-", 1}},
        {row(1, "146.520000", "", "0", "CROSS", "100", "123.0", "023", "nr", "754", "tone->dtcs", "s"),
         {"146.52  ", "D754-", "146.52  ", "100.0", 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        // Each load starts from the unchanged base, so nothing of an earlier case is left in the
        // page that is compared here.
        LoadResult result = load(header + c.row);
        for (const Problem& p : result.problems) ADD_FAILURE() << problemText(p);
        EXPECT_EQ(channelOf(result.page, 1), c.channel);
        EXPECT_EQ(channelOf(result.page, 2), empty);
    }
}

// The same two channels in many outer forms: Locations from 0 or from 1, other line ends, a
// byte-order mark, blank lines, quoting, and fewer or reordered columns. Each form must give the
// same channel texts.
TEST_F(CsvFiles, TheFileItselfAsOtherProgrammersWriteIt) {
    // The Locations are 0 and 1, so the rows belong to channels 1 and 2. The second row transmits
    // on 147.06 + 0.6 = 147.66.
    const std::string rows = row(0, "146.520000", "", "0", "Tone", "100.0") + row(1, "147.060000", "+", "0.6", "");
    const std::vector<ChannelTexts> twoChannels = {{"146.52  ", "  0.0", "146.52  ", "100.0", 1},
                                                   {"147.06  ", "  0.0", "147.66  ", "  0.0", 1}};
    // Puts a carriage return before each line feed. After the insertion the line feed stands at at
    // + 1, so the search goes on at at + 2. A step of 1 would find the same line feed again and
    // never end.
    auto crlf = [](std::string text) {
        for (std::size_t at = 0; (at = text.find('\n', at)) != std::string::npos; at += 2) text.insert(at, "\r");
        return text;
    };
    struct Case {
        const char* what;
        std::string contents;
        std::vector<ChannelTexts> channels;
    };
    // In the quoted case, one Comment holds doubled quotes, a comma and a line end, so its record
    // spans two lines of the file. The last case has no Location column, so its rows go in file
    // order, and its unknown Colour column must not shift the others.
    const Case cases[] = {
        {"Location from 0", header + rows, twoChannels},
        {"Location from 1",
         header + row(1, "146.520000", "", "0", "Tone", "100.0") + row(2, "147.060000", "+", "0.6", ""), twoChannels},
        {"CRLF line ends", crlf(header + rows), twoChannels},
        {"a UTF-8 byte-order mark", "\xEF\xBB\xBF" + crlf(header + rows), twoChannels},
        {"no line end after the last row", header + rows.substr(0, rows.size() - 1), twoChannels},
        {"blank lines", header + "\n" + rows + "\n\n", twoChannels},
        {"quoted fields with commas, quotes and line ends",
         header +
             "0,\"Rptr, North\",146.520000,,0.000000,Tone,100.0,88.5,023,NN,023,Tone->Tone,FM,5.00,,50W,"
             "\"He said \"\"hi\"\"\nthen, left\",,,,\n" +
             "1,\"a\",\"147.060000\",\"+\",\"0.600000\",,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,,50W,,,,,\n",
         twoChannels},
        {"an older header without RxDtcsCode, CrossMode and Power",
         "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,Mode,TStep,Skip,"
         "Comment,URCALL,RPT1CALL,RPT2CALL\n"
         "0,,146.520000,,0.000000,Tone,100.0,88.5,023,NN,FM,5.00,,,,,\n"
         "1,,147.060000,+,0.600000,,88.5,88.5,023,NN,FM,5.00,,,,,\n",
         twoChannels},
        {"columns in another order, unknown ones ignored",
         "Tone,Frequency,Colour,Duplex,rToneFreq,Offset\nTone,146.52,red,,100.0,0\n,147.06,blue,+,88.5,0.6\n",
         twoChannels},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoadResult result = load(c.contents);
        for (const Problem& p : result.problems) ADD_FAILURE() << problemText(p);
        for (std::size_t i = 0; i < c.channels.size(); ++i)
            EXPECT_EQ(channelOf(result.page, int(i) + 1), c.channels[i]);
        // An empty channel 3 shows that neither a blank line nor the line end inside a quoted
        // field was taken for another row.
        EXPECT_EQ(channelOf(result.page, 3), empty);
    }
}

// Without an RxDtcsCode column, DtcsCode serves for receive as well, while the two polarity
// letters still apply one to each side. Code 754 with "NR" gives "D754 " on transmit and "D754-"
// on receive. The second row, "->DTCS", takes its receive code 131 from the same column.
TEST_F(CsvFiles, AnOlderFileWithoutRxDtcsCodeUsesDtcsCodeBothWays) {
    LoadResult result = load("Location,Frequency,Tone,DtcsCode,DtcsPolarity,CrossMode\n"
                             "0,146.52,Cross,754,NR,DTCS->DTCS\n1,146.52,Cross,131,NN,->DTCS\n");
    for (const Problem& p : result.problems) ADD_FAILURE() << problemText(p);
    EXPECT_EQ(channelOf(result.page, 1), (ChannelTexts{"146.52  ", "D754-", "146.52  ", "D754 ", 1}));
    EXPECT_EQ(channelOf(result.page, 2).rxQl, "D131 ");
    // Without CrossMode a Cross channel does not say which code goes which
    // way: it is refused, not guessed.
    result = load("Frequency,Tone,rToneFreq,cToneFreq\n146.52,Cross,100.0,123.0\n");
    // The refusal comes in two lines: one names the row and column, and the other counts the rows
    // that do not fit and names the option to go on without them.
    EXPECT_EQ(problems(result), (std::vector<std::string>{
                                    "list.csv:2: Tone: \"Cross\": Cross needs a CrossMode column (Tone->Tone, "
                                    "Tone->DTCS, DTCS->Tone, ...) to say which code goes which way; this file has none",
                                    "list.csv: 1 row does not fit the radio; --skip-unfit takes the rest"}));
}

// Sets settings, image memory and all 14 channels of the base to values that differ from the
// default page, then imports a single row. Anything the import resets or rewrites by mistake then
// differs from the base.
TEST_F(CsvFiles, AnImportChangesTheChannelsOfTheBaseAndNothingElse) {
    base.settingText[7] = "1234567";
    base.settingText[11] = "      9";
    base.imageMemory[4] = 0x8001;
    // "150.0   " is not how an import writes this frequency, which would be "150.00  ". A channel
    // that was read and written again instead of being left alone would therefore show a
    // difference below.
    for (int ch = 1; ch <= 14; ++ch) setChannel(base, ch, {"150.0   ", " 88.5", "150.0   ", " 88.5", 1});
    LoadResult result = load(header + row(1, "146.520000", "", "0", ""));
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result.page.settingText, base.settingText);
    EXPECT_EQ(result.page.imageMemory, base.imageMemory);
    EXPECT_EQ(channelOf(result.page, 1), (ChannelTexts{"146.52  ", "  0.0", "146.52  ", "  0.0", 1}));
    // The channels the list does not name keep what the base has.
    for (int ch = 2; ch <= 14; ++ch)
        EXPECT_EQ(channelOf(result.page, ch), (ChannelTexts{"150.0   ", " 88.5", "150.0   ", " 88.5", 1})) << ch;
}

// The rows carry Mode "FM", TStep "5.00" and Power "50W", yet only Power is named, since the other
// two hold what an export writes anyway. The loads that follow narrow this down to lists that
// should bring no such note at all.
TEST_F(CsvFiles, WhatIsLeftOutIsSaidOnce) {
    LoadResult result = load(header + row(1, "146.52", "", "0", "") + row(2, "146.55", "", "0", ""));
    ASSERT_TRUE(result.ok());
    // Only what holds more than this program's own export defaults is named.
    EXPECT_EQ(texts(result.notes), (std::vector<std::string>{"Power is not held by this radio and was left out",
                                                             "channels 3-14 kept from the base"}));
    // With a radio of two channels, the two rows fill it completely, so there is no kept channel
    // to report. Name is a column of the list but empty, and brings no note either.
    base.channelCountFlag = ChannelCount::two;
    result = load("Frequency,Name\n146.52,\n146.55,\n");
    ASSERT_TRUE(result.ok());
    EXPECT_TRUE(result.notes.empty());
    result = load("Frequency,Name\n146.52,CALL\n");
    // A Name is the channel's name, kept (not left out).
    EXPECT_EQ(texts(result.notes), (std::vector<std::string>{"channel 2 kept from the base"}));
    EXPECT_EQ(result.page.channelName[1], "CALL");
    // The program's own export must come back without any note on left-out columns, so only the
    // missing channel 13 is told. The base first has to go back to fourteen channels, because the
    // list reaches channel 14.
    writeFile(dir / "own.csv", csvFileText(knownPage()));
    base.channelCountFlag = ChannelCount::fourteen;
    result = loadRadioFile(dir / "own.csv", base, options);
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(texts(result.notes), (std::vector<std::string>{"channel 13 kept from the base"}));
}

// A row with its Name filled in (row() leaves it empty); a CSV field, quoted as needed.
std::string withName(std::string line, const std::string& name) { return line.insert(line.find(',') + 1, name); }

// Name is the channel's name, but for the "CH<n>" an export gives a channel
// without one; names are checked as the text file checks them.
TEST_F(CsvFiles, NameFillsTheChannelNamesAndAnExportWritesThemBack) {
    // Channel 9 lies beyond the five rows of the list, so its name must come through the import
    // untouched.
    base.channelName[9] = "Kept";
    // Row 2 is named "CH2", the default for its own channel, and so leaves the name empty. Row 3
    // is named "CH7", which is a real name on channel 3. Row 5 is quoted because its name holds a
    // comma, and the quotes inside it are doubled.
    LoadResult result =
        load(header + withName(row(1, "146.94", "-", "0.6", ""), "Repeater North") +
             withName(row(2, "146.52", "", "0", ""), "CH2") + withName(row(3, "147.06", "", "0", ""), "CH7") +
             row(4, "147.12", "", "0", "") + withName(row(5, "147.18", "", "0", ""), "\"Fire, \"\"Dispatch\"\"\""));
    for (const Problem& p : result.problems) ADD_FAILURE() << problemText(p);
    EXPECT_EQ(result.page.channelName[1], "Repeater North");
    EXPECT_EQ(result.page.channelName[2], "") << "the export's own CH2";
    EXPECT_EQ(result.page.channelName[3], "CH7") << "CH7 is no default for channel 3";
    EXPECT_EQ(result.page.channelName[4], "");
    EXPECT_EQ(result.page.channelName[5], "Fire, \"Dispatch\"");
    EXPECT_EQ(result.page.channelName[9], "Kept") << "a channel the list does not name keeps the base's name";
    // A name is no column left out.
    EXPECT_EQ(texts(result.notes), (std::vector<std::string>{"Power is not held by this radio and was left out",
                                                             "channels 6-14 kept from the base"}));

    // The way back: channels 2 and 4 have no name and are written as "CH2" and "CH4". Channel 9
    // does not appear although it is named, because it has no frequency and an empty channel is
    // not exported.
    const std::string exported = csvFileText(result.page);
    std::vector<std::string> names;
    const Expected<std::vector<CsvRecord>, CsvError> records = csvRecords(exported);
    // The records may be read only if the parse succeeded. The assertion ends the test before the
    // loop would use a result that is not there.
    ASSERT_TRUE(records);
    // Field 1 is the second column, Name. The header line is a record like the others, which is
    // why the expected list starts with the word "Name".
    for (const CsvRecord& record : *records) names.push_back(record.fields[1]);
    EXPECT_EQ(names, (std::vector<std::string>{"Name", "Repeater North", "CH2", "CH7", "CH4", "Fire, \"Dispatch\""}));
    // csvRecords() has already undone the quoting, so the raw text is searched as well to see that
    // the comma and the quotes were written as a CSV field needs them.
    EXPECT_NE(exported.find(",\"Fire, \"\"Dispatch\"\"\","), std::string::npos) << exported;

    const std::string allowed = "a name of printable characters, not blanks or marks alone (no tabs, line ends, "
                                "control, format, private-use or unassigned characters)";
    // The two texts differ where a character would be invisible or would act on a terminal: the
    // problem shows each of its bytes as \xNN, so a tab appears as \x09. Blanks and combining
    // marks are shown as they are.
    struct Refused {
        std::string name;  // as the CSV field is written
        std::string shown; // as the problem shows it
    };
    // Some literals are cut in two before a letter because a hex escape in C++ takes every hex
    // digit that follows. In "\x8D" followed directly by B, the B would become part of the number.
    // The tab and the line feed stand in quoted fields, so they reach the name check instead of
    // ending the field or the row.
    for (const Refused& r : {
             Refused{"\"Fire\tDispatch\"", "Fire\\x09Dispatch"}, Refused{"\"two\nlines\"", "two\\x0Alines"},
             Refused{"\x1B[2J", "\\x1B[2J"}, Refused{"Fire\xE2\x80\x8B", "Fire\\xE2\\x80\\x8B"}, // zero-width space
             Refused{"A\xE2\x80\x8D"
                     "B",
                     "A\\xE2\\x80\\x8D"
                     "B"},                                          // zero-width joiner
             Refused{"x\xEF\xBB\xBF", "x\\xEF\\xBB\\xBF"},          // a byte-order mark inside
             Refused{"x\xF3\xA0\x81\x81", "x\\xF3\\xA0\\x81\\x81"}, // tag letter A
             Refused{"a\xE2\x80\xA9"
                     "b",
                     "a\\xE2\\x80\\xA9"
                     "b"},                                    // paragraph separator
             Refused{"\xEE\x80\x80", "\\xEE\\x80\\x80"},      // private use
             Refused{"x\xCD\xB8", "x\\xCD\\xB8"},             // unassigned U+0378
             Refused{"\"   \"", "   "},                       // blanks alone
             Refused{"\xCC\x81\xCC\x81", "\xCC\x81\xCC\x81"}, // combining marks alone
             Refused{"\xE3\x80\x80", "\xE3\x80\x80"},         // an ideographic space
         }) {
        SCOPED_TRACE(r.shown);
        EXPECT_EQ(problems(load(header + withName(row(1, "146.94", "", "0", ""), r.name))),
                  (std::vector<std::string>{"list.csv:2: Name: \"" + r.shown + "\": " + allowed,
                                            "list.csv: 1 row does not fit the radio; --skip-unfit takes the rest"}));
    }
}

// A name never reaches the radio: one too long for a file's line is cut and
// told, and its channel is kept, with or without --skip-unfit.
TEST_F(CsvFiles, ALongNameIsCutAndItsChannelKept) {
    // The first 32 characters end in the blank before "North". The cut name keeps that blank, so
    // the expected texts below end in a space.
    const std::string name = "County Fire Dispatch Repeater 2 North"; // 37 characters
    // 40 letters of two bytes each. The cut leaves 32 letters, which are 64 bytes, so the limit
    // counts characters and does not split one in the middle.
    const std::string accented = repeated("\xC3\xA9", 40);
    for (bool skipUnfit : {false, true}) {
        SCOPED_TRACE(skipUnfit);
        options = LoadOptions{};
        options.skipUnfit = skipUnfit;
        LoadResult result = load(header + withName(row(1, "146.94", "", "0", ""), name) +
                                 withName(row(2, "146.52", "", "0", ""), accented));
        // ok() is true although the list of problems is not empty: a cut name is told as a problem
        // but refuses nothing. Callers therefore cannot take an empty problem list as the test for
        // success.
        EXPECT_TRUE(result.ok());
        // There is no closing line that counts refused rows, since both rows are taken. The
        // expected list is the same for both values of skipUnfit.
        EXPECT_EQ(problems(result),
                  (std::vector<std::string>{"list.csv:2: Name: \"" + name +
                                                "\": a name of at most 32 characters: cut to \"County Fire Dispatch "
                                                "Repeater 2 \"",
                                            "list.csv:3: Name: \"" + accented +
                                                "\": a name of at most 32 characters: cut to \"" +
                                                repeated("\xC3\xA9", 32) + "\""}));
        EXPECT_EQ(result.page.channelName[1], "County Fire Dispatch Repeater 2 ");
        EXPECT_EQ(result.page.channelName[2], repeated("\xC3\xA9", 32));
        EXPECT_EQ(result.page.freqText[1][receiveSide], "146.94  ");
        EXPECT_EQ(result.page.freqText[2][receiveSide], "146.52  ");
    }
}

// A list that names no radio for it is for the band its rows fall in.
TEST_F(CsvFiles, AListIsForTheBandItsRowsFallIn) {
    struct Case {
        const char* what;
        std::string rows;
        std::optional<Band> band;         // none: the problem below
        std::vector<std::string> problem; // of the list, as the load tells it
    };
    const Case cases[] = {
        {"VHF",
         row(1, "146.52", "", "0", "") + row(2, "136.0125", "", "0", "") + row(3, "174.0", "", "0", ""),
         Band::vhf,
         {}},
        {"UHF",
         row(1, "446.0125", "", "0", "") + row(2, "400.0125", "", "0", "") + row(3, "599.9875", "", "0", ""),
         Band::uhf,
         {}},
        {"no rows", "", Band::vhf, {}},
        {"both bands",
         row(1, "146.52", "", "0", "") + row(2, "146.55", "", "0", "") + row(3, "446.1", "", "0", ""),
         std::nullopt,
         {"list.csv: the rows are of both bands, VHF (rows 2-3) and UHF (row 4); --band or --base says which "
          "radio the list is for"}},
        {"neither band",
         row(1, "220.5", "", "0", "") + row(2, "50.0", "", "0", ""),
         std::nullopt,
         {"list.csv: no row's Frequency is in a band of this radio (VHF 136 to 174 MHz, UHF 400 to 600 MHz); --band "
          "or --base says which radio the list is for"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Asks for the band directly first, then loads the same text with bandFromRows. The load
        // has to reach the same band, or report the expected problem.
        Expected<Band, std::vector<Problem>> band = channelListBand(header + k.rows);
        // Has to be an assertion that ends the test: if the band were missing where one is
        // expected, the next lines would read a value that is not there.
        ASSERT_EQ(band.hasValue(), k.band.has_value());
        if (k.band) {
            EXPECT_EQ(*band, *k.band);
        }
        options = LoadOptions{};
        options.bandFromRows = true;
        LoadResult result = load(header + k.rows);
        EXPECT_EQ(problems(result), k.problem);
        if (k.band) {
            EXPECT_EQ(result.page.bandFlag, *k.band);
        }
    }
    // A UHF list is taken whole for a UHF radio, whatever the base.
    options = LoadOptions{};
    // The fixture's base is a VHF page, and without this option 446.0125 would be refused on it,
    // as the mixed-band test shows. With the option the rows decide instead of the base.
    options.bandFromRows = true;
    LoadResult uhf = load(header + row(1, "446.0125", "", "0", ""));
    EXPECT_TRUE(uhf.ok());
    EXPECT_EQ(uhf.page.freqText[1][receiveSide], "446.0125");
}

// The options say what to do and the result what came of it: one set of
// options serves list after list, and each load notes only its own list.
TEST_F(CsvFiles, EachLoadNotesItsOwnListWhateverCameBefore) {
    // The same options object is passed to both loads. The first list is VHF with one row and the
    // second UHF with two, so a band or a count kept from the first load would show in the notes
    // of the second.
    options.bandFromRows = true;
    const LoadResult vhf = load(header + row(1, "146.52", "", "0", ""));
    const LoadResult uhf = load(header + row(1, "446.0125", "", "0", "") + row(2, "446.025", "", "0", ""));
    ASSERT_TRUE(vhf.ok());
    ASSERT_TRUE(uhf.ok());
    // Channel 1 came from the only row, which leaves 2 to 14. The channels are said to be kept
    // from an empty VHF radio, not from the base, because the band came from the rows.
    EXPECT_EQ(vhf.keptNote, "channels 2-14 kept from an empty VHF radio");
    EXPECT_EQ(uhf.keptNote, "channels 3-14 kept from an empty UHF radio");
    // The order is part of the check: first the band that was chosen, then the columns left out,
    // and last the same text that keptNote holds.
    EXPECT_EQ(texts(uhf.notes),
              (std::vector<std::string>{
                  "checked for a UHF radio of 14 channels, the band of its rows (--band or --base for another)",
                  "Power is not held by this radio and was left out", "channels 3-14 kept from an empty UHF radio"}));
}

// A channel list through the text file and back is the same list, names and all.
TEST_F(CsvFiles, AListThroughTheTextFileAndBackKeepsItsNames) {
    // The names were picked to strain the formats: a plain one, one with a comma, quotes and a
    // letter beyond ASCII, and one of exactly 32 characters, the longest that is not cut.
    Page page = knownPage();
    page.channelName[1] = "Repeater North";
    page.channelName[7] = "W\xC3\xB6rth, \"am See\"";
    page.channelName[14] = std::string(32, 'x');
    writeFile(dir / "first.csv", csvFileText(page));
    // Goes from CSV to the text form and back to CSV, once for each text format. Every round
    // starts again from first.csv, so a loss in one format is not carried into the other.
    for (const char* middle : {"middle.toml", "middle.json"}) {
        SCOPED_TRACE(middle);
        for (const Problem& p : convertFile(dir / "first.csv", dir / middle, defaultPage(), options).problems)
            ADD_FAILURE() << problemText(p);
        for (const Problem& p : convertFile(dir / middle, dir / "again.csv", defaultPage(), options).problems)
            ADD_FAILURE() << problemText(p);
        // Equal bytes show that the channels and names survived both conversions. The next check
        // loads the middle file by itself, so a name lost there is found at that step.
        EXPECT_EQ(readFile(dir / "again.csv"), readFile(dir / "first.csv"));
        EXPECT_EQ(loadRadioFile(dir / middle, defaultPage(), options).page.channelName, page.channelName);
    }
}

TEST_F(CsvFiles, MoreRowsThanTheRadioHasChannels) {
    std::string fifteen = header;
    for (int i = 0; i < 15; ++i) fifteen += row(i, "146.5" + std::to_string(i % 10) + "0000", "", "0", "");
    EXPECT_EQ(problems(load(fifteen)),
              (std::vector<std::string>{"list.csv: row 16: the radio has 14 channels (by their Location)",
                                        "list.csv: 1 row does not fit the radio; --skip-unfit takes the rest"}));
    // Many rows beyond the radio's channels are one line; a refused row
    // before them does not change the channels the others take.
    std::string many = header + row(0, "999.0", "", "0", "");
    for (int i = 1; i < 57; ++i) many += row(i, "146.52", "", "0", "");
    EXPECT_EQ(problems(load(many)),
              (std::vector<std::string>{
                  "list.csv:2: Frequency: \"999.0\": a receive frequency in MHz, 136 to 174 MHz in steps of 5 or "
                  "12.5 kHz (the radio is VHF)",
                  "list.csv: rows 16-58 (43 rows): the radio has 14 channels (by their Location)",
                  "list.csv: 44 rows do not fit the radio; --skip-unfit takes the rest"}));
    base.channelCountFlag = ChannelCount::two;
    EXPECT_EQ(problems(load(header + row(0, "146.52", "", "0", "") + row(1, "146.53", "", "0", "") +
                            row(2, "146.54", "", "0", ""))),
              (std::vector<std::string>{"list.csv: row 4: the radio has 2 channels (by their Location)",
                                        "list.csv: 1 row does not fit the radio; --skip-unfit takes the rest"}));
    // The same list on the same two-channel radio, now with the surplus row left out. It turns
    // from a problem into the first note, and the load succeeds.
    options.skipUnfit = true;
    LoadResult result =
        load(header + row(0, "146.52", "", "0", "") + row(1, "146.53", "", "0", "") + row(2, "146.54", "", "0", ""));
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(channelOf(result.page, 2).rxFreq, "146.53  ");
    EXPECT_EQ(channelOf(result.page, 3), empty);
    EXPECT_EQ(texts(result.notes)[0], "left out: row 4: the radio has 2 channels (by their Location)");
}

// One list with rows of both bands is loaded three ways: refused as a whole, reduced to its VHF
// rows, and reduced to its UHF rows on a UHF base.
TEST_F(CsvFiles, AMixedBandFileWithAndWithoutSkipUnfit) {
    const std::string mixed = header + row(0, "146.520000", "", "0", "") + row(1, "446.01250", "", "0", "") +
                              row(2, "462.562500", "", "0", "") + row(3, "147.060000", "+", "0.6", "") +
                              row(4, "146.506250", "", "0", "");
    const std::string vhfFrequency =
        "a receive frequency in MHz, 136 to 174 MHz in steps of 5 or 12.5 kHz (the radio is VHF)";
    const std::vector<std::string> unfit = {
        "list.csv:3: Frequency: \"446.01250\": " + vhfFrequency,
        "list.csv:4: Frequency: \"462.562500\": " + vhfFrequency,
        "list.csv:6: Frequency: \"146.506250\": " + vhfFrequency,
    };
    // Marks channel 1 of the base. The row for channel 1 fits the radio, so finding the mark
    // afterwards shows that a refused list does not apply even its good rows.
    base.freqText[1][receiveSide] = "150.0   ";
    LoadResult result = load(mixed);
    std::vector<std::string> refused = unfit;
    refused.push_back("list.csv: 3 rows do not fit the radio; --skip-unfit takes the rest");
    EXPECT_EQ(problems(result), refused);
    EXPECT_EQ(result.page.freqText[1][receiveSide], "150.0   ");

    options.skipUnfit = true;
    result = load(mixed);
    ASSERT_TRUE(result.ok());
    // The rows that fit take the channels of their Location.
    EXPECT_EQ(channelOf(result.page, 1).rxFreq, "146.52  ");
    // Location 3 is channel 4, with 147.06 + 0.6 = 147.66 on transmit. Channel 2 stays empty
    // below, because its row was left out and the later rows do not move up.
    EXPECT_EQ(channelOf(result.page, 4).txFreq, "147.66  ");
    EXPECT_EQ(channelOf(result.page, 2), empty);
    std::vector<std::string> notes = texts(result.notes);
    // The loop below reads the first three notes by index, so their number must be certain before
    // it runs.
    ASSERT_GE(notes.size(), 3u);
    const int lines[] = {3, 4, 6};
    for (std::size_t i = 0; i < unfit.size(); ++i)
        EXPECT_EQ(notes[i],
                  "line " + std::to_string(lines[i]) + " left out: " + unfit[i].substr(unfit[i].find(": ") + 2));

    // The same file onto a UHF radio takes the other rows.
    // (A UHF radio's base holds no VHF channel to keep.)
    base.bandFlag = Band::uhf;
    // Takes back the VHF frequency set above, so that the base holds no channel outside its new
    // band. skipUnfit is still on for this load.
    base.freqText[1][receiveSide] = "  0.0   ";
    result = load(mixed);
    ASSERT_TRUE(result.ok()) << problems(result)[0];
    // 462.5625 has Location 2 and so goes to channel 3: a row's place does not depend on which of
    // the other rows fit.
    EXPECT_EQ(channelOf(result.page, 3).rxFreq, "462.5625");
}

// Each bad field must be reported with its line, its column, the text as written and what would be
// allowed there. The file has to be mendable from the messages alone, so the wording is compared
// in full.
TEST_F(CsvFiles, EveryUnfitRowIsNamedWithItsLineAndColumn) {
    const std::string vhf = "136 to 174 MHz in steps of 5 or 12.5 kHz (the radio is VHF)";
    const std::string tone = "a tone of 0.1 to 255.0 Hz in steps of 0.1 Hz, as 88.5";
    const std::string dtcs = "a digital code of three octal digits, 000 to 777";
    // Marks a value outside the stated range that is taken all the same. A tone of 300.0 gets this
    // ending, while 900.0 is refused without it.
    const std::string kept = "; kept as the radio holds it";
    struct Case {
        std::string row;
        std::vector<std::string> problems;
    };
    // The cases sit just past a rule: 146.503 is off both steps, 88.55 is off the 0.1 Hz step,
    // "078" has a digit that is not octal, and "0231" has one digit too many. For 173.52 with "+"
    // 0.6, the problem shows the sum 174.120000, since neither field is wrong by itself. The last
    // case has several faults in one row and another in the next, and all are listed.
    const Case cases[] = {
        {row(0, "146.503000", "", "0", ""),
         {"list.csv:2: Frequency: \"146.503000\": a receive frequency in MHz, " + vhf}},
        {row(0, "146.50001", "", "0", ""),
         {"list.csv:2: Frequency: \"146.50001\": a receive frequency in MHz, " + vhf}},
        {row(0, "", "", "0", ""), {"list.csv:2: Frequency: \"\": a receive frequency in MHz, " + vhf}},
        {row(0, "\"146,52\"", "", "0", ""), {"list.csv:2: Frequency: \"146,52\": a receive frequency in MHz, " + vhf}},
        // Out of the band, a frequency the radio holds as it is: kept, with a warning.
        {row(0, "135.995", "", "0", ""),
         {"list.csv:2: Frequency: \"135.995\": a receive frequency in MHz, " + vhf + kept}},
        {row(0, "446.0", "", "0", ""), {"list.csv:2: Frequency: \"446.0\": a receive frequency in MHz, " + vhf}},
        {row(0, "MHz", "", "0", ""), {"list.csv:2: Frequency: \"MHz\": a receive frequency in MHz, " + vhf}},
        {row(0, "146.52", "x", "0", ""),
         {"list.csv:2: Duplex: \"x\": empty (TX on RX), +, - (with Offset), split (Offset is TX) or off"}},
        {row(0, "146.52", "+", "abc", ""), {"list.csv:2: Offset: \"abc\": a frequency in MHz"}},
        {row(0, "173.52", "+", "0.6", ""),
         {"list.csv:2: Offset: \"0.6\": a transmit frequency of " + vhf + ": TX would be 174.120000" + kept}},
        {row(0, "146.52", "split", "446.0", ""), {"list.csv:2: Offset: \"446.0\": a transmit frequency of " + vhf}},
        {row(0, "146.52", "", "0", "CTCSS"),
         {"list.csv:2: Tone: \"CTCSS\": empty (no codes), Tone, TSQL, DTCS or Cross"}},
        {row(0, "146.52", "", "0", "Tone", "300.0"), {"list.csv:2: rToneFreq: \"300.0\": " + tone + kept}},
        {row(0, "146.52", "", "0", "Tone", "900.0"), {"list.csv:2: rToneFreq: \"900.0\": " + tone}},
        {row(0, "146.52", "", "0", "TSQL", "88.5", "88.55"), {"list.csv:2: cToneFreq: \"88.55\": " + tone}},
        {row(0, "146.52", "", "0", "TSQL", "88.5", "0.0"), {"list.csv:2: cToneFreq: \"0.0\": " + tone}},
        {row(0, "146.52", "", "0", "DTCS", "88.5", "88.5", "078"), {"list.csv:2: DtcsCode: \"078\": " + dtcs}},
        {row(0, "146.52", "", "0", "DTCS", "88.5", "88.5", "0231"), {"list.csv:2: DtcsCode: \"0231\": " + dtcs}},
        {row(0, "146.52", "", "0", "DTCS", "88.5", "88.5", "023", "NX"),
         {"list.csv:2: DtcsPolarity: \"NX\": two letters, TX then RX, each N (normal) or R (inverted)"}},
        {row(0, "146.52", "", "0", "Cross", "88.5", "88.5", "023", "NN", "023", "Tone->X"),
         {"list.csv:2: CrossMode: \"Tone->X\": Tone->Tone, Tone->DTCS, DTCS->Tone, DTCS->DTCS, ->Tone, ->DTCS or "
          "DTCS->"}},
        {row(0, "146.52", "", "0", "Cross", "88.5", "88.5", "023", "NN", "999", "Tone->DTCS"),
         {"list.csv:2: RxDtcsCode: \"999\": " + dtcs}},
        {row(0, "146.52", "", "0", "", "", "", "", "", "", "", "X"),
         {"list.csv:2: Skip: \"X\": empty (in the scan list), S (skipped) or P"}},
        // Every problem of a row, and of every row.
        {row(0, "146.503", "+", "0.6", "Tone", "900.0") + row(1, "146.52", "", "0", "", "", "", "", "", "", "", "Y"),
         {"list.csv:2: Frequency: \"146.503\": a receive frequency in MHz, " + vhf,
          "list.csv:2: Offset: \"0.6\": a transmit frequency of " + vhf + ": TX would be 147.103000",
          "list.csv:2: rToneFreq: \"900.0\": " + tone,
          "list.csv:3: Skip: \"Y\": empty (in the scan list), S (skipped) or P"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        // After the rows' own lines, one line counts the rows refused.
        std::vector<std::string> got = problems(load(header + c.row));
        // Takes off the closing count only if it is there, so the cases need to state just the
        // rows' own problems. The test for empty comes first because back() needs at least one
        // element.
        if (!got.empty() && got.back().find("; --skip-unfit takes the rest") != std::string::npos) got.pop_back();
        EXPECT_EQ(got, c.problems);
    }
}

TEST_F(CsvFiles, AFileThatIsNotAChannelList) {
    struct Case {
        std::string contents;
        std::string problem;
    };
    const Case cases[] = {
        {"", "list.csv: not a channel list: the file is empty"},
        {"Location,Name\n1,x\n", "list.csv:1: not a channel list: the first line names no Frequency column"},
        {header + "0,\"open,146.52\n", "list.csv:3: not a CSV file: a quoted field is not closed"},
        {header + "0,\"a\"b,146.52\n", "list.csv:2: not a CSV file: error parsing data while strict checking enabled"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.contents);
        // One problem and nothing more: once the file is not a channel list, its rows are not
        // reported on.
        EXPECT_EQ(problems(load(c.contents)), std::vector<std::string>{c.problem});
    }
}

// An export checks the channels first and writes nothing if one of them does not fit, so no file
// is left behind that an import would then refuse.
TEST_F(CsvFiles, APageWhoseChannelsDoNotCheckIsNotExported) {
    Page page = knownPage();
    // 146.503 MHz is inside the band but on neither the 5 kHz nor the 12.5 kHz steps, so channel 2
    // fails on its transmit side.
    page.freqText[2][transmitSide] = "146.5030";
    page.freqText[5][receiveSide] = "146.5030"; // beyond a 2-channel radio: not exported, not checked
    page.channelCountFlag = ChannelCount::two;
    auto found = saveRadioFile(page, dir / "list.csv");
    std::vector<std::string> lines;
    for (const Problem& p : found) lines.push_back(problemText(p));
    EXPECT_EQ(texts(lines), (std::vector<std::string>{
                                "list.csv: channel 2 tx_freq: \"146.5030\": 0 (none) or 136 to 174 MHz in steps of 5 "
                                "or 12.5 kHz, as 146.52 (the radio is VHF)"}));
    EXPECT_FALSE(fs::exists(dir / "list.csv"));
}

TEST(CsvRecords, LinesQuotesAndFieldsAsRfc4180) {
    auto records = csvRecords("\xEF\xBB\xBF"
                              "a,b\r\n\r\n\"x\"\"y\",\"1\n2\",3\n  z , w \n\"\"");
    ASSERT_TRUE(records);
    // Four records from six lines: the blank line gives none, while the quoted empty field on the
    // last line gives a record with one empty field. The count is asserted first because the
    // checks below index up to 3.
    ASSERT_EQ(records->size(), 4u);
    EXPECT_EQ((*records)[0].fields, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ((*records)[1].fields, (std::vector<std::string>{"x\"y", "1\n2", "3"}));
    EXPECT_EQ((*records)[2].fields, (std::vector<std::string>{"z", "w"}));
    EXPECT_EQ((*records)[3].fields, (std::vector<std::string>{""}));
    EXPECT_EQ((*records)[0].line, 1);
    // A record carries the line it starts on. The blank line and the line feed inside the quotes
    // both count, so the records stand at 1, 3, 5 and 6, and problems can point to the right place
    // in the file.
    EXPECT_EQ((*records)[1].line, 3);
    EXPECT_EQ((*records)[2].line, 5);
    EXPECT_EQ((*records)[3].line, 6);
    // Whatever csvField() writes, csvRecords() must read back unchanged. " padded" matters because
    // blanks around a plain field are dropped on reading, as "z" and "w" show above, so its
    // leading blank has to be protected by quotes.
    for (const char* field : {"plain", "a,b", "say \"hi\"", "two\r\nlines", " padded", ""}) {
        // The second field keeps the line from being blank when the first is empty, since a blank
        // line would give no record to compare.
        auto again = csvRecords(csvField(field) + ",end\r\n");
        ASSERT_TRUE(again) << field;
        EXPECT_EQ((*again)[0].fields, (std::vector<std::string>{field, "end"}));
    }
}

} // namespace
} // namespace zok::test

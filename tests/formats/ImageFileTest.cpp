// The 454-byte image file: the bytes SAVE writes, what LOAD takes from them,
// and files that are short, long or damaged.
#include <gtest/gtest.h>

#include "DiskFixture.h"
#include "TestRig.h"
#include "core/Format.h"
#include "formats/ImageFile.h"
#include "image/ImageMemory.h"
#include "core/Fault.h"
#include "core/FaultLocations.h"
#include "shell/MainPage.h"

namespace zok::test {
namespace {

namespace fs = std::filesystem;

// The page as start-up or INITIALIZE leaves it.
struct PageFixture : ::testing::Test {
    TestRig rig;
    TempDirectory drive;
    // Bound to the session inside rig, so rig has to be declared before it: members are
    // initialised in the order they are declared.
    Session& state = rig.state;
    void SetUp() override { rig.startUp(); }
    // Writes the page to PAGE.FIL and gives back what is on the drive. The file stays there, and
    // the tests of failing and repeated writes use it as the old file to be kept or replaced.
    std::vector<std::uint8_t> saved() {
        writeImageFile(state.page, drive / "PAGE.FIL");
        return readBytes(drive / "PAGE.FIL");
    }
    // Goes through IN.FIL, so a PAGE.FIL left by saved() is not touched. ASSERT_TRUE needs a
    // function that returns nothing and leaves only this one when it fails; the test that called
    // it runs on.
    void load(const std::vector<std::uint8_t>& bytes) {
        writeBytes(drive / "IN.FIL", bytes);
        ASSERT_TRUE(readImageFile(state.page, drive / "IN.FIL"));
    }
};

// A page where every text differs from every other and from the defaults.
void fillPage(Page& state) {
    // Texts for settingText 5 to 14 in order, each of eight characters, so none is cut or padded
    // in the file. The flags are not set here; they follow from these texts only when the page is
    // loaded.
    const char* values[] = {"    UHF ", "      2 ", "  12345 ", "    OFF ", "     60 ",
                            "2.5 SEC ", "      7 ", "      B ", "     ON ", "     ON "};
    for (int i = 5; i <= 14; ++i) state.settingText[i] = values[i - 5];
    for (int ch = 1; ch <= channelCount; ++ch) {
        std::string n = std::to_string(ch);
        // Channel 3 gets " 403.125" and channel 12 " 412.125": the zero in front of a single digit
        // keeps the channel number at two digits. The transmit text " 503.5" has six characters
        // and is brought to its field's eight.
        state.freqText[ch][receiveSide] = fitText(" 4" + std::string(2 - n.size(), '0') + n + ".125", 8);
        state.freqText[ch][transmitSide] = fitText(" 5" + std::string(2 - n.size(), '0') + n + ".5", 8);
        // Odd channels hold a tone, even ones a code: channel 2 gives "D022 " and channel 12 "D012
        // ", five characters either way.
        state.codeText[ch][receiveSide] = ch % 2 ? " 67.0" : "D0" + std::string(2 - n.size(), '2') + n + " ";
        state.codeText[ch][transmitSide] = ch % 3 ? "D754 " : "151.4";
        // Sets channels 1, 4, 7, 10 and 13, which the file holds as the bytes 0x49 and 0x12.
        state.scanFlag[ch] = ch % 3 == 1;
    }
    state.imageMemory[4] = 0x1234;
    state.imageMemory[5] = 0xABCD;
    state.imageMemory[6] = 0x001A;
    state.imageMemory[7] = 0x1A00;
}

TEST_F(PageFixture, AfterInitializeSaveWritesTheDefaultTextsAndZeros) {
    fillPage(state.page);
    initializeImage(state.page); // INITIALIZE, as the advanced menu does it
    setPageDefaults(state);

    std::string expected = "    VHF      14              ON     OFF 0.0 SEC       1       A     OFF     OFF ";
    // One channel record has 8 + 5 + 8 + 5 = 26 characters, so 14 of them after the 80 of the
    // settings make 444. The ten zeros added below are two scan bytes and four option words.
    for (int ch = 1; ch <= 14; ++ch) expected += "  0.0     0.0  0.0     0.0";
    std::vector<std::uint8_t> bytes = bytesOf(expected);
    bytes.insert(bytes.end(), 10, 0);
    ASSERT_EQ(bytes.size(), 454u);
    EXPECT_EQ(saved(), bytes);
}

TEST_F(PageFixture, ChannelRecordsFollowTheColumnsOfTheTable) {
    fillPage(state.page);
    auto bytes = saved();
    ASSERT_EQ(bytes.size(), imageFileSize);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 8), "    UHF ");
    EXPECT_EQ(std::string(bytes.begin() + 72, bytes.begin() + 80), "     ON ");
    for (int ch = 1; ch <= 14; ++ch) {
        // Records follow the 80 bytes of settings without gaps: channel 1 is at 80 to 105 and
        // channel 14 ends at 443. In a record side 1 comes before side 2, and on each side the
        // frequency before the code.
        std::string record(bytes.begin() + 80 + 26 * (ch - 1), bytes.begin() + 80 + 26 * ch);
        EXPECT_EQ(record, state.page.freqText[ch][1] + state.page.codeText[ch][1] + state.page.freqText[ch][2] +
                              state.page.codeText[ch][2])
            << "channel " << ch;
    }
}

TEST_F(PageFixture, TextsAreCutOrPaddedToTheirFields) {
    state.page.settingText[5] = "VHF";
    state.page.settingText[6] = "";
    state.page.settingText[7] = "1234567890";
    state.page.freqText[1][1] = "146.52";
    state.page.codeText[1][1] = "D023 N";
    state.page.freqText[14][2] = "123456789";
    auto bytes = saved();
    ASSERT_EQ(bytes.size(), imageFileSize);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 24), "VHF             12345678");
    EXPECT_EQ(std::string(bytes.begin() + 80, bytes.begin() + 93), "146.52  D023 ");
    // The second frequency of channel 14: 80 + 26 * 13 is its record, and 13 more skip the
    // frequency and code of side 1. The ninth digit is gone.
    EXPECT_EQ(std::string(bytes.begin() + 80 + 26 * 13 + 13, bytes.begin() + 80 + 26 * 13 + 21), "12345678");
}

struct ScanCase {
    std::vector<int> scanned;
    std::uint8_t a, b;
};

TEST_F(PageFixture, ScanFlagsPackIntoTwoBytesAndLoadBack) {
    // Channel ch is bit ch - 1, lowest first, running on into the second byte at channel 9. So 2,
    // 4 and 5 give 0x02 + 0x08 + 0x10 = 0x1A, and 14 gives bit 5 of the second byte, 0x20. With
    // all 14 set the top two bits of that byte stay clear, hence 0x3F.
    const ScanCase cases[] = {
        {{}, 0x00, 0x00},
        {{2, 4, 5}, 0x1A, 0x00},
        {{14}, 0x00, 0x20},
        {{1, 8, 9}, 0x81, 0x01},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}, 0xFF, 0x3F},
    };
    for (const auto& c : cases) {
        state.page.scanFlag.fill(0);
        for (int ch : c.scanned) state.page.scanFlag[ch] = 1;
        auto bytes = saved();
        EXPECT_EQ(bytes[444], c.a);
        EXPECT_EQ(bytes[445], c.b);
        auto before = state.page.scanFlag;
        // Cleared, so that the flags compared below can only have come from the file.
        state.page.scanFlag.fill(0);
        load(bytes);
        EXPECT_EQ(state.page.scanFlag, before) << "scan bytes " << int(c.a) << " " << int(c.b);
    }
}

// The bits are counted from 0 over both bytes: channel 14 is bit 13, and 14 and 15 belong to no
// channel. They must neither stop the load nor set a flag elsewhere.
TEST_F(PageFixture, ScanBitsFourteenAndFifteenAreIgnored) {
    auto bytes = saved();
    bytes[444] = 0x00;
    bytes[445] = 0xE0; // channel 14 and the two unused bits
    load(bytes);
    for (int ch = 1; ch <= 13; ++ch) EXPECT_EQ(state.page.scanFlag[ch], 0) << ch;
    EXPECT_EQ(state.page.scanFlag[14], 1);
}

TEST_F(PageFixture, OptionWordsAreStoredLowByteFirst) {
    state.page.imageMemory[4] = 0x8001;
    state.page.imageMemory[5] = 0xFFFF;
    state.page.imageMemory[6] = 0x1A1A; // Ctrl-Z is data like any other byte
    state.page.imageMemory[7] = 0x0100;
    auto bytes = saved();
    // 0x8001 becomes 0x01, 0x80. Offset 446 follows the two scan bytes, and the four words run to
    // the end of the file.
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + 446, bytes.end()),
              (std::vector<std::uint8_t>{0x01, 0x80, 0xFF, 0xFF, 0x1A, 0x1A, 0x00, 0x01}));

    state.page.imageMemory.fill(0x5555);
    load(bytes);
    EXPECT_EQ(state.page.imageMemory[4], 0x8001);
    EXPECT_EQ(state.page.imageMemory[5], 0xFFFF);
    EXPECT_EQ(state.page.imageMemory[6], 0x1A1A);
    EXPECT_EQ(state.page.imageMemory[7], 0x0100);
    // Only the option words come from a file.
    for (int w : {0, 1, 2, 3, 8, 40, 63}) EXPECT_EQ(state.page.imageMemory[w], 0x5555) << "word " << w;
}

TEST_F(PageFixture, SaveAndLoadRoundTripAFullPage) {
    fillPage(state.page);
    auto bytes = saved();
    Page page = state.page;

    rig.startUp();
    // These belong to the session and not to the page, so a load has to leave them as they are.
    state.driveLetter = "C";
    state.portName = "COM2:";
    load(bytes);
    EXPECT_EQ(state.page.settingText, page.settingText);
    EXPECT_EQ(state.page.freqText, page.freqText);
    EXPECT_EQ(state.page.codeText, page.codeText);
    EXPECT_EQ(state.page.scanFlag, page.scanFlag);
    for (int w = 4; w <= 7; ++w) EXPECT_EQ(state.page.imageMemory[w], page.imageMemory[w]);
    EXPECT_EQ(state.page.bandFlag, Band::uhf);
    EXPECT_EQ(state.page.channelCountFlag, ChannelCount::two);
    EXPECT_EQ(state.page.batterySaverFlag, OnOff::off);
    EXPECT_EQ(state.page.priKeyLockoutFlag, OnOff::on);
    EXPECT_EQ(state.page.entClrKeyLockoutFlag, OnOff::on);
    EXPECT_EQ(state.driveLetter, "C");
    EXPECT_EQ(state.portName, "COM2:");
    EXPECT_EQ(saved(), bytes);
}

// A setting flag read as the 0 or 1 it stands for.
template <auto member>
int flagOf(const Page& page) {
    // The flags are of different enum types. The cast to int gives each instance of the template
    // the one signature that FlagCase::flag can point to.
    return static_cast<int>(page.*member);
}

// The flag behind settingText entry `row` set to 0 or 1.
void setFlag(Page& page, int row, int value) {
    const auto flag = static_cast<std::uint8_t>(value);
    switch (row) {
    case valueAt::radioType: page.bandFlag = static_cast<Band>(flag); break;
    case valueAt::numberOfChannels: page.channelCountFlag = static_cast<ChannelCount>(flag); break;
    case valueAt::batterySaver: page.batterySaverFlag = static_cast<OnOff>(flag); break;
    case valueAt::priKeyLockout: page.priKeyLockoutFlag = static_cast<OnOff>(flag); break;
    default: page.entClrKeyLockoutFlag = static_cast<OnOff>(flag); break;
    }
}

struct FlagCase {
    int row;          // settingText entry
    const char* text; // as the file holds it
    int (*flag)(const Page&);
    int expected;
};

TEST_F(PageFixture, SettingFlagsAreFoundAgainInTheLoadedTexts) {
    // Each flag comes from a search for one piece of text anywhere in the field: VHF gives 1, a 2
    // gives two channels, OFF turns the battery saver off, ON turns a lockout on. What is not
    // found gives the other value, so a blank channel count reads as 14 and "off" as the saver on,
    // while "ONE" counts as ON.
    const FlagCase cases[] = {
        {5, "    VHF ", flagOf<&Page::bandFlag>, 1},
        {5, "    UHF ", flagOf<&Page::bandFlag>, 0},
        {5, "    vhf ", flagOf<&Page::bandFlag>, 0}, // the search is case-sensitive
        {5, "VHF     ", flagOf<&Page::bandFlag>, 1},
        {6, "      2 ", flagOf<&Page::channelCountFlag>, 0},
        {6, "     14 ", flagOf<&Page::channelCountFlag>, 1},
        {6, "     12 ", flagOf<&Page::channelCountFlag>, 0}, // a 2 anywhere, as in a hand-made file
        {6, "     20 ", flagOf<&Page::channelCountFlag>, 0},
        {6, "        ", flagOf<&Page::channelCountFlag>, 1},
        {8, "    OFF ", flagOf<&Page::batterySaverFlag>, 0},
        {8, "     ON ", flagOf<&Page::batterySaverFlag>, 1},
        {8, "     off", flagOf<&Page::batterySaverFlag>, 1},
        {13, "     ON ", flagOf<&Page::priKeyLockoutFlag>, 1},
        {13, "    OFF ", flagOf<&Page::priKeyLockoutFlag>, 0}, // OFF holds no ON
        {14, "     ON ", flagOf<&Page::entClrKeyLockoutFlag>, 1},
        {14, "    OFF ", flagOf<&Page::entClrKeyLockoutFlag>, 0},
        {14, "  ONE   ", flagOf<&Page::entClrKeyLockoutFlag>, 1},
    };
    for (const auto& c : cases) {
        rig.startUp();
        state.page.settingText[c.row] = c.text;
        auto bytes = saved();
        // The flag starts at the opposite of what is expected, so a load that leaves it alone
        // fails. This comes after saved() and changes no text.
        setFlag(state.page, c.row, 1 - c.expected);
        load(bytes);
        EXPECT_EQ(c.flag(state.page), c.expected) << "row " << c.row << " '" << c.text << "'";
    }
}

TEST_F(PageFixture, LockoutFlagsAreFoundOneByOne) {
    state.page.settingText[13] = "     ON ";
    state.page.settingText[14] = "    OFF ";
    auto bytes = saved();
    state.page.priKeyLockoutFlag = OnOff::off;
    state.page.entClrKeyLockoutFlag = OnOff::on;
    load(bytes);
    EXPECT_EQ(state.page.priKeyLockoutFlag, OnOff::on);
    EXPECT_EQ(state.page.entClrKeyLockoutFlag, OnOff::off);
}

TEST_F(PageFixture, LoadedTextsKeepEveryByteAsRead) {
    // Scan bytes and option words start as 0x1A too, so a reader that takes this byte as the end
    // of a text file would stop early.
    std::vector<std::uint8_t> bytes(imageFileSize, 0x1A);
    bytes[0] = 0;
    bytes[1] = 0xFF;
    bytes[2] = '\n';
    load(bytes);
    // The length is given because the text starts with a zero byte, which would otherwise end it
    // at nothing.
    EXPECT_EQ(state.page.settingText[5], std::string("\0\xFF\n\x1A\x1A\x1A\x1A\x1A", 8));
    EXPECT_EQ(state.page.codeText[14][2], std::string(5, '\x1A'));
    EXPECT_EQ(state.page.imageMemory[7], 0x1A1A);
}

TEST_F(PageFixture, ALongerFileLoadsLikeOneOf454Bytes) {
    fillPage(state.page);
    auto bytes = saved();
    Page page = state.page;
    auto longer = bytes;
    longer.resize(500, 0xEE);
    rig.startUp();
    load(longer);
    EXPECT_EQ(state.page.settingText, page.settingText);
    EXPECT_EQ(state.page.freqText, page.freqText);
    EXPECT_EQ(state.page.codeText, page.codeText);
    EXPECT_EQ(state.page.scanFlag, page.scanFlag);
    EXPECT_EQ(state.page.imageMemory, page.imageMemory);
    EXPECT_EQ(state.page.bandFlag, Band::uhf);
}

// A file cut short: every field before the cut is loaded, the one cut and every
// later one keep their old values, and scan and setting flags never change.
struct ShortCase {
    std::size_t length;
    int valuesLoaded;  // settingText 5 .. 4 + valuesLoaded come from the file
    int channelFields; // of the 56 channel texts, in file order
    int optionWords;   // of option words 1 to 4
};

TEST_F(PageFixture, AShortFileStopsAtTheFirstFieldNotThereInFull) {
    // The lengths lie on either side of a field's end. At 92 bytes the first code has 4 of its 5
    // bytes and is not taken; at 93 it is. 444 ends the channel texts, 445 and 446 add only scan
    // bytes, 447 holds half a word, 448 the first word whole, and 453 lacks one byte of the
    // fourth.
    const ShortCase cases[] = {
        {0, 0, 0, 0},     {7, 0, 0, 0},     {8, 1, 0, 0},     {79, 9, 0, 0},    {80, 10, 0, 0},
        {88, 10, 1, 0},   {92, 10, 1, 0},   {93, 10, 2, 0},   {443, 10, 55, 0}, {444, 10, 56, 0},
        {445, 10, 56, 0}, {446, 10, 56, 0}, {447, 10, 56, 0}, {448, 10, 56, 1}, {453, 10, 56, 3},
    };
    fillPage(state.page);
    const auto full = saved();
    const Page filled = state.page;
    for (const auto& c : cases) {
        SCOPED_TRACE("length " + std::to_string(c.length));
        rig.startUp();
        // Differs from each word fillPage sets, so a word kept and a word loaded can be told
        // apart.
        state.page.imageMemory[4] = state.page.imageMemory[5] = state.page.imageMemory[6] = state.page.imageMemory[7] =
            0x7777;
        const Page before = state.page;
        writeBytes(drive / "SHORT.FIL", std::vector<std::uint8_t>(full.begin(), full.begin() + c.length));
        try {
            readImageFile(state.page, drive / "SHORT.FIL");
            ADD_FAILURE() << "no fault";
        } catch (const Fault& fault) {
            EXPECT_EQ(fault.number, faultNumber::inputPastEnd);
            EXPECT_EQ(fault.location, faultAt::imageFileShort);
        }
        for (int i = 5; i <= 14; ++i)
            EXPECT_EQ(state.page.settingText[i], (i - 5 < c.valuesLoaded ? filled : before).settingText[i]) << i;
        int field = 0;
        for (int ch = 1; ch <= 14; ++ch) {
            // Each call moves one field on, so the four checks below have to stay in file order.
            // With two channel fields loaded, channel 1's side 1 comes from filled and its side 2,
            // like all later channels, from before.
            auto from = [&]() -> const Page& { return field++ < c.channelFields ? filled : before; };
            EXPECT_EQ(state.page.freqText[ch][1], from().freqText[ch][1]) << ch;
            EXPECT_EQ(state.page.codeText[ch][1], from().codeText[ch][1]) << ch;
            EXPECT_EQ(state.page.freqText[ch][2], from().freqText[ch][2]) << ch;
            EXPECT_EQ(state.page.codeText[ch][2], from().codeText[ch][2]) << ch;
        }
        for (int w = 4; w <= 7; ++w)
            EXPECT_EQ(state.page.imageMemory[w], (w - 4 < c.optionWords ? filled : before).imageMemory[w]) << w;
        // Holds even at 446 bytes and more, where both scan bytes are there: flags are set only
        // once the file has been read in full.
        EXPECT_EQ(state.page.scanFlag, before.scanFlag);
        EXPECT_EQ(state.page.bandFlag, before.bandFlag);
        EXPECT_EQ(state.page.channelCountFlag, before.channelCountFlag);
        EXPECT_EQ(state.page.batterySaverFlag, before.batterySaverFlag);
        EXPECT_EQ(state.page.priKeyLockoutFlag, before.priKeyLockoutFlag);
        EXPECT_EQ(state.page.entClrKeyLockoutFlag, before.entClrKeyLockoutFlag);
    }
}

// (The NAME label LOAD puts up before it reads is the disk menu's: its tests
// check it for a file that is short or cannot be opened.)
TEST_F(PageFixture, AFileThatCannotBeOpenedChangesNothing) {
    fs::create_directory(drive / "ADIR.FIL");
    // A missing file, a directory and an empty path make the reader return false. It does not
    // throw here, as it does for a file that opens but is too short.
    for (const fs::path& path : {drive / "NONE.FIL", drive / "ADIR.FIL", fs::path{}}) {
        rig.startUp();
        const Page before = state.page;
        EXPECT_FALSE(readImageFile(state.page, path)) << path;
        EXPECT_EQ(state.page.settingText, before.settingText);
        EXPECT_EQ(state.page.freqText, before.freqText);
        EXPECT_EQ(state.page.imageMemory, before.imageMemory);
    }
}

TEST_F(PageFixture, SaveReplacesAnExistingFileWhole) {
    // Longer than the 454 bytes to come, so an old tail left behind would show.
    writeBytes(drive / "PAGE.FIL", std::vector<std::uint8_t>(1000, 'x'));
    fillPage(state.page);
    auto bytes = saved();
    EXPECT_EQ(bytes, imageFileBytes(state.page));
    EXPECT_EQ(namesIn(drive.path()), std::vector<std::string>{"PAGE.FIL"});
}

TEST_F(PageFixture, AWriteThatFailsHalfWayLeavesTheOldFileAsItWas) {
    const auto old = saved();
    fillPage(state.page);
    try {
        // Below the 454 bytes of the file, so the write cannot finish.
        FileSizeLimit limit(300);
        writeImageFile(state.page, drive / "PAGE.FIL");
        ADD_FAILURE() << "no fault";
    } catch (const Fault& fault) {
        EXPECT_EQ(fault.number, faultNumber::diskFull);
        EXPECT_EQ(fault.location, faultAt::imageFileWrite);
    }
    // A write straight into PAGE.FIL would have lost the old page by the time it failed.
    EXPECT_EQ(readBytes(drive / "PAGE.FIL"), old);
    EXPECT_EQ(namesIn(drive.path()), std::vector<std::string>{"PAGE.FIL"});
}

void expectPermissionDenied(const Page& state, const fs::path& path) {
    try {
        writeImageFile(state, path);
        ADD_FAILURE() << "no fault";
    } catch (const Fault& fault) {
        EXPECT_EQ(fault.number, faultNumber::permissionDenied);
    }
}

// No new file in a directory this user may not write; a writable file there
// is written over in place.
TEST_F(PageFixture, AReadOnlyDirectoryTakesNoNewFileButItsWritableFileIsWrittenInPlace) {
    // Called for the file it leaves: PAGE.FIL has to exist before the directory is made read-only.
    saved();
    fillPage(state.page);
    {
        ReadOnlyDirectory readOnly(drive.path());
        expectPermissionDenied(state.page, drive / "NEW.FIL");
        // The case for writing in place: the directory takes no new file, so the writer cannot put
        // one beside PAGE.FIL and swap it in.
        writeImageFile(state.page, drive / "PAGE.FIL");
    }
    EXPECT_EQ(readBytes(drive / "PAGE.FIL"), imageFileBytes(state.page));
    EXPECT_EQ(namesIn(drive.path()), std::vector<std::string>{"PAGE.FIL"});
}

// A symbolic link handed to the writer is written through and stays a link.
TEST_F(PageFixture, ALinkIsWrittenThroughAndStaysALink) {
    const auto old = saved();
    fs::create_symlink("PAGE.FIL", drive / "LINK.FIL");
    fillPage(state.page);
    writeImageFile(state.page, drive / "LINK.FIL");
    // Replacing by rename would have put a plain file where the link was.
    EXPECT_TRUE(fs::is_symlink(drive / "LINK.FIL"));
    EXPECT_EQ(readBytes(drive / "PAGE.FIL"), imageFileBytes(state.page));
    // Shows that the page did change, without which the check above would prove nothing.
    EXPECT_NE(imageFileBytes(state.page), old);
}

TEST_F(PageFixture, AReadOnlyFileIsNotReplaced) {
    const auto old = saved();
    fillPage(state.page);
    // Read by the owner and nothing more. The directory stays writable, so swapping in a new file
    // would still be possible, and the writer has to respect the file's own permissions.
    fs::permissions(drive / "PAGE.FIL", fs::perms::owner_read);
    {
        ObeyFilePermissions obey;
        expectPermissionDenied(state.page, drive / "PAGE.FIL");
    }
    EXPECT_EQ(readBytes(drive / "PAGE.FIL"), old);
    EXPECT_EQ(namesIn(drive.path()), std::vector<std::string>{"PAGE.FIL"});
}

TEST_F(PageFixture, ADirectoryOfTheNameIsNotReplaced) {
    fs::create_directory(drive / "PAGE.FIL");
    try {
        writeImageFile(state.page, drive / "PAGE.FIL");
        ADD_FAILURE() << "no fault";
    } catch (const Fault& fault) {
        EXPECT_EQ(fault.number, faultNumber::pathFileAccessError);
    }
    EXPECT_TRUE(fs::is_directory(drive / "PAGE.FIL"));
    EXPECT_EQ(namesIn(drive.path()), std::vector<std::string>{"PAGE.FIL"});
}

} // namespace
} // namespace zok::test

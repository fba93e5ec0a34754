// DIR, LOAD, SAVE and DELETE from the disk menu, with temporary directories
// as drives: the files they touch, the screens they leave, the error path
// with its silent pause, and the faults that reach the link error screen.
#include <algorithm>
#include <gtest/gtest.h>

#include "formats/PageText.h"
#include <regex>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <tuple>
#include <unistd.h>

#include "DiskRig.h"
#include "formats/ImageFile.h"
#include "core/CodePage437.h"
#include "core/Fault.h"
#include "core/FaultLocations.h"

namespace zok::test {
namespace {

namespace fs = std::filesystem;

const std::string errorText = "INVALID OR NONEXISTANT FILE";

// The error path ran once: its message was on `row` all through the pause of
// two silent 40-tick tones, and the pause lasted 80 ticks. Call it from a
// probe where the menu waits for its next key.
void expectErrorPause(DiskRig& d, int row) {
    // The history covers the whole life of the rig, so this check works only for a rig that has
    // been through exactly one error pause. A test of two errors needs two rigs.
    const auto& tones = d.speaker.history();
    // The assertion leaves this function when the count is wrong, which protects the tones[1]
    // below from reading past the end.
    ASSERT_EQ(tones.size(), 2u);
    for (const auto& tone : tones) {
        EXPECT_EQ(tone.frequency, 32767);
        EXPECT_EQ(tone.ticks, 40);
    }
    // The second tone starts just when the first one ends, without a gap or an overlap.
    EXPECT_NEAR(tones[1].start - tones[0].start, 40 * tickSeconds, 1e-9);
    // The clock is read while the menu waits for a key, so 80 ticks since the first start means
    // that both tones were waited out in full.
    EXPECT_NEAR(d.clock.now() - tones[0].start, 80 * tickSeconds, 1e-9);
    // Without a recorded screen the loop below would check nothing and still pass.
    ASSERT_FALSE(d.clock.screensAtWaits.empty());
    for (const auto& screen : d.clock.screensAtWaits) EXPECT_EQ(trimmed(screen[row]), errorText);
    EXPECT_TRUE(isMenu(d)); // the menu is back and the message gone
}

// A page with texts of its own, saved as a file.
std::vector<std::uint8_t> pageFile(Session& state) {
    // Setting texts fill eight columns with a blank at the end, as in "    UHF ". Only texts, a
    // scan flag and image words are changed here. The band, channel count and lockout flags keep
    // their old values, so a test can see whether LOAD works them out again.
    state.page.settingText[5] = "    UHF ";
    state.page.settingText[6] = "      2 ";
    state.page.settingText[13] = "     ON ";
    state.page.freqText[3][receiveSide] = "453.125 ";
    state.page.codeText[3][transmitSide] = "D023 ";
    state.page.scanFlag[3] = 1;
    state.page.imageMemory[5] = 0xBEEF;
    state.page.imageMemory[7] = 0x4242;
    return imageFileBytes(state.page);
}

Page pageState() {
    TestRig rig;
    rig.startUp();
    // Called for its change to rig.state.page; the returned bytes are not needed. The page is then
    // returned by value, since the rig ends with this function.
    pageFile(rig.state);
    return rig.state.page;
}

// ---- SAVE --------------------------------------------------------------------

TEST(Save, WritesTheUpperCaseNameAndGoesToTheMainPage) {
    DiskRig d;
    // The first F3 opens the disk menu from the main page and the second picks SAVE. In the second
    // place F1 picks DIR, F2 LOAD, F4 DELETE and F5 DRIVE. A probe given to then() runs when the
    // keys before it have been taken.
    d.console.pressF(3).pressF(3).then([&] {
        EXPECT_EQ(trimmed(d.row(1)), "ENTER FILE NAME (UP TO 8 CHARACTERS),<ENTER>?");
        // The prompt up to and including "<ENTER>" is 44 characters long and shown in reverse. The
        // question mark in column 45 is not.
        for (int c = 1; c <= 44; ++c) EXPECT_TRUE(d.reverseAt(1, c)) << c;
        EXPECT_FALSE(d.reverseAt(1, 45));
    });
    d.line("test");
    EXPECT_FALSE(d.run());
    EXPECT_EQ(namesIn(d.driveA), std::vector<std::string>{"TEST.FIL"});
    EXPECT_EQ(readBytes(d.driveA / "TEST.FIL"), imageFileBytes(d.state.page));
    EXPECT_TRUE(isMainPage(d));
    EXPECT_EQ(d.state.cursorRow, 2);
}

TEST(Save, EightCharactersAreEnoughAndNineTooMany) {
    DiskRig d;
    d.console.pressF(3).pressF(3);
    // A ninth character is accepted while typing and refused only after ENTER. The prompt then
    // comes again further down, and the refused name stays on row 1.
    d.line("ninechars").then([&] {
        EXPECT_EQ(trimmed(d.row(1)), "ENTER FILE NAME (UP TO 8 CHARACTERS),<ENTER>? ninechars");
        EXPECT_EQ(trimmed(d.row(2)), "");
        EXPECT_EQ(trimmed(d.row(3)), "");
        EXPECT_EQ(trimmed(d.row(4)), "TOO MANY CHARACTERS IN NAME");
        EXPECT_EQ(trimmed(d.row(5)), "ENTER FILE NAME (UP TO 8 CHARACTERS),<ENTER>?");
        EXPECT_FALSE(d.reverseAt(4, 1));
        EXPECT_TRUE(d.reverseAt(5, 1));
    });
    // This name has exactly eight characters, the longest that is taken.
    d.line("Radio_12");
    EXPECT_FALSE(d.run());
    EXPECT_EQ(namesIn(d.driveA), std::vector<std::string>{"RADIO_12.FIL"});
    EXPECT_TRUE(isMainPage(d));
}

// A character beyond ASCII is typed as one key, its code page 437 byte: one
// cell, one BACKSPACE, one of the eight characters; the file carries the name
// in UTF-8, upper case as SAVE gives every name (each letter of the code page
// that has an upper case there), and LOAD and DIR find and show it so.
TEST(Save, ANameBeyondAsciiIsOneCharacterEachAndUtf8OnDisk) {
    DiskRig d;
    // The "x" is typed only to be removed by the backspace, character 8. That leaves "caf" and
    // five more characters, which is exactly the limit of eight, although the name takes 13 bytes
    // on disk.
    d.console.pressF(3).pressF(3).type("caf\x82" "x").press(charKey(8)).type("\x81\x94\x8E\xE5").then([&] {
        EXPECT_EQ(trimmed(d.row(1)), "ENTER FILE NAME (UP TO 8 CHARACTERS),<ENTER>? caf\x82\x81\x94\x8E\xE5");
    });
    d.console.enter();
    EXPECT_FALSE(d.run());
    // Four letters are raised, so 0x82 becomes the capital spelled C3 89. The fourth typed byte
    // beyond "caf", 0x8E, is a capital already and only changes its encoding.
    const std::string onDisk = "CAF\xC3\x89\xC3\x9C\xC3\x96\xC3\x84\xCE\xA3.FIL"; // CAFÉÜÖÄΣ
    EXPECT_EQ(namesIn(d.driveA), std::vector<std::string>{onDisk});
    EXPECT_EQ(readBytes(d.driveA / onDisk), imageFileBytes(d.state.page));

    // A fresh rig holding nothing but this file shows that DIR and LOAD work from the name on disk
    // and not from anything SAVE remembered.
    DiskRig again;
    writeBytes(again.driveA / onDisk, imageFileBytes(d.state.page));
    again.console.pressF(3).pressF(1).then(
        [&] { EXPECT_EQ(again.row(2).substr(0, 12), "CAF\x90\x9A\x99\x8E\xE4.FIL"); });
    // DIR leaves its listing on the screen while the disk menu waits, so LOAD can be picked at
    // once without another F3.
    again.console.pressF(2);
    again.line("caf\x82\x81\x94\x8E\xE5");
    EXPECT_FALSE(again.run());
    EXPECT_TRUE(isMainPage(again));
    // The label shows the name as it was typed, not the upper-case spelling it has on disk.
    EXPECT_EQ(again.row(4).substr(0, 19), "NAME: caf\x82\x81\x94\x8E\xE5     ");
}

// A name an earlier version left in lower case beyond ASCII ("\xC3\xA9\xC3\xBC\xC3\xB1A.FIL",
// éüñA) is found by LOAD in either case, and SAVE of it replaces that file.
TEST(Save, LoadAndSaveFoldTheLettersOfTheCodePageByOneRule) {
    // The literal is split before the "A" because a hexadecimal escape takes every hexadecimal
    // digit that follows, and "\xB1A" would be read as one number. The typed names below are split
    // for the same reason.
    const std::string oldName = "\xC3\xA9\xC3\xBC\xC3\xB1"
                                "A.FIL";
    // The same name is typed all in capitals, all in small letters and mixed. None of them is
    // spelled exactly as the file on disk.
    for (const std::string typed : {"\x90\x9A\xA5"
                                    "A",
                                    "\x82\x81\xA4"
                                    "a",
                                    "\x90\x81\xA4"
                                    "A"}) {
        DiskRig d;
        writeBytes(d.driveA / oldName, imageFileBytes(d.state.page));
        d.console.pressF(3).pressF(2);
        d.line(typed);
        EXPECT_FALSE(d.run());
        EXPECT_TRUE(isMainPage(d)) << typed;
        // The LOAD ended on the main page, so the second script has to open the disk menu again.
        d.console.pressF(3).pressF(3);
        d.line(typed);
        EXPECT_FALSE(d.run());
        // Still one file under its old spelling: SAVE took it as the only other spelling and did
        // not add an upper-case copy.
        EXPECT_EQ(namesIn(d.driveA), std::vector<std::string>{oldName}) << typed;
    }
    // Letters the code page holds in lower case alone stay as they are.
    EXPECT_EQ(cp437UpperCase("\x83\xE1\x85z"), "\x83\xE1\x85Z");
}

TEST(Save, AnEmptyNameGoesBackToTheMenu) {
    DiskRig d;
    d.console.pressF(3).pressF(3).enter();
    EXPECT_FALSE(d.run());
    EXPECT_TRUE(isMenu(d));
    // ENTER alone must not store a file whose name is just the extension.
    EXPECT_TRUE(namesIn(d.driveA).empty());
}

TEST(Save, ReplacesTheOnlyOtherSpellingUnderItsOwnNameWithoutAQuestion) {
    DiskRig d;
    // Each file is filled with a letter of its own, so a replaced file can be told from one that
    // was left alone.
    writeBytes(d.driveA / "test.fil", std::vector<std::uint8_t>(454, 'x'));
    writeBytes(d.driveA / "OTHER.FIL", std::vector<std::uint8_t>(454, 'y'));
    d.console.pressF(3).pressF(3);
    d.line("Test");
    EXPECT_FALSE(d.run());
    EXPECT_EQ(namesIn(d.driveA), (std::vector<std::string>{"OTHER.FIL", "test.fil"}));
    EXPECT_EQ(readBytes(d.driveA / "test.fil"), imageFileBytes(d.state.page));
    EXPECT_EQ(readBytes(d.driveA / "OTHER.FIL"), std::vector<std::uint8_t>(454, 'y'));
    EXPECT_TRUE(isMainPage(d));
}

// One name, one file: SAVE writes the file the name means and leaves every
// other spelling as it was.
TEST(Save, NeverDeletesAnotherSpelling) {
    struct Case {
        std::vector<std::string> present;
        std::string written;
    };
    // In the first case no spelling is exact and two others compete, so a third file appears. In
    // the other two the exact name is there and is overwritten.
    const Case cases[] = {
        {{"xyz.fil", "Xyz.Fil"}, "XYZ.FIL"},
        {{"XYZ.FIL", "xyz.fil"}, "XYZ.FIL"},
        {{"XYZ.FIL", "xyz.fil", "Xyz.Fil"}, "XYZ.FIL"},
    };
    for (const Case& c : cases) {
        DiskRig d;
        std::vector<std::string> expectedNames = c.present;
        // The contents differ from file to file ('a', 'b', 'c'), so a rename or a swap among the
        // spellings would show as well as a deletion.
        for (std::size_t i = 0; i < c.present.size(); ++i)
            writeBytes(d.driveA / c.present[i], std::vector<std::uint8_t>(10, static_cast<std::uint8_t>('a' + i)));
        d.console.pressF(3).pressF(3);
        d.line("xyz");
        EXPECT_FALSE(d.run());
        // Only the first case adds a name to the directory; in the others the written file is
        // among those present.
        if (std::find(expectedNames.begin(), expectedNames.end(), c.written) == expectedNames.end())
            expectedNames.push_back(c.written);
        std::sort(expectedNames.begin(), expectedNames.end());
        EXPECT_EQ(namesIn(d.driveA), expectedNames) << c.present.size();
        EXPECT_EQ(readBytes(d.driveA / c.written), imageFileBytes(d.state.page));
        for (std::size_t i = 0; i < c.present.size(); ++i) {
            if (c.present[i] == c.written) continue;
            EXPECT_EQ(readBytes(d.driveA / c.present[i]),
                      std::vector<std::uint8_t>(10, static_cast<std::uint8_t>('a' + i)))
                << c.present[i];
        }
    }
}

TEST(Save, WritesOnTheCurrentDrive) {
    DiskRig d;
    TempDirectory driveC;
    d.rig.drives.directories['C'] = driveC.path();
    // DRIVE takes the letter in lower case and returns to the disk menu, which is why one F3 is
    // enough for the SAVE that follows.
    d.console.pressF(3).pressF(5);
    d.line("c");
    d.console.pressF(3);
    d.line("onc");
    EXPECT_FALSE(d.run());
    EXPECT_EQ(namesIn(driveC.path()), std::vector<std::string>{"ONC.FIL"});
    EXPECT_TRUE(namesIn(d.driveA).empty());
}

// A SAVE that fails reaches the link error screen with its fault.
struct SaveFault {
    // Tells the kind of fault. Several steps can raise the same one: permissionDenied comes from a
    // read-only file as well as from a directory that takes no new file.
    int number;
    // Tells which step of the SAVE raised the fault, and so separates cases that share a number.
    int location;
};

void expectSaveFault(DiskRig& d, const std::string& name, SaveFault expected) {
    d.console.pressF(3).pressF(3);
    // The probe refers to the parameters of this function. That holds because it runs inside
    // d.run() below, before the function returns.
    d.line(name).then([&] {
        EXPECT_EQ(d.state.fault.number, expected.number) << name;
        EXPECT_EQ(d.state.fault.location, expected.location) << name;
        // The screen shows fault.errorNumber, not fault.number. SAVE leaves it at 0, whereas after
        // a LOAD it reads 3.
        EXPECT_EQ(trimmed(d.row(3)), "ERROR NUMBER   :   0") << name;
    });
    // F1 leaves the link error screen for the main page.
    d.console.pressF(1);
    EXPECT_FALSE(d.run());
    EXPECT_TRUE(isMainPage(d)) << name;
}

TEST(Save, AReadOnlyFileOrADirectoryOfAnotherSpellingIsNotReplaced) {
    struct Case {
        bool directory;
        SaveFault expected;
    };
    // Both refusals come from the same step but differ in number, path/file access error for the
    // directory and permission denied for the read-only file.
    for (const Case& c : {Case{true, {faultNumber::pathFileAccessError, faultAt::saveNameTaken}},
                          Case{false, {faultNumber::permissionDenied, faultAt::saveNameTaken}}}) {
        DiskRig d;
        const fs::path old = d.driveA / "test.fil";
        if (c.directory) {
            fs::create_directory(old);
        } else {
            writeBytes(old, bytesOf("old contents"));
            // Replacing a file by a rename needs write permission for the directory only. The
            // refusal therefore has to come from a look at the file's own mode.
            fs::permissions(old, fs::perms::owner_read);
        }
        expectSaveFault(d, "test", c.expected);
        EXPECT_EQ(namesIn(d.driveA), std::vector<std::string>{"test.fil"}) << c.directory;
        if (!c.directory) {
            EXPECT_EQ(readBytes(old), bytesOf("old contents"));
        }
    }
}

TEST(Save, NamesThatWouldLeaveTheDriveAreBadFileNames) {
    for (const std::string& name :
         std::vector<std::string>{"../x", "../../x", "/etc/x", "..\\x", "a\\b", "A:B", "b:x", "a\x7f"}) {
        DiskRig d;
        expectSaveFault(d, name, {faultNumber::badFileName, faultAt::saveBadName});
        // The directory above the drive still holds nothing but the drive, so a name such as
        // "../x" has not created a file one level up.
        EXPECT_EQ(namesIn(d.outer.path()), std::vector<std::string>{"drive"}) << name;
        EXPECT_TRUE(namesIn(d.driveA).empty()) << name;
    }
}

TEST(Save, DotNamesStayInsideTheDrive) {
    // The extension follows the typed dots, so ".." becomes "...FIL". With letters after the dots,
    // the file system sees an ordinary name and no parent directory.
    for (const auto& [typed, written] : {std::pair{".", "..FIL"}, std::pair{"..", "...FIL"}}) {
        DiskRig d;
        d.console.pressF(3).pressF(3);
        d.line(typed);
        EXPECT_FALSE(d.run());
        EXPECT_TRUE(isMainPage(d)) << typed;
        EXPECT_EQ(namesIn(d.driveA), std::vector<std::string>{written});
        EXPECT_EQ(readBytes(d.driveA / written), imageFileBytes(d.state.page));
        EXPECT_EQ(namesIn(d.outer.path()), std::vector<std::string>{"drive"});
    }
}

TEST(Save, ADriveThatIsNotReady) {
    // The drive is first a letter without any directory, then a letter whose directory does not
    // exist. Both must give the same fault.
    for (bool mapped : {false, true}) {
        DiskRig d;
        if (mapped) d.rig.drives.directories['B'] = d.outer / "gone";
        d.console.pressF(3).pressF(5);
        d.line("B");
        expectSaveFault(d, "x", {faultNumber::diskNotReady, faultAt::saveDriveNotReady});
        // A SAVE must not create the missing directory of a drive in order to have a place for its
        // file.
        EXPECT_FALSE(fs::exists(d.outer / "gone"));
    }
}

TEST(Save, AReadOnlyDirectoryTakesNoNewFile) {
    DiskRig d;
    writeBytes(d.driveA / "KEEP.FIL", bytesOf("old contents"));
    {
        // The guard lives only in this block, so it is gone before the directory is looked at
        // below.
        ReadOnlyDirectory readOnly(d.driveA);
        // With no file of that name to write into, SAVE must create one, and the fault is placed
        // at that step.
        expectSaveFault(d, "new", {faultNumber::permissionDenied, faultAt::imageFileCreate});
    }
    EXPECT_EQ(readBytes(d.driveA / "KEEP.FIL"), bytesOf("old contents"));
    EXPECT_EQ(namesIn(d.driveA), std::vector<std::string>{"KEEP.FIL"});
}

TEST(Save, AFailureHalfWayLeavesTheOldFileIntact) {
    DiskRig d;
    std::vector<std::uint8_t> old(454, 'o');
    writeBytes(d.driveA / "KEEP.FIL", old);
    {
        // The limit of 200 lets a new file be created but stops the write part way, so the fault
        // comes from imageFileWrite and not from imageFileCreate.
        FileSizeLimit limit(200);
        expectSaveFault(d, "keep", {faultNumber::diskFull, faultAt::imageFileWrite});
    }
    EXPECT_EQ(readBytes(d.driveA / "KEEP.FIL"), old);
    // The half-written file is gone too: a failed SAVE leaves no temporary file beside the old
    // one.
    EXPECT_EQ(namesIn(d.driveA), std::vector<std::string>{"KEEP.FIL"});
}

// ---- SAVE keeps what the file was ---------------------------------------------

// SAVE of `name` from the disk menu, ending on the main page.
void saveSucceeds(DiskRig& d, const std::string& name) {
    d.console.pressF(3).pressF(3);
    d.line(name);
    EXPECT_FALSE(d.run());
    EXPECT_TRUE(isMainPage(d)) << name;
    // The main page alone does not prove success, since a fault ends there as well after the error
    // screen. Number 0 means that none was raised.
    EXPECT_EQ(d.state.fault.number, 0) << name;
}

// Uses lstat, so a link would be reported as itself and not as its target. A failure is thrown
// because the fatal assertions of GoogleTest work only in functions that return void.
struct stat statusOf(const fs::path& path) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) throw std::runtime_error("cannot look at " + path.string());
    return status;
}

TEST(Save, KeepsThePermissionBitsButNoSetIdBit) {
    // Each pair is the mode before and after the SAVE. The nine permission bits survive, while
    // set-user-ID, set-group-ID and the sticky bit are dropped: 06755 becomes 0755 and 01666
    // becomes 0666.
    const std::pair<mode_t, mode_t> cases[] = {
        {0644, 0644},  {0600, 0600},  {0664, 0664},  {0606, 0606},
        {06755, 0755}, {04700, 0700}, {02660, 0660}, {01666, 0666},
    };
    for (auto [before, after] : cases) {
        DiskRig d;
        writeBytes(d.driveA / "MODE.FIL", bytesOf("old"));
        // The mode is set by a call of its own because the umask would take bits away from a mode
        // given at creation.
        ASSERT_EQ(::chmod((d.driveA / "MODE.FIL").c_str(), before), 0);
        saveSucceeds(d, "mode");
        // The mask 07777 includes the three special bits; with 0777 a set-ID bit that was kept
        // would go unnoticed.
        EXPECT_EQ(statusOf(d.driveA / "MODE.FIL").st_mode & 07777, after) << std::oct << before;
        EXPECT_EQ(readBytes(d.driveA / "MODE.FIL"), imageFileBytes(d.state.page));
    }
}

// The owner and group of another user's file: kept by the replacing rename
// where this user may give the new file away, and by writing in place where
// it may not. Setting another owner needs root, so this runs as root only.
TEST(Save, KeepsTheOwnerAndGroupOfAnotherUsersFile) {
    for (bool mayGiveAway : {true, false}) {
        DiskRig d;
        const fs::path file = d.driveA / "THEIRS.FIL";
        writeBytes(file, bytesOf("theirs"));
        // The skip ends the test at this point when the owner cannot be changed. Owner and group
        // get different numbers, so that an exchange of the two would show.
        if (::chown(file.c_str(), 4321, 4322) != 0) GTEST_SKIP() << "only root can make another user's file";
        // Write permission for everybody is what lets the second pass write into a file that
        // belongs to someone else.
        ASSERT_EQ(::chmod(file.c_str(), 0666), 0);
        const ino_t inode = statusOf(file).st_ino;
        if (mayGiveAway) {
            saveSucceeds(d, "theirs");
        } else {
            // The guard covers the SAVE alone and ends before the file is examined.
            ObeyFilePermissions obey;
            saveSucceeds(d, "theirs");
        }
        const struct stat after = statusOf(file);
        EXPECT_EQ(after.st_uid, 4321u) << mayGiveAway;
        EXPECT_EQ(after.st_gid, 4322u) << mayGiveAway;
        EXPECT_EQ(after.st_mode & 07777, 0666u) << mayGiveAway;
        // A rename puts a new file with a new inode under the name, while writing in place keeps
        // the inode. The inode therefore tells which of the two ways SAVE took.
        EXPECT_EQ(after.st_ino == inode, !mayGiveAway) << "written in place only where the owner could not be kept";
        EXPECT_EQ(readBytes(file), imageFileBytes(d.state.page));
        EXPECT_EQ(namesIn(d.driveA), std::vector<std::string>{"THEIRS.FIL"});
    }
}

TEST(Save, AFileWithASecondHardLinkIsWrittenInPlace) {
    DiskRig d;
    writeBytes(d.driveA / "SHARED.FIL", bytesOf("old"));
    // The second name lies outside the drive. A rename over SHARED.FIL would separate the two, and
    // this one would keep the old bytes.
    fs::create_hard_link(d.driveA / "SHARED.FIL", d.outer / "elsewhere");
    saveSucceeds(d, "shared");
    EXPECT_EQ(readBytes(d.driveA / "SHARED.FIL"), imageFileBytes(d.state.page));
    EXPECT_EQ(readBytes(d.outer / "elsewhere"), imageFileBytes(d.state.page));
    // Two links are still counted, so both names belong to one file and do not merely have equal
    // contents.
    EXPECT_EQ(statusOf(d.outer / "elsewhere").st_nlink, 2u);
    EXPECT_EQ(namesIn(d.driveA), std::vector<std::string>{"SHARED.FIL"});
}

TEST(Save, ALinkWithinTheDriveStaysALinkToTheFileItWrites) {
    for (const std::string target : {"REAL.FIL", "sub/REAL.FIL", "NOTYET.FIL"}) {
        DiskRig d;
        fs::create_directory(d.driveA / "sub");
        // NOTYET.FIL is left out on purpose: the link then leads to a name that does not exist,
        // and SAVE has to create the file there.
        if (target != "NOTYET.FIL") writeBytes(d.driveA / target, bytesOf("old"));
        fs::create_symlink(target, d.driveA / "NEAR.FIL");
        saveSucceeds(d, "near");
        EXPECT_TRUE(fs::is_symlink(d.driveA / "NEAR.FIL")) << target;
        // The text of the link is compared as well, since a link made anew with a resolved path
        // would still lead to the right file.
        EXPECT_EQ(fs::read_symlink(d.driveA / "NEAR.FIL"), target);
        EXPECT_EQ(readBytes(d.driveA / target), imageFileBytes(d.state.page)) << target;
    }
}

TEST(Save, ALinkOutOfTheDriveIsABadFileName) {
    // The second target does not exist. A link to it must be refused all the same, or SAVE would
    // create a file outside the drive.
    for (const std::string target : {"../outside.fil", "../missing.fil", "/etc/passwd"}) {
        DiskRig d;
        writeBytes(d.outer / "outside.fil", bytesOf("outside"));
        fs::create_symlink(target, d.driveA / "PW.FIL");
        const auto before = readBytes("/etc/passwd");
        // The number is the one for a bad typed name, but the location is saveLinkOutside and not
        // saveBadName, because the name itself is fine here.
        expectSaveFault(d, "pw", {faultNumber::badFileName, faultAt::saveLinkOutside});
        EXPECT_EQ(readBytes(d.outer / "outside.fil"), bytesOf("outside")) << target;
        EXPECT_EQ(readBytes("/etc/passwd"), before);
        EXPECT_FALSE(fs::exists(d.outer / "missing.fil"));
        EXPECT_EQ(namesIn(d.driveA), std::vector<std::string>{"PW.FIL"});
        EXPECT_TRUE(fs::is_symlink(d.driveA / "PW.FIL"));
    }
}

TEST(Save, AWritableFileInADirectoryThatIsNotIsWrittenInPlace) {
    DiskRig d;
    writeBytes(d.driveA / "KEEP.FIL", bytesOf("old contents"));
    {
        // A directory that takes no new entry leaves no room for a temporary file and a rename, so
        // writing into the existing file is the only way left.
        ReadOnlyDirectory readOnly(d.driveA);
        saveSucceeds(d, "keep");
    }
    EXPECT_EQ(readBytes(d.driveA / "KEEP.FIL"), imageFileBytes(d.state.page));
    EXPECT_EQ(namesIn(d.driveA), std::vector<std::string>{"KEEP.FIL"});
}

TEST(Save, AFailureInPlacePutsTheOldBytesBack) {
    DiskRig d;
    // The old contents have to be shorter than the limit of 200 set below. Otherwise putting them
    // back would fail just as the new write does.
    const std::vector<std::uint8_t> old(150, 'o');
    writeBytes(d.driveA / "KEEP.FIL", old);
    // The second hard link forces the way in place, where the old bytes are overwritten and no
    // untouched copy stays behind on its own.
    fs::create_hard_link(d.driveA / "KEEP.FIL", d.outer / "other");
    {
        FileSizeLimit limit(200);
        expectSaveFault(d, "keep", {faultNumber::diskFull, faultAt::imageFileInPlaceWrite});
    }
    EXPECT_EQ(readBytes(d.driveA / "KEEP.FIL"), old);
    EXPECT_EQ(readBytes(d.outer / "other"), old);
    EXPECT_EQ(namesIn(d.driveA), std::vector<std::string>{"KEEP.FIL"});
}

// A SAVE killed half way leaves ".NAME.FIL.~PID-N"; the next SAVE in the
// directory removes it once that process is gone, and nothing else.
TEST(Save, RemovesTheTemporaryFilesOfWritersThatNoLongerRun) {
    pid_t gone = ::fork();
    if (gone == 0) ::_exit(0);
    ASSERT_GT(gone, 0);
    // Waiting removes the ended child from the process table. Until then its number would still
    // belong to a process, and its files would not count as left behind.
    ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
    // The parent process serves as a writer that is certainly another process and still running.
    const std::string dead = std::to_string(gone), alive = std::to_string(::getppid());

    DiskRig d;
    const std::vector<std::string> removed = {".KILLED.FIL.~" + dead + "-0", ".OTHER.FIL.~" + dead + "-3"};
    // Each name fails one condition: the writer still runs, ".FIL" is missing, the last part is
    // not a number, the leading dot is missing, or the entry is a directory.
    const std::vector<std::string> kept = {".BUSY.FIL.~" + alive + "-0", ".NOTES.~" + dead, ".X.FIL.~" + dead + "-a",
                                           "KILLED.FIL.~" + dead + "-0", ".DIR.FIL.~" + dead + "-0"};
    for (const auto& name : removed) writeBytes(d.driveA / name, bytesOf("half"));
    for (const auto& name : kept) {
        if (name.rfind(".DIR", 0) == 0)
            fs::create_directory(d.driveA / name);
        else
            writeBytes(d.driveA / name, bytesOf("keep"));
    }
    saveSucceeds(d, "new");
    std::vector<std::string> expected = kept;
    expected.push_back("NEW.FIL");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(namesIn(d.driveA), expected);
}

// ---- LOAD --------------------------------------------------------------------

TEST(Load, LoadsTheFileWhateverTheCaseOfItsName) {
    DiskRig d;
    Page page = pageState();
    writeBytes(d.driveA / "radio.Fil", imageFileBytes(page));
    d.console.pressF(3).pressF(2).then([&] {
        EXPECT_EQ(trimmed(d.row(1)), "ENTER GET DATA FILE NAME <ENTER>?");
        for (int c = 1; c <= 32; ++c) EXPECT_TRUE(d.reverseAt(1, c)) << c;
        EXPECT_FALSE(d.reverseAt(1, 33));
    });
    d.line("RADIO");
    EXPECT_FALSE(d.run());
    EXPECT_TRUE(isMainPage(d));
    // LOAD leaves 3 here even after success, and the same after an empty name or a missing file,
    // so the value says nothing about the outcome.
    EXPECT_EQ(d.state.fault.errorNumber, 3);
    EXPECT_EQ(d.state.page.settingText, page.settingText);
    EXPECT_EQ(d.state.page.freqText, page.freqText);
    EXPECT_EQ(d.state.page.codeText, page.codeText);
    EXPECT_EQ(d.state.page.scanFlag, page.scanFlag);
    EXPECT_EQ(d.state.page.imageMemory[5], 0xBEEF);
    EXPECT_EQ(d.state.page.imageMemory[7], 0x4242);
    // The page was saved with only its texts changed, so these three flags must have been worked
    // out from the loaded texts 5, 6 and 13.
    EXPECT_EQ(d.state.page.bandFlag, Band::uhf);
    EXPECT_EQ(d.state.page.channelCountFlag, ChannelCount::two);
    EXPECT_EQ(d.state.page.priKeyLockoutFlag, OnOff::on);
    EXPECT_EQ(d.row(4).substr(0, 19), "NAME: RADIO        ");
    EXPECT_EQ(d.row(6).substr(0, 29), "RADIO TYPE         " "  " "    UHF ");
    EXPECT_EQ(d.row(4).substr(31, 49), "|  3 |  Y | 453.125  |   0.0 |   0.0    | D023  |");
    // Silence proves that the error path was not taken, because it always sounds its two tones.
    EXPECT_TRUE(d.speaker.history().empty());
}

TEST(Load, AnEmptyNameGoesBackToTheMenuWithErrorNumberThree) {
    DiskRig d;
    d.console.pressF(3).pressF(2).enter();
    EXPECT_FALSE(d.run());
    EXPECT_TRUE(isMenu(d));
    EXPECT_EQ(d.state.fault.errorNumber, 3);
    // The line stays blank rather than reading "NAME: ", as no file name was set.
    EXPECT_EQ(leftLabels(d.state.portName, d.state.fileName)[3], "");
}

TEST(Load, AMissingFileTakesTheErrorPathAndKeepsTheName) {
    DiskRig d;
    d.console.pressF(3).pressF(2);
    d.line("nofile").then([&] {
        expectErrorPause(d, 3);
        const auto& screen = d.clock.screensAtWaits.front();
        EXPECT_EQ(trimmed(screen[1]), "GETTING DATA FROM nofile");
        EXPECT_EQ(trimmed(screen[2]), "");
    });
    // After the pause the disk menu is back, and F6, EDIT, leads from there to the main page.
    d.console.pressF(6);
    EXPECT_FALSE(d.run());
    EXPECT_TRUE(isMainPage(d));
    EXPECT_EQ(d.row(4).substr(0, 19), "NAME: nofile       ");
    EXPECT_EQ(d.state.fault.errorNumber, 3);
}

TEST(Load, TheNameIsShownInReverse) {
    DiskRig d;
    d.console.pressF(3).pressF(2);
    // The file is missing on purpose. The screen is recorded only while the program waits, and the
    // error pause supplies such a wait with row 1 still in place.
    d.line("ab");
    EXPECT_FALSE(d.run());
    ASSERT_FALSE(d.clock.screensAtWaits.empty());
    const auto& screen = d.clock.screensAtWaits.front();
    // "GETTING DATA FROM " takes 18 columns in normal video, and the two letters of the name
    // follow in reverse.
    EXPECT_EQ(trimmed(screen.reverse[1]), std::string(18, ' ') + "RR");
    EXPECT_EQ(trimmed(screen.reverse[3]), "");
}

TEST(Load, NamesThatWouldLeaveTheDriveReadNothing) {
    for (const std::string name : {"../outside", "..\\outside", "/tmp/outside", "A:outside"}) {
        DiskRig d;
        const Page page = pageState();
        // A good page is placed just where "../outside" with the extension would lead. If the name
        // were followed, the setting below would read UHF instead of VHF.
        writeBytes(d.outer / "outside.FIL", imageFileBytes(page));
        writeBytes(d.outer / "drive" / "..FIL", imageFileBytes(page)); // what "." would name
        writeBytes(d.outer / "drive" / "...FIL", imageFileBytes(page));
        d.console.pressF(3).pressF(2);
        d.line(name).then([&] { expectErrorPause(d, 3); });
        EXPECT_FALSE(d.run());
        EXPECT_EQ(d.state.page.settingText[5], "    VHF ") << name;
        EXPECT_EQ(leftLabels(d.state.portName, d.state.fileName)[3], "NAME: " + name);
    }
}

TEST(Load, DotNamesLoadTheirFilesInsideTheDrive) {
    for (const auto& [typed, file] : {std::pair{".", "..FIL"}, std::pair{"..", "...FIL"}}) {
        DiskRig d;
        const Page page = pageState();
        writeBytes(d.driveA / file, imageFileBytes(page));
        d.console.pressF(3).pressF(2);
        d.line(typed);
        EXPECT_FALSE(d.run());
        EXPECT_TRUE(isMainPage(d)) << typed;
        EXPECT_EQ(d.state.page.settingText, page.settingText) << typed;
    }
}

// LOAD through a link: followed while it stays in the drive's directory.
TEST(Load, ALinkIsFollowedOnlyWithinTheDrive) {
    struct Case {
        std::string target;
        bool loads;
    };
    // The first three targets hold a page that would load, so the third can fail only because its
    // link leads out, not because of its contents.
    for (const Case& c : {Case{"REAL.FIL", true}, Case{"sub/REAL.FIL", true}, Case{"../outside.fil", false},
                          Case{"/etc/passwd", false}}) {
        DiskRig d;
        const Page page = pageState();
        fs::create_directory(d.driveA / "sub");
        writeBytes(d.driveA / "REAL.FIL", imageFileBytes(page));
        writeBytes(d.driveA / "sub" / "REAL.FIL", imageFileBytes(page));
        writeBytes(d.outer / "outside.fil", imageFileBytes(page));
        fs::create_symlink(c.target, d.driveA / "LINK.FIL");
        d.console.pressF(3).pressF(2);
        d.line("link");
        if (!c.loads) d.console.then([&] { expectErrorPause(d, 3); });
        EXPECT_FALSE(d.run());
        EXPECT_EQ(isMainPage(d), c.loads) << c.target;
        EXPECT_EQ(d.state.page.settingText[5], c.loads ? "    UHF " : "    VHF ") << c.target;
        // The typed name is kept whether or not the file was loaded.
        EXPECT_EQ(leftLabels(d.state.portName, d.state.fileName)[3], "NAME: link");
    }
}

TEST(Load, AShortFileEndsOnTheErrorScreenWithFault62) {
    DiskRig d;
    Page page = pageState();
    auto bytes = imageFileBytes(page);
    // One byte is cut off, so reading starts normally and only the last part of the file cannot be
    // had in full.
    bytes.resize(453);
    writeBytes(d.driveA / "SHORT.FIL", bytes);
    d.console.pressF(3).pressF(2);
    d.line("short").then([&] {
        EXPECT_EQ(trimmed(d.row(3)), "ERROR NUMBER   :   3");
        EXPECT_EQ(d.state.fault.number, faultNumber::inputPastEnd);
        EXPECT_EQ(d.state.fault.location, faultAt::imageFileShort);
        EXPECT_EQ(d.state.fault.errorNumber, 3);
    });
    d.console.pressF(1);
    EXPECT_FALSE(d.run());
    EXPECT_TRUE(isMainPage(d));
    // What was read before the end stays in the page, but the flags are not worked out any more.
    // The text for the band now says UHF while bandFlag is still vhf.
    EXPECT_EQ(d.state.page.settingText, page.settingText);
    EXPECT_EQ(d.state.page.imageMemory[5], 0xBEEF);
    EXPECT_EQ(d.state.page.imageMemory[7], 0); // option word 4 was not there in full
    EXPECT_EQ(d.state.page.scanFlag[3], 0);
    EXPECT_EQ(d.state.page.bandFlag, Band::vhf);
    EXPECT_EQ(d.state.page.channelCountFlag, ChannelCount::fourteen);
    EXPECT_EQ(d.state.page.priKeyLockoutFlag, OnOff::off);
    EXPECT_EQ(d.row(4).substr(0, 19), "NAME: short        ");
    // A short file goes straight to the link error screen, without the message and the silent
    // pause that a missing file gets.
    EXPECT_TRUE(d.speaker.history().empty());
}

TEST(Load, AFileOnAnUnmappedDriveTakesTheErrorPath) {
    DiskRig d;
    d.console.pressF(3).pressF(5);
    // DRIVE accepts a letter with no directory behind it. LOAD then ends on the error path, where
    // SAVE on such a drive raises a fault.
    d.line("D");
    d.console.pressF(2);
    d.line("x").then([&] { expectErrorPause(d, 3); });
    EXPECT_FALSE(d.run());
}

// ---- DELETE ------------------------------------------------------------------

TEST(Delete, RemovesTheFileWhateverItsCaseAndReturnsAtOnce) {
    DiskRig d;
    writeBytes(d.driveA / "old.fil", bytesOf("x"));
    writeBytes(d.driveA / "KEEP.FIL", bytesOf("y"));
    d.console.pressF(3).pressF(4).then([&] {
        EXPECT_EQ(trimmed(d.row(1)), "ENTER NAME OF FILE TO DELETE <ENTER>: ?");
        EXPECT_FALSE(d.reverseAt(1, 1));
    });
    // The menu is there at the first wait after ENTER, so a successful DELETE shows no message
    // that has to be waited out.
    d.line("OLD").then([&] { EXPECT_TRUE(isMenu(d)); });
    EXPECT_FALSE(d.run());
    EXPECT_EQ(namesIn(d.driveA), std::vector<std::string>{"KEEP.FIL"});
    EXPECT_TRUE(d.speaker.history().empty());
}

TEST(Delete, AMissingFileShowsTheErrorOnRowThree) {
    DiskRig d;
    writeBytes(d.driveA / "KEEP.FIL", bytesOf("y"));
    d.console.pressF(3).pressF(4);
    d.line("gone").then([&] {
        expectErrorPause(d, 3);
        EXPECT_EQ(trimmed(d.clock.screensAtWaits.front()[1]), "DELETING FILE gone");
    });
    EXPECT_FALSE(d.run());
    EXPECT_EQ(namesIn(d.driveA), std::vector<std::string>{"KEEP.FIL"});
}

TEST(Delete, NothingOutsideTheDriveIsDeleted) {
    for (const std::string name : {"../victim", "..\\victim", "/tmp/victim", "a:victim"}) {
        DiskRig d;
        // The extension is in capitals so that "../victim" with ".FIL" added would name this file
        // exactly.
        writeBytes(d.outer / "victim.FIL", bytesOf("v"));
        writeBytes(d.driveA / "..FIL", bytesOf("v"));
        writeBytes(d.driveA / "...FIL", bytesOf("v"));
        d.console.pressF(3).pressF(4);
        d.line(name).then([&] { expectErrorPause(d, 3); });
        EXPECT_FALSE(d.run());
        EXPECT_EQ(namesIn(d.outer.path()), (std::vector<std::string>{"drive", "victim.FIL"})) << name;
        EXPECT_EQ(namesIn(d.driveA), (std::vector<std::string>{"...FIL", "..FIL"})) << name;
    }
}

TEST(Delete, DotNamesDeleteTheirFilesInsideTheDrive) {
    for (const auto& [typed, file, other] : {std::tuple{".", "..FIL", "...FIL"}, std::tuple{"..", "...FIL", "..FIL"}}) {
        DiskRig d;
        writeBytes(d.driveA / file, bytesOf("v"));
        // The second file differs by one dot only and must survive, so the dots are compared
        // exactly.
        writeBytes(d.driveA / other, bytesOf("v"));
        d.console.pressF(3).pressF(4);
        d.line(typed).then([&] { EXPECT_TRUE(isMenu(d)); });
        EXPECT_FALSE(d.run());
        EXPECT_EQ(namesIn(d.driveA), std::vector<std::string>{other}) << typed;
        EXPECT_TRUE(d.speaker.history().empty());
    }
}

// DELETE of a link removes the link itself, and only a link that stays in
// the drive's directory; what it leads to is never touched.
TEST(Delete, ALinkWithinTheDriveIsRemovedAndOneThatLeadsOutIsNot) {
    struct Case {
        std::string target;
        bool removed;
    };
    // NOTYET.FIL is never created: a link that leads to a missing name inside the drive can still
    // be deleted.
    for (const Case& c : {Case{"REAL.FIL", true}, Case{"NOTYET.FIL", true}, Case{"../outside.fil", false},
                          Case{"/etc/passwd", false}}) {
        DiskRig d;
        writeBytes(d.driveA / "REAL.FIL", bytesOf("r"));
        writeBytes(d.outer / "outside.fil", bytesOf("o"));
        fs::create_symlink(c.target, d.driveA / "LINK.FIL");
        d.console.pressF(3).pressF(4);
        d.line("link");
        if (!c.removed) d.console.then([&] { expectErrorPause(d, 3); });
        EXPECT_FALSE(d.run());
        // The link is asked about itself. A test for existence would follow it and report the one
        // to NOTYET.FIL as missing even if it were still there.
        EXPECT_EQ(fs::is_symlink(d.driveA / "LINK.FIL"), !c.removed) << c.target;
        EXPECT_EQ(readBytes(d.driveA / "REAL.FIL"), bytesOf("r"));
        EXPECT_EQ(readBytes(d.outer / "outside.fil"), bytesOf("o"));
        EXPECT_TRUE(fs::exists("/etc/passwd"));
    }
}

TEST(Delete, AReadOnlyFileTakesTheErrorPath) {
    // None of these modes has a write bit, and the execute bits of 0555 make no difference.
    // Removing a file needs only a writable directory, so DELETE has to refuse by the file's own
    // mode.
    for (mode_t mode : {0444, 0400, 0555}) {
        DiskRig d;
        writeBytes(d.driveA / "KEEP.FIL", bytesOf("y"));
        ASSERT_EQ(::chmod((d.driveA / "KEEP.FIL").c_str(), mode), 0);
        d.console.pressF(3).pressF(4);
        d.line("keep").then([&] { expectErrorPause(d, 3); });
        EXPECT_FALSE(d.run());
        EXPECT_EQ(readBytes(d.driveA / "KEEP.FIL"), bytesOf("y")) << std::oct << mode;
    }
}

TEST(Delete, ADirectoryOrAReadOnlyDriveTakesTheErrorPath) {
    DiskRig d;
    // The name matches what "sub" stands for, so the refusal must come from the entry being a
    // directory.
    fs::create_directory(d.driveA / "SUB.FIL");
    writeBytes(d.driveA / "KEEP.FIL", bytesOf("y"));
    d.console.pressF(3).pressF(4);
    d.line("sub").then([&] { expectErrorPause(d, 3); });
    EXPECT_FALSE(d.run());
    EXPECT_TRUE(fs::is_directory(d.driveA / "SUB.FIL"));

    // A second rig is needed because expectErrorPause counts the tones of a whole rig, and the
    // first one has had its pause.
    DiskRig e;
    writeBytes(e.driveA / "KEEP.FIL", bytesOf("y"));
    // Declared after the rig, the guard is destroyed before it, so the directory is no longer held
    // read-only when the rig is taken down.
    ReadOnlyDirectory readOnly(e.driveA);
    e.console.pressF(3).pressF(4);
    e.line("keep").then([&] { expectErrorPause(e, 3); });
    EXPECT_FALSE(e.run());
    EXPECT_TRUE(fs::exists(e.driveA / "KEEP.FIL"));
}

// ---- row 1 on the terminal -----------------------------------------------------

// SAVE, LOAD and DELETE send their row-1 line to the terminal before they
// touch the file, so that a slow drive shows what it is busy with.
TEST(DiskLines, RowOneReachesTheTerminalBeforeTheFileIsTouched) {
    struct Case {
        int key;
        const char* line;
        bool fileThereBefore; // the file as it stands when the line is presented
    };
    for (const Case& c : {Case{3, "STORING DATA TO test", false}, Case{2, "GETTING DATA FROM test", true},
                          Case{4, "DELETING FILE test", true}}) {
        DiskRig d;
        const Page page = pageState();
        if (c.key != 3) writeBytes(d.driveA / "TEST.FIL", imageFileBytes(page));
        int shown = 0;
        // Runs at every output to the terminal and ignores the screens without the expected line.
        // The directory is looked at in that very moment, which the end of the run could no longer
        // show.
        d.console.onPresent = [&] {
            if (trimmed(d.row(1)) != c.line) return;
            ++shown;
            EXPECT_EQ(fs::exists(d.driveA / "TEST.FIL"), c.fileThereBefore) << c.line;
            EXPECT_EQ(d.state.page.settingText[5], "    VHF ") << "nothing loaded yet";
        };
        d.console.pressF(3).pressF(c.key);
        d.line("test");
        EXPECT_FALSE(d.run());
        // The count guards the checks inside the callback: if the line never appeared, they would
        // not have run and nothing would have failed.
        EXPECT_EQ(shown, 1) << c.line;
        // Afterwards SAVE has made the file, LOAD has left it and DELETE, key 4, has removed it,
        // so the line did come before the work.
        EXPECT_EQ(fs::exists(d.driveA / "TEST.FIL"), c.key != 4) << c.line;
    }
}

// ---- DIR ---------------------------------------------------------------------

TEST(Dir, ListsEveryFilFileInUpperCaseFourToARow) {
    DiskRig d;
    // The last three names must not be listed: the extension has to be exactly FIL, in either
    // case, and "FIL" alone has none.
    for (const char* name : {"ALPHA.FIL", "beta.fil", "Gamma.Fil", "LONGERNAME.FIL", "E.FIL", "notes.txt",
                             "X.FILE", "FIL"})
        writeBytes(d.driveA / name, bytesOf("x"));
    // A directory is listed too when its name has the extension; OTHER is not.
    fs::create_directory(d.driveA / "SUB.FIL");
    fs::create_directory(d.driveA / "OTHER");
    d.console.pressF(3).pressF(1);
    EXPECT_FALSE(d.run());
    EXPECT_EQ(trimmed(d.row(1)), "A:\\");
    // Each entry takes 18 columns: eight for the name, four for the extension, five for "<DIR>" or
    // blanks, and one between, so four fill 72. The order ignores case, which puts BETA before E.
    EXPECT_EQ(d.row(2).substr(0, 72), "ALPHA   .FIL      BETA    .FIL      E       .FIL      GAMMA   .FIL      ");
    // The name LONGERNAME is cut to its first eight characters on the screen.
    EXPECT_EQ(trimmed(d.row(3)), "LONGERNA.FIL      SUB     .FIL<DIR>");
    EXPECT_EQ(d.row(3).substr(18, 18), "SUB     .FIL<DIR> ");
    std::smatch free;
    // The row is kept in a variable because the match results point into the string that was
    // searched and must not outlive it.
    std::string row4 = d.row(4);
    ASSERT_TRUE(std::regex_match(row4, free, std::regex(" ([0-9]+) Bytes free *"))) << row4;
    struct statvfs space {};
    ASSERT_EQ(statvfs(d.driveA.c_str(), &space), 0);
    // Blocks available to ordinary users times the size of a block, computed as double so that a
    // large disk cannot overflow the product.
    double expected = static_cast<double>(space.f_bavail) * static_cast<double>(space.f_frsize);
    // The tolerance is five percent and a million bytes, since other programs may use the disk
    // between the listing and this measurement.
    EXPECT_NEAR(std::stod(free[1]), expected, expected * 0.05 + 1e6);
    for (int r = 5; r <= 24; ++r) EXPECT_EQ(trimmed(d.row(r)), "") << r;
    EXPECT_EQ(trimmed(d.row(25)), "1 DIR   2 LOAD  3 SAVE  4DELETE 5 DRIVE 6 EDIT  7 HELP");
    EXPECT_TRUE(d.speaker.history().empty());
}

TEST(Dir, ADriveWithoutFilFilesTakesTheErrorPath) {
    DiskRig d;
    writeBytes(d.driveA / "notes.txt", bytesOf("x"));
    d.console.pressF(3).pressF(1).then([&] {
        // The message is on row 2 because the drive line "A:\" already stands on row 1.
        expectErrorPause(d, 2);
        EXPECT_EQ(trimmed(d.clock.screensAtWaits.front()[1]), "A:\\");
    });
    EXPECT_FALSE(d.run());
    EXPECT_TRUE(isMenu(d));
}

TEST(Dir, ADriveThatIsNotReadyTakesTheErrorPath) {
    for (bool mapped : {false, true}) {
        DiskRig d;
        if (mapped) d.rig.drives.directories['E'] = d.outer / "gone";
        d.console.pressF(3).pressF(5);
        d.line("e");
        // Here the message is on row 1: a drive that is not ready fails before its drive line is
        // written.
        d.console.pressF(1).then([&] { expectErrorPause(d, 1); });
        EXPECT_FALSE(d.run());
    }
}

} // namespace
} // namespace zok::test

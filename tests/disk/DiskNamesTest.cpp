// Drive letters and file names as the PC knows them.
#include <gtest/gtest.h>
#include <optional>

#include "DiskFixture.h"
#include "disk/DiskNames.h"

namespace zok::test {
namespace {

namespace fs = std::filesystem;

// A slash, a backslash, a colon or a control character (0x7F included) makes a name bad. Dots
// alone do not, because the extension is still to come and turns them into plain entry names.
TEST(FileNames, BadNamesAreThoseThatCouldLeaveTheDrive) {
    // The name with a NUL inside is built with its length of 3. From the bare literal the string
    // would end at the NUL and be "a", which is a good name.
    const std::pair<std::string, bool> cases[] = {
        {"TEST", false},   {"test", false},      {"a b", false},
        {"R-1_2", false},  {"...", false},       {".x", false},
        {"x.", false},     {"\xE9t\xE9", false}, {".", false},
        {"..", false}, // "..FIL" and "...FIL" stay inside the drive
        {"../x", true},    {"/etc/x", true},     {"a/b", true},
        {"..\\x", true},   {"a\\b", true},       {"A:x", true},
        {"x:", true},      {"a\tb", true},       {std::string("a\0b", 3), true},
        {"\x1b[2J", true}, {"a\x7f", true},      {"\n", true},
    };
    for (const auto& [name, bad] : cases) EXPECT_EQ(isBadFileName(name), bad) << "'" << name << "'";
}

TEST(FileNames, SaveNamesAreUpperCaseWithTheExtension) {
    EXPECT_EQ(imageFileName("test"), "TEST.FIL");
    // Digits and the underscore pass through unchanged, and only the letters around them are
    // raised.
    EXPECT_EQ(imageFileName("Mix_9z"), "MIX_9Z.FIL");
    // Only ASCII letters change case; the code page 437 byte 0xE9 (a capital
    // theta) is spelled in UTF-8 on disk.
    EXPECT_EQ(imageFileName("\xE9t\xE9"), "\xCE\x98T\xCE\x98.FIL");
}

// Two things must hold: the letter is mapped, and its path is an existing directory. B, C, D and
// the empty letter each miss one of them.
TEST(Drives, ADriveIsReadyWhenItsDirectoryIsThere) {
    TempDirectory dir;
    writeBytes(dir / "file", {});
    Drives drives;
    drives.directories['A'] = dir.path();
    drives.directories['B'] = dir / "missing";
    // This path exists but is a regular file, so a check for mere existence would wrongly call the
    // drive ready.
    drives.directories['C'] = dir / "file";
    EXPECT_EQ(readyDriveDirectory(drives, "A"), dir.path());
    EXPECT_FALSE(readyDriveDirectory(drives, "B"));
    EXPECT_FALSE(readyDriveDirectory(drives, "C"));
    EXPECT_FALSE(readyDriveDirectory(drives, "D"));
    EXPECT_FALSE(readyDriveDirectory(drives, ""));
}

// The entry LOAD and DELETE take for a typed name, or none.
std::optional<fs::path> foundEntry(const Drives& drives, const std::string& letter, const std::string& name) {
    // The result holds both the directory entry and the file it leads to. Only the entry is kept
    // here, since it shows which spelling was picked.
    auto found = findImageFile(drives, letter, name);
    if (!found) return std::nullopt;
    return found->entry;
}

TEST(Drives, AFileIsFoundWhateverTheCaseOfItsName) {
    TempDirectory dir;
    Drives drives;
    drives.directories['A'] = dir.path();
    writeBytes(dir / "radio.fil", {});
    EXPECT_EQ(foundEntry(drives, "A", "RADIO"), dir / "radio.fil");
    EXPECT_EQ(foundEntry(drives, "A", "Radio"), dir / "radio.fil");
    // The whole name has to match. A beginning of it, as "radi" is of "radio", finds nothing.
    EXPECT_FALSE(foundEntry(drives, "A", "radi"));
    // The extension is added to whatever is typed, so this looks for "radio.fil.FIL" and finds no
    // such entry.
    EXPECT_FALSE(foundEntry(drives, "A", "radio.fil"));
    EXPECT_FALSE(foundEntry(drives, "B", "radio"));

    // Several spellings: the upper-case one SAVE writes, then the name as typed.
    writeBytes(dir / "Radio.FIL", {});
    // There is no RADIO.FIL yet, so the typed name with ".FIL" added decides, and it matches this
    // entry exactly.
    EXPECT_EQ(foundEntry(drives, "A", "Radio"), dir / "Radio.FIL");
    // Neither "RADIO.FIL" nor "radio.FIL" is there, so the order of the names decides: "R" is 0x52
    // and sorts before "r", 0x72.
    EXPECT_EQ(foundEntry(drives, "A", "radio"), dir / "Radio.FIL"); // first in order
    writeBytes(dir / "RADIO.FIL", {});
    EXPECT_EQ(foundEntry(drives, "A", "radio"), dir / "RADIO.FIL");
}

// saveEntry only chooses a path and leaves the writing to its caller. The path may therefore name
// a file that does not exist yet.
TEST(Drives, SaveMeansTheExactUpperCaseNameThenTheOnlyOtherSpellingThenANewFile) {
    struct Case {
        std::vector<std::string> present;
        std::string typed;
        std::string expected;
    };
    const Case cases[] = {
        {{}, "xyz", "XYZ.FIL"},
        {{"XYZ.FIL"}, "xyz", "XYZ.FIL"},
        {{"xyz.fil"}, "XYZ", "xyz.fil"},            // replaced under its own spelling
        {{"xyz.fil", "Xyz.Fil"}, "xyz", "XYZ.FIL"}, // two others: neither is meant
        {{"xyz.fil", "Xyz.Fil", "XYZ.FIL"}, "Xyz", "XYZ.FIL"},
        {{"xyz.fil", "OTHER.FIL"}, "xyz", "xyz.fil"},
        {{"xyzz.fil"}, "xyz", "XYZ.FIL"},
        {{"..fil"}, ".", "..fil"},
    };
    for (const Case& c : cases) {
        // Each case needs a directory of its own, because a file left from the case before would
        // count as another spelling.
        TempDirectory dir;
        for (const auto& name : c.present) writeBytes(dir / name, {});
        EXPECT_EQ(saveEntry(dir.path(), c.typed), dir / c.expected) << c.typed << " among " << c.present.size();
        EXPECT_EQ(namesIn(dir.path()).size(), c.present.size()); // looking changes nothing
    }
}

TEST(Drives, ALinkIsFollowedOnlyWhileItStaysInsideTheDrive) {
    // The drive is a subdirectory here, so that targets starting with "../" lead to a place this
    // test controls.
    TempDirectory outer;
    const fs::path drive = outer / "drive";
    fs::create_directories(drive / "sub");
    writeBytes(outer / "outside.fil", {});
    writeBytes(drive / "REAL.FIL", {});
    writeBytes(drive / "sub" / "DEEP.FIL", {});
    // A followed link comes back as a resolved path, while a plain entry comes back as it was
    // given. The expected values therefore start with root for links and with drive for the first
    // two cases.
    const fs::path root = fs::canonical(drive);
    struct Case {
        std::string name;
        std::string target; // empty: no link, a plain entry
        std::optional<fs::path> expected;
    };
    // What counts is where the link ends, not how its target is spelled: BACK.FIL steps out and in
    // again and is accepted. SELF.FIL ends on the drive directory itself and is refused, as is
    // LOOP.FIL, which never ends.
    const Case cases[] = {
        {"PLAIN.FIL", "", drive / "PLAIN.FIL"}, // not there yet: the name itself
        {"REAL.FIL", "", drive / "REAL.FIL"},
        {"NEAR.FIL", "REAL.FIL", root / "REAL.FIL"},
        {"DOWN.FIL", "sub/DEEP.FIL", root / "sub" / "DEEP.FIL"},
        {"ROUND.FIL", "sub/../REAL.FIL", root / "REAL.FIL"},
        {"ABS.FIL", (root / "REAL.FIL").string(), root / "REAL.FIL"},
        {"CHAIN.FIL", "NEAR.FIL", root / "REAL.FIL"},
        {"NEW.FIL", "NOTYET.FIL", root / "NOTYET.FIL"}, // a link to a name inside that is not there yet
        {"UP.FIL", "../outside.fil", std::nullopt},
        {"PW.FIL", "/etc/passwd", std::nullopt},
        {"VIA.FIL", "UP.FIL", std::nullopt},
        {"AWAY.FIL", "../gone.fil", std::nullopt},
        {"SELF.FIL", ".", std::nullopt},
        {"LOOP.FIL", "LOOP.FIL", std::nullopt},
        {"BACK.FIL", "../drive/REAL.FIL", root / "REAL.FIL"},
    };
    // All links are made before the first check, since CHAIN.FIL and VIA.FIL lead through other
    // links of the table.
    for (const Case& c : cases)
        if (!c.target.empty()) fs::create_symlink(c.target, drive / c.name);
    for (const Case& c : cases) EXPECT_EQ(followWithinDrive(drive, drive / c.name), c.expected) << c.name;
}

TEST(Drives, LoadAndDeleteFindALinkWithinTheDriveButNotOneThatLeadsOut) {
    TempDirectory outer;
    const fs::path drive = outer / "drive";
    fs::create_directory(drive);
    writeBytes(drive / "REAL.FIL", {});
    writeBytes(outer / "secret", {});
    fs::create_symlink("REAL.FIL", drive / "near.fil");
    fs::create_symlink("../secret", drive / "PW.FIL");
    Drives drives;
    drives.directories['A'] = drive;
    auto near = findImageFile(drives, "A", "near");
    ASSERT_TRUE(near);
    // The entry is the link itself under its own spelling, and the file is the resolved path
    // behind it, so a caller can act on either one.
    EXPECT_EQ(near->entry, drive / "near.fil");
    EXPECT_EQ(near->file, fs::canonical(drive) / "REAL.FIL");
    // The link exists, and so does its target, so only the way out of the drive can be the reason
    // for finding nothing.
    EXPECT_FALSE(findImageFile(drives, "A", "pw"));
}

} // namespace
} // namespace zok::test

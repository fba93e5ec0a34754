// Drive letters and file names as the PC knows them.
#include <gtest/gtest.h>

#include "DiskFixture.h"
#include "disk/DiskNames.h"

namespace zok::test {
namespace {

namespace fs = std::filesystem;

TEST(FileNames, BadNamesAreThoseThatCouldLeaveTheDrive) {
    const std::pair<std::string, bool> cases[] = {
        {"TEST", false},     {"test", false},      {"a b", false},    {"R-1_2", false},  {"...", false},
        {".x", false},       {"x.", false},        {"\xE9t\xE9", false},
        {".", true},         {"..", true},         {"../x", true},    {"/etc/x", true},  {"a/b", true},
        {"..\\x", true},     {"a\\b", true},       {"A:x", true},     {"x:", true},      {"a\tb", true},
        {std::string("a\0b", 3), true},            {"\x1b[2J", true}, {"a\x7f", true},   {"\n", true},
    };
    for (const auto& [name, bad] : cases) EXPECT_EQ(isBadFileName(name), bad) << "'" << name << "'";
}

TEST(FileNames, SaveNamesAreUpperCaseWithTheExtension) {
    EXPECT_EQ(imageFileName("test"), "TEST.FIL");
    EXPECT_EQ(imageFileName("Mix_9z"), "MIX_9Z.FIL");
    // Only ASCII letters change case; the code page 437 byte 0xE9 (a capital
    // theta) is spelled in UTF-8 on disk.
    EXPECT_EQ(imageFileName("\xE9t\xE9"), "\xCE\x98T\xCE\x98.FIL");
}

TEST(Drives, ADriveIsReadyWhenItsDirectoryIsThere) {
    TempDirectory dir;
    writeBytes(dir / "file", {});
    Drives drives;
    drives.directories['A'] = dir.path();
    drives.directories['B'] = dir / "missing";
    drives.directories['C'] = dir / "file";
    EXPECT_EQ(readyDriveDirectory(drives, "A"), dir.path());
    EXPECT_FALSE(readyDriveDirectory(drives, "B"));
    EXPECT_FALSE(readyDriveDirectory(drives, "C"));
    EXPECT_FALSE(readyDriveDirectory(drives, "D"));
    EXPECT_FALSE(readyDriveDirectory(drives, ""));
}

TEST(Drives, AFileIsFoundWhateverTheCaseOfItsName) {
    TempDirectory dir;
    Drives drives;
    drives.directories['A'] = dir.path();
    writeBytes(dir / "radio.fil", {});
    EXPECT_EQ(findImageFile(drives, "A", "RADIO"), dir / "radio.fil");
    EXPECT_EQ(findImageFile(drives, "A", "Radio"), dir / "radio.fil");
    EXPECT_FALSE(findImageFile(drives, "A", "radi"));
    EXPECT_FALSE(findImageFile(drives, "A", "radio.fil"));
    EXPECT_FALSE(findImageFile(drives, "B", "radio"));

    // Several spellings: the upper-case one SAVE writes, then the name as typed.
    writeBytes(dir / "Radio.FIL", {});
    EXPECT_EQ(findImageFile(drives, "A", "Radio"), dir / "Radio.FIL");
    EXPECT_EQ(findImageFile(drives, "A", "radio"), dir / "Radio.FIL"); // first in order
    writeBytes(dir / "RADIO.FIL", {});
    EXPECT_EQ(findImageFile(drives, "A", "radio"), dir / "RADIO.FIL");
}

} // namespace
} // namespace zok::test

#pragma once
// The page's fields as the radio files name them, and the check of each
// field's text by the editor's own rules. The text file, JSON and the check
// of a page share these names, so a problem reads the same whatever the file.
#include <string>
#include <string_view>
#include <vector>

#include "image/Page.h"
#include "formats/RadioFile.h"

namespace zok {

// One field of the page: a radio-wide setting (settingText entry `at`), or the
// scan flag, a frequency or a squelch code of channel `channel`.
struct PageField {
    enum Kind { setting, scan, frequency, code } kind = setting;
    int at = 0;      // settingText entry 5..14 for a setting
    int channel = 0; // 1..14 for the channel fields
    int side = 0;    // receiveSide or transmitSide for frequencies and codes
    bool operator==(const PageField&) const = default;
};

// The ten settings in page order, with their names in the radio files.
struct SettingName {
    int at;
    const char* key; // "radio_type"
};
extern const std::array<SettingName, 10> settingNames;

// The names of a channel's fields in the radio files, in page order.
inline constexpr const char* scanKey = "scan";
inline constexpr const char* rxFreqKey = "rx_freq";
inline constexpr const char* rxQlKey = "rx_ql";
inline constexpr const char* txFreqKey = "tx_freq";
inline constexpr const char* txQlKey = "tx_ql";

// "radio_type"; "channel 3 rx_freq".
std::string fieldName(const PageField& field);

// The width the image file gives a field's text: 8 for settings and
// frequencies, 5 for codes, 1 for the scan flag.
std::size_t fieldWidth(const PageField& field);

// A text as a radio file writes it: without its blanks where putting it back
// into its field (canonicalText) gives the same text, else the whole field
// as it stands, blanks and all.
std::string writtenText(const PageField& field, std::string_view pageText);
// A value as people write it, in the program's own form where the meaning
// is plain: a setting's words in any letter case ("on" for "ON", "uhf"), a
// digital code's "d" ("d023" for "D023"), a tone in whole hertz ("67" for
// "67.0"), and a frequency or tone with decimal zeros past the page's
// ("146.520000" for "146.52", the same value exactly). A text of the field's
// whole width keeps its blanks and digits as they stand. Any other text is
// given back as it is, for the check to judge.
std::string plainWritten(const PageField& field, std::string_view written);
// A text from a radio file as its field holds it: one of exactly the field's
// width is taken as it is; a shorter one has its blanks dropped and is put
// back in the field's usual place (settings right-aligned in 7 characters and
// a blank, frequencies and tones with the point in character 4, digital codes
// left-aligned).
std::string canonicalText(const PageField& field, std::string_view written);

struct FieldProblem {
    PageField field;
    Problem problem;
    // For a problem: the text the words of a write would give back, when a
    // write gives the radio anything ("130.50" for "13A.5B").
    std::string written;
};

// Every field of the page that the editor would not hold as it is, in page
// order. A problem is a text the radio cannot be given: it has no encoding
// (a frequency that is no number, PRIORITY CHANNEL 0, a time that is not a
// whole number of steps), or the words a write gives it decode to another
// text (a letter in a digit position). A warning (problem.warning) is a text
// the radio holds as it is but the keyboard would not take (out of the band,
// off the grid, a tone above 255.0 Hz, priority channel 15 or 16): the
// value is kept. A frequency or code is empty only when written as empty.
std::vector<FieldProblem> checkPageFields(const Page& page);
// The warnings of checkPageFields alone (checkPage gives the problems).
std::vector<Problem> checkPageWarnings(const Page& page);

// What a setting (settingText entry `at`), a frequency in the band
// or a squelch code takes, in plain words.
std::string allowedSetting(int at);
std::string allowedFrequency(Band band);
std::string allowedCode();

// The checks of checkPageFields, one field at a time.
bool settingAcceptable(int at, std::string_view text);

} // namespace zok

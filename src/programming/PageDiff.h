#pragma once
// What differs between two pages, field by field, as values: the settings,
// then channel by channel, then the option words; each field named as the
// radio text file names it. The faces tell them in their own way and count
// them for their summaries.
#include <string>
#include <vector>

#include "image/Page.h"
#include "radio/Radio.h"

namespace zok::programming {

enum class ChangeKind {
    setting,      // a setting's text, or the user QUIETLINK bit
    channelField, // a channel's frequency, code or scan flag
    channelName,  // a channel's name (kept by some files, never by a radio)
    optionWord,   // one of the option words 4 to 7
    word,         // a word whose change the page's texts do not show
};

struct PageChange {
    ChangeKind kind = ChangeKind::setting;
    std::string
        field; // "id_number", "channel 3 rx_freq", "channel 3 name", "option_words.word_1", "quietlink", "word 9"
    std::string before; // a text as the radio file writes it, "Y"/"N", "on"/"off", or a word as "0x1234"
    std::string after;
    bool quoted = false; // a text (or a name): told between quotes
    // A word whose change the lines of its fields already tell (a radio's
    // words that no text gives back, as an erased radio's): its line shows
    // the words, and a count counts the change once, with its fields.
    bool toldByFields = false;
};

// The fields that differ from `first` to `second`. The channels compared are
// those the larger of the two radios holds (2 or 14). Channel names (after
// each channel's other fields) only with `compareNames`: a radio holds none,
// so a page read from one or put onto one has nothing to compare them with.
std::vector<PageChange> pageDifferences(const Page& first, const Page& second, bool compareNames = false);

// What writing turns a radio's words `before` into `after`, for a radio of
// `parameterByte`: the texts that change, QUIETLINK, then each word whose
// change those do not show exactly (a word its texts give back exactly changes
// only with them). A word whose change some field shows is marked as told by
// its fields.
std::vector<PageChange> wordChanges(const radio::Words& before, const radio::Words& after, int parameterByte);

// How many changes of each kind, for a summary: each change once (a word
// told by its fields counts with them, not again as a word).
struct ChangeCount {
    int settings = 0;
    int channelFields = 0; // frequencies, codes, scan flags and names
    int optionWords = 0;
    int words = 0;
    int total() const { return settings + channelFields + optionWords + words; }
};
ChangeCount countChanges(const std::vector<PageChange>& changes);

} // namespace zok::programming

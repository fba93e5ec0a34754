#pragma once
// What a write puts on each radio, decided before any radio is touched: the
// page (a radio file's texts encoded, or a word file's words as they are), or
// a channel list put onto each radio's own programming; what each radio
// keeps, whether it is read back, and where its old programming is kept.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/Expected.h"
#include "formats/RadioFile.h"
#include "image/Page.h"
#include "programming/Failure.h"

namespace zok::programming {

struct WritePlan {
    Page page;            // the words to write (a channel list: unused, each radio's own are the base)
    std::string fileName; // the file as a refusal names it ("standard input" for "-")
    // A word file: its words go to the radio exactly, option words too, and
    // only to a radio of its channel count.
    bool wordFile = false;
    // A channel list: each radio is read first and only its channels change.
    bool channelList = false;
    // Loads the channel list onto a page with the options given (the face
    // knows where the list's bytes are). Called from a fleet's threads at once.
    std::function<LoadResult(const Page& onto, const LoadOptions& options)> loadList;
    bool renumber = false;                             // a list's rows in file order, whatever their Location
    bool keepId = false;                               // the radio keeps its own ID words
    bool writeOptionWords = false;                     // words 4 to 7 are written too (a word file's always are)
    bool quietLink = false;                            // the user QUIETLINK bit is set
    bool verify = false;                               // each radio is read back and every word compared
    bool fitChannels = false;                          // a 2-channel radio takes the first channels of a larger plan
    std::string idFrom;                                // the first of the IDs the radios get; empty: the page's
    std::optional<std::filesystem::path> backupFolder; // where each radio's old programming is kept; none: nowhere

    // The radio is read before its write: for its backup or for a channel list.
    bool readsFirst() const { return backupFolder.has_value() || channelList; }
};

// The words a write sends for a radio file's page: a word file's words as
// they are (QUIETLINK set when asked), any other file's texts encoded.
Page pageToWrite(const Page& page, bool wordFile, bool quietLink);

// What the plan gives the radio read as `radio` (its page as read; for a
// plan that needs no read, the default page), numbered `number` in the order
// the IDs count: the page with the ID --id-from gives it, and what fitting
// the radio left out and kept. A refusal when a channel list does not fit it.
struct RadioPlan {
    Page page;
    std::string id;       // the ID the plan gives this radio; empty: none
    std::string leftOut;  // what fitting to a 2-channel radio left out
    std::string keptNote; // a channel list's channels the radio kept of its own
};
Expected<RadioPlan, Failure> planForRadio(const WritePlan& plan, const Page& radio, int number);
// The same without the ID: what the radio gets before its place in the ID
// order is known (the page keeps the plan's own ID words).
Expected<RadioPlan, Failure> planForRadio(const WritePlan& plan, const Page& radio);

// The ID --id-from gives the radio at place `number` of the ID order, put
// into `page`'s ID words; refused when the IDs have run out (past 9999999).
Expected<std::string, Failure> giveId(const WritePlan& plan, Page& page, int number);

// An empty radio of 14 channels in `band`: what a channel list is loaded
// onto to know, before any radio is read, whether any radio can take it.
Page emptyRadio(Band band);

// Why no radio can take the plan, known from the file and the options alone:
// a channel list that an empty radio of neither band takes, its problems
// those of the band it fits best. Nothing is touched.
struct PlanRefusal {
    std::string reason;
    std::vector<Problem> problems;
};
Expected<void, PlanRefusal> refusedBeforeAnyRadio(const WritePlan& plan);

// Why a radio of `parameterByte`'s shape refuses the plan (a word file of
// another channel count; a plan that uses channels or a priority channel a
// 2-channel radio lacks, without fitting); else what fitting leaves out
// ("" when nothing).
Expected<std::string, Failure> fitToShape(const WritePlan& plan, const Page& page, int parameterByte);

} // namespace zok::programming

#pragma once
// One radio read or written for a job, as the job's rows show it: the verbs
// of src/programming behind one small adapter, so that the jobs see one
// shape of result whichever verb stands behind it.
#include <functional>
#include <optional>
#include <string>

#include "image/Page.h"
#include "web/Bench.h"

namespace zok::web {

// A radio's progress, as the job's events tell it.
struct RadioEvents {
    std::function<void(const std::string& phase)> phase; // "open", "read", "write"
    std::function<void(int done, int total)> words;      // after each word
    std::function<void(const std::string& id)> idKnown;  // the radio's ID, once known
};

// How one radio ended.
struct RadioResult {
    bool ok = false;
    bool stopped = false;
    std::string failureKind; // "open", "link", "refused", "fault"; empty when ok
    std::string failure;     // in a few words
    int faultNumber = 0;     // the numbered fault, or the link failure's number
    int parameterByte = 0;
    int wordCount = 0;
    int wordsTransferred = 0; // read, or written and confirmed
    std::string id;
    std::optional<Page> page; // a read's page
};

struct WriteChoices {
    std::optional<radio::Pace> pace; // none: the bench's
    std::string id;                  // the ID this radio gets (an ID order); empty: the page's
    bool keepId = false;
    bool writeOptionWords = false;
    bool quietLink = false;
};

RadioResult readRadioAt(const Bench& bench, const std::string& device, const RadioEvents& events,
                        const std::function<bool()>& stop, std::optional<radio::Pace> pace = std::nullopt);
RadioResult writeRadioAt(const Bench& bench, const std::string& device, Page page, const WriteChoices& choices,
                         const RadioEvents& events, const std::function<bool()>& stop);

} // namespace zok::web

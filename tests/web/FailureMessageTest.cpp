// A failed write's row in the bench says what the radio holds as far as it
// is known: the words confirmed, the word whose request was out, and the rest
// as meant only after a read-back.
#include <gtest/gtest.h>

#include "web/Radios.h"

namespace zok::test {
namespace {

programming::Failure failedWrite(LinkFailure kind, int word, std::vector<int> written, std::optional<int> inFlight,
                                 bool readBack) {
    programming::Failure failure;
    failure.kind = programming::FailureKind::link;
    failure.phase = programming::Phase::writing;
    failure.linkFault = LinkFault(kind, 1, word, static_cast<int>(written.size()));
    failure.written = std::move(written);
    failure.mayHaveBeenWritten = inFlight;
    failure.readBack = readBack;
    return failure;
}

TEST(BenchFailureMessage, AFailedWriteSaysTheRestIsAsMeantOnlyAfterAReadBack) {
    struct Case {
        programming::Failure failure;
        const char* said;
    };
    const Case cases[] = {
        {failedWrite(LinkFailure::incompleteAnswer, 20, {0, 1, 2, 3}, 20, false),
         "the radio stopped answering at word 20 while writing - words 0-3 were written, word 20 may have been "
         "written"},
        {failedWrite(LinkFailure::incompleteAnswer, 0, {}, 0, false),
         "the radio stopped answering at word 0 while writing - nothing was written, word 0 may have been written"},
        {failedWrite(LinkFailure::writeNotConfirmed, 9, {0, 1, 8}, 9, true),
         "word 9 was not confirmed: the radio echoed another value (link failure 7) - words 0-1, 8 were written, "
         "word 9 may have been written; read back, the rest as meant"},
    };
    for (const Case& c : cases) EXPECT_EQ(web::failureMessage(c.failure), c.said);
}

} // namespace
} // namespace zok::test

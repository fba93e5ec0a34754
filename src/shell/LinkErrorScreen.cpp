/*
 * Turns the kept fault record into a full-screen report and blocks until F1 is pressed. The error
 * number picks the text: an activity leads to the caught fault's number and location, a link
 * failure to its own explanation. The report is laid out by line ends instead of set positions, so
 * the order of the writes is the layout; the key bar alone is placed by row.
 */
#include <string>
#include <vector>

#include "core/ErrorNumber.h"
#include "core/Format.h"
#include "image/ImageMemory.h"
#include "shell/LinkErrorScreen.h"
#include "screen/KeyWait.h"
#include "screen/Screen.h"

namespace zok {

namespace {

// Closes the timeout, parameter byte and unconfirmed write messages; a band mismatch goes without
// it.
const std::string failureCause = "  CONNECTIONS, EEPROM, ETC MAY HAVE CAUSED FAILURE";

void line(Console& console, const std::string& text) {
    console.write(text);
    console.lineEnd();
}

// A fault the program caught: the activity it happened in, then its number and location.
void faultLines(const FaultShown& fault, Console& console) {
    console.write("  ERROR CAUGHT BY 'ON ERROR' STATEMENT DURING ");
    // The heading was written without a line end, so the activity's name completes it.
    switch (fault.errorNumber) {
    case activity::editing: line(console, "EDITING"); break;
    case activity::writing: line(console, "WRITING"); break;
    case activity::reading: line(console, "READING"); break;
    default: break; // loading: the next text runs on from here
    }
    line(console, "  REFERENCE ERROR NUMBER AND ERROR LINE IN PROGRAM LISTING FOR ASSISTANCE");
    line(console, "IBM ERROR NUMBER:  " + numberText(fault.number));
    line(console, "ERROR IN LINE  :  " + numberText(fault.location));
}

void undefinedParameterLines(const FaultShown& fault, Console& console) {
    const int p = fault.parameterByte;
    line(console, "  UNDEFINED PARAMETER BYTE ERROR");
    // Bits 3 and 1 each report a pair as undefined, and the lower bit of the pair is printed after
    // the fixed 1. Both lines can appear: 14, binary 1110, prints band bits 1 1 and channel bits 1
    // 0.
    if (p & 8) line(console, "  BAND BITS = 1 " + std::to_string((p >> 2) & 1) + " WHAT THE...");
    if (p & 2) line(console, "  CHANNELS BITS = 1 " + std::to_string(p & 1) + " HUH?");
    line(console, failureCause);
}

void messageLines(const FaultShown& fault, Band band, Console& console) {
    switch (fault.errorNumber) {
    case activity::editing:
    case activity::writing:
    case activity::reading:
    case activity::loading: faultLines(fault, console); break;
    case errorNumberOf(LinkFailure::interfaceTimeout):
        line(console, "  INTERFACE TIMEOUT ERROR");
        line(console, "  UP/DOWN LOAD NEVER ENGAGED");
        line(console, failureCause);
        break;
    case errorNumberOf(LinkFailure::undefinedParameterByte): undefinedParameterLines(fault, console); break;
    case errorNumberOf(LinkFailure::mismatchedBands):
        line(console, "  MISMATCHED BAND TYPES");
        // The band passed in is the page's; the radio is taken to have the other one.
        line(console, band == Band::vhf ? "  EDITED VHF TO UHF RADIO" : "  EDITED UHF TO VHF RADIO");
        break;
    case errorNumberOf(LinkFailure::writeNotConfirmed):
        line(console, "  READ OR WRITE ERROR DURING CLONING");
        // The hex text must have at least two characters to drop, or substr throws
        // std::out_of_range.
        line(console, "  FAILURE DURING READ OR WRITE OF EEPROM WORD " + hexWordText(fault.wordAddress).substr(2));
        line(console, failureCause);
        break;
    // A number outside these cases adds no explanation, but the caller has already printed it.
    default: break;
    }
}

} // namespace

// The port and every file were closed on the way here: they belong to the
// activity that failed and went when it was left.
void showLinkErrorScreen(Platform& platform, FaultShown& fault, Band band) {
    Console& console = platform.console;
    console.normalColours();
    console.clearScreen();
    console.writeBlanks(33);
    console.reverseColours();
    console.write("ERROR");
    console.normalColours();
    console.lineEnd();
    console.beep();
    console.beep();
    console.lineEnd();
    line(console, "ERROR NUMBER   :  " + numberText(fault.errorNumber));
    messageLines(fault, band, console);
    for (int i = 0; i < 3; ++i)
        console.lineEnd();
    console.reverseColours();
    console.write("   EDIT   ");
    console.normalColours();
    line(console, "  RETURN TO ZOK EDITOR");
    drawKeyBar(console, keyBar::linkError, 1);
    // The range 1 to 1 takes F1 alone, and other keys are ignored silently by default. The wait
    // also presents the display, so the report has to be complete before this call.
    waitForKey(console, functionKeys(1, 1));
    // Cleared after the wait because the report prints this number. An exception during the wait
    // skips this line; showFault clears the number too.
    fault.number = 0;
}

} // namespace zok

#pragma once
// A radio read into a page, and a page written to a radio, over the protocol
// engine. Both faces stand on these; what each does around them (the
// transfer screen, the questions, the chirps, the progress bars) is its own.
#include "image/Page.h"
#include "radio/Radio.h"

namespace zok {

// The texts and setting flags the page's words give, for the band and the
// channel count of the radio whose parameter byte this is.
void decodeRadioWords(Page& page, int parameterByte);

// A radio's words as a page: the default page with them, decoded.
Page pageOfRadio(const radio::Words& words, int parameterByte);

// Words 0 to 3 and 8 to 63 rebuilt from the page's texts, with the user
// QUIETLINK bit as asked; option words 4 to 7 stay.
void encodePage(Page& page, bool quietLink);

// Reads the radio into the page's words, as they come (a failure keeps what
// was read); a read that ran to its end gives the page the texts and flags
// of the words.
radio::Outcome readPage(const radio::Line& line, Page& page, const radio::ReadOptions& options = {});

// Writes the page's words to a radio, which must be of the page's band. With
// keepRadioId the radio's own ID words come back into the page, and the ID
// NUMBER text with them, before any word is written.
radio::Outcome writePage(const radio::Line& line, Page& page, radio::WriteOptions options = {});

} // namespace zok

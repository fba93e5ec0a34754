/*
 * Holds the channel table's texts as strings and turns screen columns into offsets within them, so
 * reading and typing are bounded by the field.
 */
#include "session/Session.h"

#include "core/Format.h"

namespace zok {

namespace {

// The width of each field of the table: 8 for frequencies, 5 for codes.
std::size_t widthOf(int field) { return field == 3 || field == 5 ? 8 : 5; }

} // namespace

void EditBuffer::fill(const Page& page) {
    for (int ch = 1; ch <= channelCount; ++ch) {
        // Channel 1 is page row 2.
        auto& row = fields_[ch + 1];
        row[3] = fitText(page.freqText[ch][receiveSide], 8);
        row[4] = fitText(page.codeText[ch][receiveSide], 5);
        row[5] = fitText(page.freqText[ch][transmitSide], 8);
        row[6] = fitText(page.codeText[ch][transmitSide], 5);
    }
}

char EditBuffer::at(int row, int field, int column) const {
    const std::string& text = fields_[row][field];
    // Field 3 starts at column 44: column 46 is offset 2, and column 52 is offset 8, a blank for a
    // text of eight characters.
    const int offset = column - fieldColumn[field];
    if (offset < 0 || offset >= static_cast<int>(text.size())) return ' ';
    return text[static_cast<std::size_t>(offset)];
}

void EditBuffer::put(int row, int field, int column, std::string_view text) {
    std::string& shown = fields_[row][field];
    // A field never filled is empty; without widening, every typed character would fall outside it
    // and be lost.
    if (shown.size() < widthOf(field)) shown.resize(widthOf(field), ' ');
    for (std::size_t i = 0; i < text.size(); ++i) {
        const int offset = column - fieldColumn[field] + static_cast<int>(i);
        // "ABC" put at column 50 of field 3 keeps A and B at offsets 6 and 7 and drops C.
        if (offset >= 0 && offset < static_cast<int>(shown.size())) shown[static_cast<std::size_t>(offset)] = text[i];
    }
}

} // namespace zok

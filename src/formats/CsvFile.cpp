// CSV channel lists in the layout radio programmers exchange. A row is one
// channel: Frequency is the receive frequency, Duplex and Offset give the
// transmit frequency, Tone (with CrossMode) says which of rToneFreq,
// cToneFreq, DtcsCode and RxDtcsCode are the squelch codes of each side,
// DtcsPolarity marks inverted digital codes (TX letter, then RX), Skip "S"
// keeps a channel out of the scan list, Name is the channel's name (which the
// files keep and the radio does not; "CH<n>" when it has none). What this
// radio does not hold (Mode, TStep, Power, Comment and the digital voice
// columns) is written as plain constants and dropped on reading.
#include "formats/CsvFile.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>

#include "formats/ChannelNames.h"
#include "formats/CsvRecords.h"
#include "formats/PageFields.h"
#include "formats/ReplaceFile.h"
#include "image/FieldCheck.h"
#include "image/ImageMemory.h"
#include "image/WordMap.h"

namespace zok {

namespace {

// exportRow lists its values in exactly this order, so a column added or moved here must be added
// or moved there too. Reading finds columns by name and does not depend on the order.
const std::vector<std::string> header = {
    "Location",  "Name",     "Frequency",    "Duplex",     "Offset",    "Tone",     "rToneFreq",
    "cToneFreq", "DtcsCode", "DtcsPolarity", "RxDtcsCode", "CrossMode", "Mode",     "TStep",
    "Skip",      "Power",    "Comment",      "URCALL",     "RPT1CALL",  "RPT2CALL", "DVCODE"};

// Columns of the layout this radio has no place for.
const std::vector<std::string> droppedColumns = {"Mode",   "TStep",    "Power",    "Comment",
                                                 "URCALL", "RPT1CALL", "RPT2CALL", "DVCODE"};

// The export's own values in the columns the radio does not hold (defined below).
bool ownDefault(const std::string& column, const std::string& value, long channel);

// Ends the header line and each row.
const char* const lineEnd = "\r\n";

// --- frequencies: units of 100 Hz ----------------------------------------------------

// "146.520000" -> 1465200; nothing for a text that is not a frequency in MHz
// or is finer than 100 Hz.
std::optional<long> frequencyUnits(std::string_view text) {
    // Digits are gathered as one integer, and missing decimals are filled with zeros at the end:
    // "146.5" gathers 1465 and is multiplied by 1000 to 1465000. Four whole digits at most keep
    // the result within a 32-bit long. Decimals after the fourth may only be zeros.
    long units = 0;
    std::size_t i = 0;
    int whole = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++whole) {
        if (whole >= 4) return std::nullopt;
        units = units * 10 + (text[i] - '0');
    }
    int decimals = 0;
    if (i < text.size() && text[i] == '.') {
        for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++decimals) {
            if (decimals < 4)
                units = units * 10 + (text[i] - '0');
            else if (text[i] != '0')
                return std::nullopt;
        }
    }
    // Text left over, such as a sign, a blank or a unit, refuses the whole value, and so does an
    // empty text or a lone point. "146." and ".5" both pass.
    if (i != text.size() || whole + decimals == 0) return std::nullopt;
    for (; decimals < 4; ++decimals) units *= 10;
    return units;
}

// A page frequency text (which has checked) -> units of 100 Hz, a blank
// counting as the digit 0.
long unitsOfText(std::string_view text) {
    // Position 3 is the decimal point and is stepped over: "146.5200" gives 1465200.
    long units = 0;
    for (std::size_t i = 0; i < 8 && i < text.size(); ++i)
        if (i != 3) units = units * 10 + (text[i] >= '0' && text[i] <= '9' ? text[i] - '0' : 0);
    return units;
}

// The two fixed zeros bring four decimals to the six of the layout: 1465200 becomes "146.520000".
// Units must not be negative, since the remainder would carry a sign of its own into the decimals.
std::string mhzText(long units) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%ld.%04ld00", units / 10000, units % 10000);
    return buffer;
}

// The page text of a frequency the radio can hold, as reading the radio
// shows it; `outside` tells one the radio holds as it is but the keyboard
// would not take (out of the band or off its grid), as a radio read may give.
struct PageFrequency {
    std::string text;
    bool outside = false;
};

// Nothing when the frequency's words cannot hold it.
std::optional<PageFrequency> pageFrequency(long units, Band band) {
    if (units < 1000000 || units > 9999999) return std::nullopt;
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%03ld.%04ld", units / 10000, units % 10000);
    const std::string text = frequencyText(frequencyWord(buffer, band), band);
    if (frequencyAcceptable(buffer, band)) return PageFrequency{text, false};
    std::string heard = text;
    if (heard[5] == ' ') heard[5] = '0';
    if (normalisedFrequency(heard) != normalisedFrequency(buffer)) return std::nullopt;
    return PageFrequency{text, true};
}

// Only words the rule for problem lines; the decision itself is made by frequencyAcceptable and
// the round trip in pageFrequency.
std::string bandRule(Band band) {
    return band == Band::vhf ? "136 to 174 MHz in steps of 5 or 12.5 kHz (the radio is VHF)"
                             : "400.0125 to 599.9875 MHz in steps of 12.5 kHz (the radio is UHF)";
}

// --- squelch codes -----------------------------------------------------------------------

struct Code {
    // The kind says which of the other members count: tenths for a tone, octal and inverted for a
    // digital code, none of them for `none`.
    enum Kind { none, tone, digital } kind = none;
    int tenths = 0; // a tone in tenths of Hz
    int octal = 0;  // a digital code's value, 0 to 511
    bool inverted = false;
};

// Works from the code word rather than the characters, so spellings that give the same word give
// the same Code. The digital bit must be tested before the tone digits are read, as it decides how
// the word is divided. Octal digits 0, 2, 3 add up to 19; tone digits 0, 8, 8, 5 to 885.
Code codeOf(std::string_view pageText) {
    std::uint16_t word = codeWord(pageText);
    Code code;
    if (word == 0) return code;
    if (codeBits::digital.of(word) != 0) {
        code.kind = Code::digital;
        for (int d = 1; d <= 3; ++d) code.octal = code.octal * 8 + codeBits::octal(d).of(word);
        code.inverted = codeBits::inverted.of(word) != 0;
        return code;
    }
    code.kind = Code::tone;
    for (int d = 1; d <= 4; ++d) code.tenths = code.tenths * 10 + codeBits::toneDigit(d).of(word);
    return code;
}

// The reverse of codeOf, again by way of the word, so an imported code is spelled as codeText
// spells one from a radio. A tone of 885 is split into 0, 8, 8, 5 and an octal value of 19 into 0,
// 2, 3. The kind `none` leaves the word 0.
std::string codePageText(const Code& code) {
    std::uint16_t word = 0;
    if (code.kind == Code::tone) {
        int t = code.tenths;
        word = static_cast<std::uint16_t>(
            codeBits::toneDigit(1).bits(t / 1000) | codeBits::toneDigit(2).bits(t / 100 % 10) |
            codeBits::toneDigit(3).bits(t / 10 % 10) | codeBits::toneDigit(4).bits(t % 10));
    } else if (code.kind == Code::digital) {
        word = static_cast<std::uint16_t>(
            codeBits::digital.bits(1) | codeBits::digitalMarker.bits(1) |
            codeBits::inverted.bits(code.inverted ? 1 : 0) | codeBits::octal(1).bits(code.octal / 64) |
            codeBits::octal(2).bits(code.octal / 8 % 8) | codeBits::octal(3).bits(code.octal % 8));
    }
    return codeText(word);
}

// The highest tone the keyboard takes, and the highest a code word holds.
constexpr int highestTone = 2550;
// In tenths of Hz, like highestTone. A tone between the two limits is imported with a warning;
// above this one toneTenths gives nothing, which keeps the first digit codePageText stores at 7 or
// less.
constexpr int highestHeldTone = 7999;

// "88.5" -> 885; a tone of 0.1 to 799.9 Hz in tenths (above 255.0 Hz only as
// a radio holds it), nothing else.
std::optional<int> toneTenths(std::string_view text) {
    // "88.5" reads as 885000, and dividing by 1000 leaves 885. "88.55" reads as 885500 and is
    // refused, because the remainder of 500 is finer than a tenth.
    std::optional<long> units = frequencyUnits(text); // the same decimal reading, in ten-thousandths
    if (!units || *units % 1000 != 0) return std::nullopt;
    long tenths = *units / 1000;
    if (tenths < 1 || tenths > highestHeldTone) return std::nullopt;
    return static_cast<int>(tenths);
}

// The tenth is written even when it is 0: 1000 becomes "100.0".
std::string toneText(int tenths) { return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10); }

// "023" -> 19; one to three octal digits.
std::optional<int> dtcsValue(std::string_view text) {
    // Leading zeros may be missing, as a spreadsheet may drop them: "23" and "023" both give 19.
    // An 8 or a 9 is refused.
    if (text.empty() || text.size() > 3) return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '7') return std::nullopt;
        value = value * 8 + (c - '0');
    }
    return value;
}

// Puts the leading zeros back: 19 becomes "023".
std::string dtcsText(int octal) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "%03o", static_cast<unsigned>(octal));
    return buffer;
}

// --- export ----------------------------------------------------------------------------------

std::string exportRow(const Page& page, int ch) {
    // Expects a channel with a receive frequency; csvFileText calls it for no other. The transmit
    // side is written relative to this value: RX 1469400 and TX 1463400 give Duplex "-" and Offset
    // "0.600000".
    const long rx = unitsOfText(page.freqText[ch][receiveSide]);
    const std::string& txText = page.freqText[ch][transmitSide];
    // Whether the channel transmits is judged by the frequency word, as for the receive side in
    // csvFileText, not by comparing the text with one blank spelling.
    const bool txOff = frequencyWord(txText, page.bandFlag) == 0;
    const long tx = txOff ? 0 : unitsOfText(txText);
    std::string duplex, offset = mhzText(0);
    // Equal frequencies match none of the three branches and leave Duplex empty with a zero
    // Offset, which readTransmit takes as TX on RX.
    if (txOff)
        duplex = "off";
    else if (tx > rx)
        duplex = "+", offset = mhzText(tx - rx);
    else if (tx < rx)
        duplex = "-", offset = mhzText(rx - tx);

    const Code rxCode = codeOf(page.codeText[ch][receiveSide]);
    const Code txCode = codeOf(page.codeText[ch][transmitSide]);
    // These stand in the columns the channel's codes do not use, so every tone and code column
    // holds a readable value. Tone and CrossMode tell which of them count.
    std::string tone, crossMode = "Tone->Tone", rTone = "88.5", cTone = "88.5", dtcs = "023", rxDtcs = "023";
    // TX first, then RX, the order in which digital() picks its letter. A side without a digital
    // code gets N.
    const std::string polarity = std::string(txCode.inverted ? "R" : "N") + (rxCode.inverted ? "R" : "N");
    using K = Code::Kind;
    // The chain tries the plain modes first and falls back to Cross. No code on either side leaves
    // Tone empty.
    if (txCode.kind == K::none && rxCode.kind == K::none) {
    } else if (txCode.kind == K::tone && rxCode.kind == K::none) {
        tone = "Tone", rTone = toneText(txCode.tenths);
    } else if (txCode.kind == K::tone && rxCode.kind == K::tone && txCode.tenths == rxCode.tenths) {
        // TSQL needs the same tone both ways; two different tones go to Cross as "Tone->Tone". The
        // import takes the tone from cToneFreq, and rToneFreq repeats it.
        tone = "TSQL", rTone = cTone = toneText(txCode.tenths);
    } else if (txCode.kind == K::digital && rxCode.kind == K::digital && txCode.octal == rxCode.octal) {
        // Only the octal values are compared: inversion may differ between the sides, since the
        // polarity letters carry it for each.
        tone = "DTCS", dtcs = rxDtcs = dtcsText(txCode.octal);
    } else {
        // A side without a code gives an empty word around the arrow: a tone on receive only
        // becomes "->Tone", a digital code on transmit only "DTCS->". readCodes accepts each
        // combination that can arise here.
        tone = "Cross";
        std::string from = txCode.kind == K::tone ? "Tone" : txCode.kind == K::digital ? "DTCS" : "";
        std::string to = rxCode.kind == K::tone ? "Tone" : rxCode.kind == K::digital ? "DTCS" : "";
        crossMode = from + "->" + to;
        if (txCode.kind == K::tone) rTone = toneText(txCode.tenths);
        if (txCode.kind == K::digital) dtcs = dtcsText(txCode.octal);
        if (rxCode.kind == K::tone) cTone = toneText(rxCode.tenths);
        if (rxCode.kind == K::digital) rxDtcs = dtcsText(rxCode.octal);
    }
    // The tuning step other programmers expect: 5 kHz where both frequencies
    // are on it, else 12.5 kHz.
    const bool fiveKhz = rx % 50 == 0 && tx % 50 == 0;
    // An unnamed channel 5 is written as "CH5", which the import turns back into no name as long
    // as the row lands on channel 5.
    const std::string& name = page.channelName[ch];
    const std::vector<std::string> fields = {std::to_string(ch),
                                             name.empty() ? "CH" + std::to_string(ch) : name,
                                             mhzText(rx),
                                             duplex,
                                             offset,
                                             tone,
                                             rTone,
                                             cTone,
                                             dtcs,
                                             polarity,
                                             rxDtcs,
                                             crossMode,
                                             "FM",
                                             fiveKhz ? "5.00" : "12.50",
                                             page.scanFlag[ch] != 0 ? "" : "S",
                                             "High",
                                             "",
                                             "",
                                             "",
                                             "",
                                             ""};
    // Each value goes through csvField, since a channel name may hold a comma or a quote.
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) line += (i ? "," : "") + csvField(fields[i]);
    return line + lineEnd;
}

// The one source of the channel count here: export, import capacity and the check before saving
// all take it from the page's flag and must agree.
int radioChannels(const Page& page) { return channelsOf(page.channelCountFlag); }

// --- import ----------------------------------------------------------------------------------

struct Channel {
    // One row in page form, kept apart from the page until the whole file has been judged. A code
    // text still empty when the channel is placed is replaced by the cleared text.
    std::string rxFreq, txFreq, rxCode, txCode;
    int scan = 1;
    std::string name;
};

class RowReader {
  public:
    // `channel`: the one the row goes to, for the Name this program's export
    // gives a channel without a name.
    RowReader(const std::map<std::string, std::size_t>& columns, const CsvRecord& row, Band band, long channel)
        : columns_(columns), row_(row), band_(band), channel_(channel) {}

    std::optional<Channel> read() {
        Channel channel;
        std::optional<long> rx = frequencyUnits(field("Frequency"));
        const std::optional<PageFrequency> rxText = rx ? pageFrequency(*rx, band_) : std::nullopt;
        const std::string rxRule = "a receive frequency in MHz, " + bandRule(band_);
        if (!rxText)
            refuse("Frequency", rxRule);
        else
            channel.rxFreq = rxText->text;
        if (rxText && rxText->outside) warn("Frequency", rxRule);
        readTransmit(channel, rx);
        readCodes(channel);
        const std::string skip = keyword("Skip");
        if (skip == "s")
            channel.scan = 0;
        else if (!skip.empty() && skip != "p")
            refuse("Skip", "empty (in the scan list), S (skipped) or P");
        // "CH<n>" on its own channel is the export's word for no name.
        const std::string name = field("Name");
        if (!ownDefault("Name", name, channel_)) {
            switch (channelNameVerdict(name)) {
            case NameVerdict::refused: refuse("Name", allowedChannelName()); break;
            // A name never reaches the radio: a long one costs the channel nothing.
            case NameVerdict::tooLong:
                warnings_.push_back(warning("Name", longChannelName(name)));
                channel.name = cutChannelName(name);
                break;
            case NameVerdict::fine: channel.name = name; break;
            }
        }
        if (!problems_.empty()) return std::nullopt;
        return channel;
    }

    // loadCsvFile moves both lists out after read(). The warnings count only when the row is
    // placed.
    std::vector<Problem> problems_;
    std::vector<Problem> warnings_; // values kept as the radio holds them

  private:
    // Needed beside field(), which gives the same empty text for a column the file lacks and for
    // an empty cell.
    bool has(const std::string& column) const { return columns_.count(column) != 0; }

    // A row may be shorter than the header; its missing cells read as empty.
    std::string field(const std::string& column) const {
        auto at = columns_.find(column);
        if (at == columns_.end() || at->second >= row_.fields.size()) return "";
        return row_.fields[at->second];
    }

    // A column of words ("TSQL", "split", "Tone->DTCS") in lower case: a word
    // means the same in any letter case.
    std::string keyword(const std::string& column) const {
        std::string word = field(column);
        for (char& c : word)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        return word;
    }

    // Records the problem with the row's line and the cell as it stands in the file, and lets
    // reading carry on.
    void refuse(const std::string& column, std::string allowed) {
        problems_.push_back({"", row_.line, column, field(column), std::move(allowed)});
    }

    Problem warning(const std::string& column, std::string what) const {
        Problem told{"", row_.line, column, field(column), std::move(what)};
        told.warning = true;
        return told;
    }

    void warn(const std::string& column, const std::string& allowed) {
        warnings_.push_back(warning(column, allowed + "; kept as the radio holds it"));
    }

    void readTransmit(Channel& channel, std::optional<long> rx) {
        const std::string duplex = keyword("Duplex");
        if (duplex == "off") {
            channel.txFreq = clearedFreqText;
            return;
        }
        if (duplex.empty()) {
            channel.txFreq = channel.rxFreq;
            return;
        }
        if (duplex != "+" && duplex != "-" && duplex != "split") {
            refuse("Duplex", "empty (TX on RX), +, - (with Offset), split (Offset is TX) or off");
            return;
        }
        std::optional<long> offset = frequencyUnits(field("Offset"));
        if (!offset) {
            refuse("Offset", "a frequency in MHz");
            return;
        }
        if (!rx && duplex != "split") return; // the receive frequency is refused already
        long tx = duplex == "split" ? *offset : duplex == "+" ? *rx + *offset : *rx - *offset;
        const std::optional<PageFrequency> txText = pageFrequency(tx, band_);
        const std::string txRule = "a transmit frequency of " + bandRule(band_) +
                                   (duplex == "split" ? "" : ": TX would be " + (tx < 0 ? "below 0" : mhzText(tx)));
        if (!txText)
            refuse("Offset", txRule);
        else
            channel.txFreq = txText->text;
        if (txText && txText->outside) warn("Offset", txRule);
    }

    std::optional<Code> tone(const std::string& column) {
        std::optional<int> tenths = toneTenths(field(column));
        const std::string rule = "a tone of 0.1 to 255.0 Hz in steps of 0.1 Hz, as 88.5";
        if (!tenths) {
            refuse(column, rule);
            return std::nullopt;
        }
        // A tone such as 260.0 Hz is warned about and still returned, because the code word can
        // hold it.
        if (*tenths > highestTone) warn(column, rule);
        Code code;
        code.kind = Code::tone;
        code.tenths = *tenths;
        return code;
    }

    // `side` 0 for TX, 1 for RX: which letter of DtcsPolarity applies.
    std::optional<Code> digital(const std::string& column, int side) {
        std::optional<int> value = dtcsValue(field(column));
        if (!value) {
            refuse(column, "a digital code of three octal digits, 000 to 777");
            return std::nullopt;
        }
        Code code;
        code.kind = Code::digital;
        code.octal = *value;
        // Reads polarity_, so readCodes must settle DtcsPolarity before it asks for a digital
        // code.
        code.inverted = polarity_[side] == 'R';
        return code;
    }

    void readCodes(Channel& channel) {
        std::string polarity = keyword("DtcsPolarity");
        for (char& c : polarity) c = static_cast<char>(c == 'n' ? 'N' : c == 'r' ? 'R' : c);
        if (polarity.empty())
            polarity_ = "NN";
        else if (polarity.size() == 2 && (polarity[0] == 'N' || polarity[0] == 'R') &&
                 (polarity[1] == 'N' || polarity[1] == 'R'))
            polarity_ = polarity;
        else
            refuse("DtcsPolarity", "two letters, TX then RX, each N (normal) or R (inverted)");

        std::optional<Code> tx = Code{}, rx = Code{};
        const std::string mode = keyword("Tone");
        // Files from before RxDtcsCode was a column use DtcsCode both ways.
        const std::string rxDtcs = has("RxDtcsCode") ? "RxDtcsCode" : "DtcsCode";
        if (mode.empty()) {
        } else if (mode == "tone") {
            tx = tone("rToneFreq");
        } else if (mode == "tsql") {
            tx = rx = tone("cToneFreq");
        } else if (mode == "dtcs") {
            tx = rx = digital("DtcsCode", 0);
            if (rx) rx->inverted = polarity_[1] == 'R';
        } else if (mode == "cross" && !has("CrossMode")) {
            // Older files name no CrossMode: which code goes which way is not known.
            refuse("Tone", "Cross needs a CrossMode column (Tone->Tone, Tone->DTCS, DTCS->Tone, ...) to say which "
                           "code goes which way; this file has none");
        } else if (mode == "cross") {
            const std::string cross = keyword("CrossMode");
            if (cross == "tone->tone")
                tx = tone("rToneFreq"), rx = tone("cToneFreq");
            else if (cross == "tone->dtcs")
                tx = tone("rToneFreq"), rx = digital(rxDtcs, 1);
            else if (cross == "dtcs->tone")
                tx = digital("DtcsCode", 0), rx = tone("cToneFreq");
            else if (cross == "dtcs->dtcs")
                tx = digital("DtcsCode", 0), rx = digital(rxDtcs, 1);
            else if (cross == "->tone")
                rx = tone("cToneFreq");
            else if (cross == "->dtcs")
                rx = digital(rxDtcs, 1);
            else if (cross == "dtcs->")
                tx = digital("DtcsCode", 0);
            else
                refuse("CrossMode", "Tone->Tone, Tone->DTCS, DTCS->Tone, DTCS->DTCS, ->Tone, ->DTCS or DTCS->");
        } else {
            refuse("Tone", "empty (no codes), Tone, TSQL, DTCS or Cross");
        }
        if (tx) channel.txCode = codePageText(*tx);
        if (rx) channel.rxCode = codePageText(*rx);
    }

    const std::map<std::string, std::size_t>& columns_;
    const CsvRecord& row_;
    Band band_;
    long channel_;
    std::string polarity_ = "NN";
};

// Joins names as a sentence does: "Mode", "Mode and Power", "Mode, TStep and Power".
std::string listed(const std::vector<std::string>& names) {
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i)
        text += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
    return text;
}

} // namespace

// Channels without a receive frequency get no row, so the Location numbers may have gaps; a page
// with none gives the header line alone.
std::string csvFileText(const Page& page) {
    std::string text;
    for (std::size_t i = 0; i < header.size(); ++i) text += (i ? "," : "") + header[i];
    text += lineEnd;
    for (int ch = 1; ch <= radioChannels(page); ++ch)
        if (frequencyWord(page.freqText[ch][receiveSide], page.bandFlag) != 0) text += exportRow(page, ch);
    return text;
}

namespace {

// "3-13", "1, 4-6": channel numbers as ranges.
std::string ranges(const std::vector<int>& numbers) {
    // Expects ascending numbers. From each start j runs to the end of the unbroken run, and the
    // next search begins behind it: 1, 4, 5, 6 becomes "1, 4-6".
    std::string text;
    for (std::size_t i = 0; i < numbers.size();) {
        std::size_t j = i;
        while (j + 1 < numbers.size() && numbers[j + 1] == numbers[j] + 1) ++j;
        text +=
            (text.empty() ? "" : ", ") + std::to_string(numbers[i]) + (j > i ? "-" + std::to_string(numbers[j]) : "");
        i = j + 1;
    }
    return text;
}

// A row's Location as a whole number, or nothing.
std::optional<long> wholeNumber(const std::string& text) {
    // Six digits at most keep the value well within a long. A sign, a blank or a decimal point
    // makes the text no number.
    if (text.empty() || text.size() > 6) return std::nullopt;
    long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

// Where a list's rows go: the channel of each data row, and what is wrong
// with their Locations.
struct RowPlaces {
    std::vector<long> channels;
    bool byLocation = false;
    std::vector<Problem> problems;
};

// The channel of each data row: by Location (numbered from 0 when any row
// has 0, else from 1), or in file order when the list has no Location column
// or `renumber` asks for it. A Location that is no whole number, or one that
// two rows give, is a problem of each row after the first: the list does not
// say where its rows go, and filling channels in file order instead would
// put them over channels the list does not mean.
RowPlaces rowChannels(const std::vector<CsvRecord>& records, const std::map<std::string, std::size_t>& columns,
                      bool renumber) {
    const std::size_t rows = records.size() - 1;
    RowPlaces places;
    places.channels.resize(rows);
    for (std::size_t r = 0; r < rows; ++r) places.channels[r] = static_cast<long>(r) + 1;
    auto at = columns.find("Location");
    if (renumber || at == columns.end()) return places;
    const std::string renumbering = " (--renumber fills channels 1, 2, 3 ... in file order)";
    std::vector<long> locations;
    std::map<long, int> lineOf; // the first row of each Location, by its line
    for (std::size_t r = 1; r < records.size(); ++r) {
        const CsvRecord& record = records[r];
        const std::string text = at->second < record.fields.size() ? record.fields[at->second] : "";
        std::optional<long> location = wholeNumber(text);
        if (!location) {
            places.problems.push_back(
                {"", record.line, "Location", text, "a whole number, the row's channel" + renumbering});
            locations.push_back(-1);
            continue;
        }
        auto [first, fresh] = lineOf.emplace(*location, record.line);
        if (!fresh)
            places.problems.push_back({"", record.line, "Location", text,
                                       "rows " + std::to_string(first->second) + " and " + std::to_string(record.line) +
                                           " both have this Location; each row needs its own" + renumbering});
        locations.push_back(*location);
    }
    if (!places.problems.empty()) return places;
    const long from = lineOf.count(0) ? 0 : 1;
    for (std::size_t r = 0; r < rows; ++r) places.channels[r] = locations[r] - from + 1;
    places.byLocation = true;
    return places;
}

// What this program writes in the columns the radio does not hold: an export
// of ours brings nothing back that was lost.
bool ownDefault(const std::string& column, const std::string& value, long channel) {
    // An empty cell loses nothing in any column. Columns without a line below, such as Comment or
    // URCALL, are exported empty, so any text in them counts as foreign. The channel matters for
    // Name alone.
    if (value.empty()) return true;
    if (column == "Name") return value == "CH" + std::to_string(channel);
    if (column == "Mode") return value == "FM";
    if (column == "TStep") return value == "5.00" || value == "12.50";
    if (column == "Power") return value == "High";
    return false;
}

} // namespace

LoadResult loadCsvFile(const std::string& contents, const Page& base, const LoadOptions& options) {
    LoadResult result{base, {}};
    Page& page = result.page;
    auto refused = [&result](std::vector<Problem> problems) {
        result.problems = std::move(problems);
        return result;
    };
    Expected<std::vector<CsvRecord>, CsvError> records = csvRecords(contents);
    if (!records) return refused({{"", records.error().line, "", "", "not a CSV file: " + records.error().what}});
    if (records->empty()) return refused({{"", 0, "", "", "not a channel list: the file is empty"}});

    std::map<std::string, std::size_t> columns;
    const CsvRecord& head = records->front();
    for (std::size_t i = 0; i < head.fields.size(); ++i) columns.emplace(head.fields[i], i);
    if (!columns.count("Frequency"))
        return refused({{"", head.line, "", "", "not a channel list: the first line names no Frequency column"}});

    const int capacity = radioChannels(page);
    const RowPlaces places = rowChannels(*records, columns, options.renumber);
    const bool byLocation = places.byLocation;
    const std::vector<long>& channelOfRow = places.channels;
    std::map<long, Channel> placed; // by channel
    std::vector<Problem> unfit;
    std::vector<Problem> warnings;
    std::vector<int> beyondLines; // rows past the radio's channels, by their lines
    int refusedRows = 0;
    for (std::size_t r = 1; r < records->size(); ++r) {
        const CsvRecord& row = (*records)[r];
        const long channel = channelOfRow[r - 1];
        RowReader reader(columns, row, page.bandFlag, channel);
        std::optional<Channel> read = reader.read();
        if (!read) {
            ++refusedRows;
            for (Problem& p : reader.problems_) unfit.push_back(std::move(p));
        } else if (channel < 1 || channel > capacity) {
            ++refusedRows;
            beyondLines.push_back(row.line);
        } else {
            for (Problem& p : reader.warnings_) warnings.push_back(std::move(p));
            placed[channel] = *read;
        }
    }
    if (!beyondLines.empty()) {
        const std::size_t n = beyondLines.size();
        // Rows are named by their lines, as every other problem of the file.
        std::string which = n == 1 ? "row " + std::to_string(beyondLines[0])
                                   : "rows " + ranges(beyondLines) + " (" + std::to_string(n) + " rows)";
        unfit.push_back({"", 0, "", "",
                         which + ": the radio has " + std::to_string(capacity) + " channels" +
                             (byLocation ? " (by their Location)" : " (in file order)")});
    }
    // Rows that do not say where they go are no rows that do not fit:
    // --skip-unfit leaves none of them out.
    if (!places.problems.empty()) {
        std::vector<Problem> told = places.problems;
        for (Problem& p : unfit)
            if (p.line > 0) told.push_back(std::move(p));
        std::stable_sort(told.begin(), told.end(), [](const Problem& a, const Problem& b) { return a.line < b.line; });
        return refused(std::move(told));
    }
    if (!unfit.empty() && !options.skipUnfit) {
        unfit.push_back({"", 0, "", "",
                         std::to_string(refusedRows) + (refusedRows == 1 ? " row does" : " rows do") +
                             " not fit the radio; --skip-unfit takes the rest"});
        unfit.insert(unfit.begin(), warnings.begin(), warnings.end());
        return refused(std::move(unfit));
    }
    for (Problem& p : unfit) {
        const int line = p.line;
        p.line = 0;
        result.notes.push_back((line > 0 ? "line " + std::to_string(line) + " left out: " : "left out: ") +
                               problemText(p));
    }

    std::vector<std::string> dropped;
    for (const std::string& column : droppedColumns) {
        auto at = columns.find(column);
        if (at == columns.end()) continue;
        for (std::size_t r = 1; r < records->size(); ++r) {
            const auto& fields = (*records)[r].fields;
            if (at->second < fields.size() && !ownDefault(column, fields[at->second], channelOfRow[r - 1])) {
                dropped.push_back(column);
                break;
            }
        }
    }
    if (!dropped.empty())
        result.notes.push_back(listed(dropped) + (dropped.size() == 1 ? " is" : " are") +
                               " not held by this radio and " + (dropped.size() == 1 ? "was" : "were") + " left out");

    // The channels the list names take its rows; the others keep the base's.
    std::vector<int> kept;
    for (int ch = 1; ch <= capacity; ++ch) {
        auto at = placed.find(ch);
        if (at == placed.end()) {
            kept.push_back(ch);
            continue;
        }
        const Channel& c = at->second;
        page.freqText[ch][receiveSide] = c.rxFreq;
        page.freqText[ch][transmitSide] = c.txFreq;
        page.codeText[ch][receiveSide] = c.rxCode.empty() ? clearedCodeText : c.rxCode;
        page.codeText[ch][transmitSide] = c.txCode.empty() ? clearedCodeText : c.txCode;
        page.scanFlag[ch] = c.scan;
        page.channelName[ch] = c.name;
    }
    if (!kept.empty()) {
        result.keptNote = (kept.size() == 1 ? "channel " : "channels ") + ranges(kept) + " kept from " +
                          (options.baseName.empty() ? std::string("the base") : options.baseName);
        result.notes.push_back(result.keptNote);
    }
    result.problems = std::move(warnings);
    return result;
}

Expected<Band, std::vector<Problem>> channelListBand(const std::string& contents) {
    Expected<std::vector<CsvRecord>, CsvError> records = csvRecords(contents);
    // A file that is no channel list has its problems told by its load.
    if (!records || records->empty()) return Band::vhf;
    std::optional<std::size_t> column;
    const CsvRecord& head = records->front();
    for (std::size_t i = 0; i < head.fields.size(); ++i)
        if (head.fields[i] == "Frequency" && !column) column = i;
    if (!column) return Band::vhf;
    std::vector<int> vhf, uhf;
    int elsewhere = 0;
    for (std::size_t r = 1; r < records->size(); ++r) {
        const CsvRecord& row = (*records)[r];
        // A frequency that is none is told by the load, in the band found.
        std::optional<long> units = *column < row.fields.size() ? frequencyUnits(row.fields[*column]) : std::nullopt;
        if (!units) continue;
        if (*units >= 1360000 && *units <= 1740000)
            vhf.push_back(row.line);
        else if (*units >= 4000000 && *units <= 6000000)
            uhf.push_back(row.line);
        else
            ++elsewhere;
    }
    const std::string which = "; --band or --base says which radio the list is for";
    auto rowsText = [](const std::vector<int>& lines) {
        return (lines.size() == 1 ? "row " : "rows ") + ranges(lines);
    };
    if (!vhf.empty() && !uhf.empty())
        return unexpected(std::vector<Problem>{
            {"", 0, "", "",
             "the rows are of both bands, VHF (" + rowsText(vhf) + ") and UHF (" + rowsText(uhf) + ")" + which}});
    if (vhf.empty() && uhf.empty() && elsewhere > 0)
        return unexpected(std::vector<Problem>{
            {"", 0, "", "",
             "no row's Frequency is in a band of this radio (VHF 136 to 174 MHz, UHF 400 to 600 MHz)" + which}});
    return uhf.empty() ? Band::vhf : Band::uhf;
}

Expected<std::string, std::vector<Problem>> csvFileChecked(const Page& page) {
    std::vector<Problem> problems;
    for (FieldProblem& p : checkPageFields(page))
        if (p.field.kind != PageField::setting && p.field.channel <= radioChannels(page) && !p.problem.warning)
            problems.push_back(std::move(p.problem));
    if (!problems.empty()) return unexpected(std::move(problems));
    return csvFileText(page);
}

std::vector<Problem> saveCsvFile(const Page& page, const std::filesystem::path& path) {
    Expected<std::string, std::vector<Problem>> text = csvFileChecked(page);
    if (!text) return text.error();
    replaceFile(path, std::span(reinterpret_cast<const std::uint8_t*>(text->data()), text->size()));
    return {};
}

} // namespace zok

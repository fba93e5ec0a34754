/*
 * Splits CSV text into records through libcsv and quotes single fields for writing. csvRecords
 * feeds the parser, which calls onField as a field ends and onRecord as a record ends; both fill
 * one Collector, whose records are returned only when the whole text has parsed.
 */
#include "formats/CsvRecords.h"

#include <csv.h>

namespace zok {

namespace {

struct Collector {
    std::vector<CsvRecord> records;
    CsvRecord current;
    int line = 1;
    bool started = false;
};

void onField(void* data, std::size_t size, void* context) {
    auto& c = *static_cast<Collector*>(context);
    if (!c.started) {
        c.current.line = c.line;
        c.started = true;
    }
    c.current.fields.emplace_back(static_cast<const char*>(data), size);
}

void onRecord(int, void* context) {
    auto& c = *static_cast<Collector*>(context);
    if (!c.started) c.current.line = c.line;
    c.records.push_back(std::move(c.current));
    // A moved-from record has no promised contents, so it is reset before the next field arrives.
    c.current = {};
    c.started = false;
}

// The parser, freed on every way out.
struct Parser {
    csv_parser p{};
    bool ready = csv_init(&p, CSV_STRICT | CSV_STRICT_FINI) == 0;
    ~Parser() {
        if (ready) csv_free(&p);
    }
};

} // namespace

Expected<std::vector<CsvRecord>, CsvError> csvRecords(std::string_view text) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    Parser parser;
    if (!parser.ready) return unexpected(CsvError{0, "the CSV reader cannot start"});
    Collector collector;
    // One byte at a time, so that each record knows the line it starts on.
    for (char byte : text) {
        if (csv_parse(&parser.p, &byte, 1, onField, onRecord, &collector) != 1)
            return unexpected(CsvError{collector.line, csv_strerror(csv_error(&parser.p))});
        // Counted after the parser has taken the byte: for "a\n" at the start, the line feed ends
        // field and record while the line is still 1.
        if (byte == '\n') ++collector.line;
    }
    // A last record without a line end is delivered only here, through the same callbacks.
    if (csv_fini(&parser.p, onField, onRecord, &collector) != 0)
        return unexpected(CsvError{collector.line, "a quoted field is not closed"});
    return std::move(collector.records);
}

std::string csvField(std::string_view text) {
    bool quote =
        text.find_first_of(",\"\r\n") != std::string_view::npos ||
        (!text.empty() && (text.front() == ' ' || text.back() == ' ' || text.front() == '\t' || text.back() == '\t'));
    if (!quote) return std::string(text);
    std::string out = "\"";
    for (char c : text) {
        // A quote inside is doubled: a"b becomes "a""b".
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

} // namespace zok

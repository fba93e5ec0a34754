#pragma once
// CSV as RFC 4180 has it, through libcsv: records of fields, quoted fields
// with commas, quotes and line ends inside, CR LF or LF line ends, blank lines
// skipped, a UTF-8 byte-order mark at the start ignored.
#include <string>
#include <string_view>
#include <vector>

#include "core/Expected.h"

namespace zok {

struct CsvRecord {
    int line = 0; // the file line the record starts on
    std::vector<std::string> fields;
};

struct CsvError {
    int line = 0;
    std::string what;
};

// The records of a CSV text, or where and why it is not CSV.
Expected<std::vector<CsvRecord>, CsvError> csvRecords(std::string_view text);

// One field as a CSV file writes it: quoted (quotes doubled) only when it
// holds a comma, a quote, a line end or blanks at either end.
std::string csvField(std::string_view text);

} // namespace zok

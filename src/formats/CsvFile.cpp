#include "formats/CsvFile.h"

namespace zok {
std::string csvFileText(const State&) { return ""; }
std::vector<Problem> loadCsvFile(const std::string&, State&, LoadOptions&) {
    return {{"", 0, "", "", "CSV files cannot be read yet"}};
}
std::vector<Problem> saveCsvFile(const State&, const std::filesystem::path& ) {
    return {{"", 0, "", "", "CSV files cannot be written yet"}};
}
} // namespace zok

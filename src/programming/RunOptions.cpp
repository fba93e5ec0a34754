#include "programming/RunOptions.h"

#include <cctype>
#include <system_error>

namespace zok {

bool parseDrive(const std::string& value, char& letter, std::filesystem::path& directory) {
    if (value.size() < 3 || value[1] != '=') return false;
    letter = static_cast<char>(std::toupper(static_cast<unsigned char>(value[0])));
    if (letter < 'A' || letter > 'E') return false;
    directory = value.substr(2);
    return true;
}

void completeOptions(Options& options) {
    if (!options.drives.count('A')) {
        // A working directory that is gone has no name; drive A then stays ".",
        // and its first use reports the missing directory like any other.
        std::error_code error;
        auto here = std::filesystem::current_path(error);
        options.drives['A'] = error ? std::filesystem::path(".") : here;
    }
}

} // namespace zok

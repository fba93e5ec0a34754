#include "programming/RunOptions.h"

#include <cctype>
#include <system_error>

namespace zok {

std::optional<DriveMapping> parseDrive(const std::string& value) {
    if (value.size() < 3 || value[1] != '=') return std::nullopt;
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(value[0])));
    if (letter < 'A' || letter > 'E') return std::nullopt;
    return DriveMapping{letter, value.substr(2)};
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

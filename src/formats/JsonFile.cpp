#include "formats/JsonFile.h"

namespace zok {
std::string jsonFileText(const State&) { return "{}\n"; }
std::vector<Problem> loadJsonFile(const std::string&, State&) {
    return {{"", 0, "", "", "JSON files cannot be read yet"}};
}
void saveJsonFile(const State&, const std::filesystem::path&) {}
} // namespace zok

#pragma once
// Secrets from the system's random source (getrandom), never from a
// seeded generator.
#include <string>

namespace zok {

// `bytes` random bytes as lower-case hexadecimal; throws std::runtime_error
// when the system gives none.
std::string randomHex(std::size_t bytes);

} // namespace zok

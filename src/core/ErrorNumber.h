#pragma once
// What errorNumber holds: the activity in progress (0 to 3) while nothing has
// failed, or the link failure the radio link found itself (4 to 7). The link
// error screen shows it after "ERROR NUMBER   :".
namespace zok {

namespace activity {
constexpr int editing = 0;
constexpr int writing = 1;
constexpr int reading = 2;
constexpr int loading = 3;
} // namespace activity

// A failure of the radio link. An incomplete answer has no number of its own:
// the error screen shows it under the activity's errorNumber.
enum class LinkFailure {
    incompleteAnswer = 0,       // fewer answer bytes than the exchange needs
    interfaceTimeout = 4,       // no answer to the wake-up or the handshake
    undefinedParameterByte = 5, // bit 1 or bit 3 of the parameter byte set
    mismatchedBands = 6,        // the radio's band is not the image's
    writeNotConfirmed = 7,      // the echo of a written word differs from it
};

constexpr int errorNumberOf(LinkFailure failure) {
    return static_cast<int>(failure);
}

} // namespace zok

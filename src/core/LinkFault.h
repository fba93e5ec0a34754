#pragma once
// A failure the radio link finds itself, with what the error screen and the
// command line tell of it: which failure it was (core/ErrorNumber.h), the
// radio's parameter byte once the handshake gave one, the word whose
// exchange failed, and how many words were moved before it. It has no fault
// number and no location of its own: the error screen keeps showing the
// location of the last numbered fault.
#include <stdexcept>
#include <string>

#include "core/ErrorNumber.h"

namespace zok {

struct LinkFault : std::runtime_error {
    explicit LinkFault(LinkFailure linkFailure, int parameter = 0, int address = 0, int transferred = 0)
        : std::runtime_error("link failure " + std::to_string(errorNumberOf(linkFailure))), failure(linkFailure),
          parameterByte(parameter), wordAddress(address), wordsTransferred(transferred) {}
    LinkFailure failure;
    int parameterByte;    // the radio's parameter byte, once the handshake gave one
    int wordAddress;      // the word whose exchange failed
    int wordsTransferred; // words read, or written and confirmed, before the failure
};

} // namespace zok

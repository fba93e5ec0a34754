#include "image/Codec.h"

namespace zok {

// Placeholders until the word map is in: the page texts stay as they are.
void decodeImage(State&, Platform&, int, int) {}
void decodeIdNumber(State&) {}
void encodeImage(State&, Platform&) {}

} // namespace zok

#pragma once
// Channel names: a label per channel ("Repeater North") that the radio text
// file, JSON and a CSV channel list keep for the technician. The radio has no
// place for one (no word holds it), and neither have the image file and the
// word file: a name goes no further than the files that keep it, and whatever
// leaves it behind says so once.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "formats/RadioFile.h"
#include "image/Page.h"

namespace zok {

// A channel's key for its name in the text file and JSON.
inline constexpr const char* nameKey = "name";

// A name is a label that one line of a file, a diff or a CSV cell shows
// beside the channel's values: 32 characters hold a place and a purpose
// ("County Fire Dispatch Repeater 2") and keep a channel's line of the text
// file readable, while other programmers' exports (whose radios show 6 to 16
// characters) always fit.
inline constexpr std::size_t longestChannelName = 32;

// "channel 5 name", as problems and diff lines name it.
std::string channelNameField(int channel);

// How a name stands: taken as it is; too long, and taken cut to
// longestChannelName characters (a warning, the channel is kept, since a
// name never reaches the radio); or refused, as a name that would not show
// what it holds: not UTF-8, a character that is not seen (characterSeen: a
// control, a format character such as a zero-width space or the byte-order
// mark, a line or paragraph separator, a private-use or unassigned code
// point), or nothing but blanks and combining marks.
enum class NameVerdict { fine, tooLong, refused };
NameVerdict channelNameVerdict(std::string_view name);

// The name's first longestChannelName characters.
std::string cutChannelName(std::string_view name);

// What a name takes, in plain words, for a refused name's problem line.
std::string allowedChannelName();
// What a name longer than longestChannelName characters is told, with the
// name it is cut to shown.
std::string longChannelName(std::string_view name);

// True for a name taken as it is (NameVerdict::fine).
bool channelNameAcceptable(std::string_view name);

// A channel that a name may be given: one with a receive or a transmit
// frequency.
bool channelInUse(const Page& page, int channel);
// What a name on a channel not in use is told.
std::string allowedNameOnEmptyChannel();

// How many channels of the page have a name.
int namedChannels(const Page& page);

// Whether a file of that format keeps channel names (text, JSON, CSV).
bool keepsChannelNames(FileFormat format);

// The one line that says the page's names are left behind by `what` ("a
// radio", "an image file (.FIL)"): "channel names are not kept by a radio: 3
// names left out"; nothing when the page has no names.
std::optional<std::string> namesLeftOut(const Page& page, const std::string& what);

// The words of a file format for namesLeftOut: "an image file (.FIL)", "a word file (.hex)".
std::string formatWords(FileFormat format);

} // namespace zok

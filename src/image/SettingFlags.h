#pragma once
// The setting flags behind the page's toggled settings: what RADIO TYPE,
// NUMBER OF CHANNELS, BATTERY SAVER and the two key lockouts stand for. Each
// enumerator's value is the flag as the radio files and the codec count it.
#include <cstdint>

namespace zok {

enum class Band : std::uint8_t { uhf = 0, vhf = 1 };
enum class ChannelCount : std::uint8_t { two = 0, fourteen = 1 };
enum class OnOff : std::uint8_t { off = 0, on = 1 };

constexpr Band otherBand(Band band) { return band == Band::vhf ? Band::uhf : Band::vhf; }
constexpr ChannelCount otherChannelCount(ChannelCount count) {
    return count == ChannelCount::fourteen ? ChannelCount::two : ChannelCount::fourteen;
}
constexpr OnOff otherOnOff(OnOff flag) { return flag == OnOff::on ? OnOff::off : OnOff::on; }

// The channels a radio of that count holds: 2 or 14.
constexpr int channelsOf(ChannelCount count) { return count == ChannelCount::fourteen ? 14 : 2; }

} // namespace zok

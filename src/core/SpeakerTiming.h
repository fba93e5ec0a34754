#pragma once
// Speaker timing: the speaker's tone queue is also the program's timer. A
// tone of these frequencies is never meant to be heard, only to take its time.
namespace zok::speakerTiming {

// The three one-tick tones that pace each answer of a read.
constexpr int pacingFrequency = 30000;
// The two 40-tick tones that hold the disk menu's error message in view.
constexpr int pauseFrequency = 32767;

} // namespace zok::speakerTiming

#include "cli/Progress.h"

#include <algorithm>
#include <cmath>
#include <ostream>

#include "core/Printable.h"

namespace zok::cli {

namespace {

constexpr int widestBar = 24;

std::string padded(const std::string& text, std::size_t width) {
    return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

// A row of the board: never as wide as the terminal, where it would wrap.
std::string fitted(std::string text, int columns) {
    const auto room = static_cast<std::size_t>(std::max(columns - 1, 1));
    if (text.size() > room) text.resize(room);
    return text;
}

} // namespace

ProgressBoard::ProgressBoard(std::ostream& err, bool shown, Clock& clock, std::vector<std::string> ports, int columns)
    : err_(err), shown_(shown), clock_(clock), columns_(columns) {
    for (std::string& port : ports) {
        port = printable(port);
        portWidth_ = std::max(portWidth_, port.size());
        bars_.push_back({std::move(port), "waiting", 0, 0, 0, ""});
    }
    if (!shown_) return;
    for (std::size_t slot = 0; slot < bars_.size(); ++slot)
        err_ << fitted(padded(bars_[slot].port, portWidth_) + "  waiting", columns_) << "\n";
    err_.flush();
}

ProgressBoard::~ProgressBoard() { close(); }

std::string ProgressBoard::barText(const std::string& port, const std::string& phase, int done, int total,
                                   double secondsLeft, std::size_t portWidth, int columns) {
    const std::string head = padded(port, portWidth) + "  " + padded(phase, 9) + " [";
    std::string tail = "]  word " + std::to_string(done) + " of " + std::to_string(total);
    if (secondsLeft >= 0) tail += ", " + std::to_string(static_cast<int>(std::ceil(secondsLeft))) + " s left";
    const int room = columns - 1 - static_cast<int>(head.size() + tail.size());
    const int width = std::clamp(room, 0, widestBar);
    const int filled = total > 0 ? std::clamp(done * width / total, 0, width) : 0;
    return fitted(head + std::string(filled, '#') + std::string(width - filled, '-') + tail, columns);
}

void ProgressBoard::start(int slot, const std::string& phase, int total) {
    std::lock_guard lock(mutex_);
    Bar& bar = bars_[static_cast<std::size_t>(slot)];
    bar.phase = phase;
    bar.done = 0;
    bar.total = total;
    bar.started = clock_.now();
    draw(slot);
}

void ProgressBoard::update(int slot, int done) {
    std::lock_guard lock(mutex_);
    bars_[static_cast<std::size_t>(slot)].done = done;
    draw(slot);
}

void ProgressBoard::end(int slot, const std::string& text) {
    std::lock_guard lock(mutex_);
    bars_[static_cast<std::size_t>(slot)].ended = text;
    draw(slot);
}

void ProgressBoard::close() {
    std::lock_guard lock(mutex_);
    if (closed_) return;
    closed_ = true;
    if (shown_) err_.flush();
}

// Up to the bar's row, the bar, back down to the row below the bars.
void ProgressBoard::draw(int slot) {
    if (!shown_ || closed_) return;
    const Bar& bar = bars_[static_cast<std::size_t>(slot)];
    std::string text;
    if (!bar.ended.empty()) {
        text = fitted(padded(bar.port, portWidth_) + "  " + bar.ended, columns_);
    } else {
        double left = -1;
        if (bar.done > 0) left = (clock_.now() - bar.started) / bar.done * (bar.total - bar.done);
        text = barText(bar.port, bar.phase, bar.done, bar.total, left, portWidth_, columns_);
    }
    const int up = static_cast<int>(bars_.size()) - slot;
    err_ << "\x1b[" << up << "A\r" << text << "\x1b[K\x1b[" << up << "B\r";
    err_.flush();
}

} // namespace zok::cli

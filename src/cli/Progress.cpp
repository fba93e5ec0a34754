#include "cli/Progress.h"

#include <algorithm>
#include <cmath>
#include <ostream>

#include "core/Printable.h"

namespace zok::cli {

namespace {

constexpr int widestBar = 24;
// Below this a bar says too little: the line is a percentage instead.
constexpr int narrowestBar = 8;
// What a row holds besides the name and the bar: "  writing   [" and "]  word 64 of 64".
constexpr int rowFrame = 2 + 9 + 2 + 16;

std::string padded(const std::string& text, std::size_t width) {
    return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

// A row of the board: never as wide as the terminal, where it would wrap.
std::string fitted(std::string text, int columns) {
    const auto room = static_cast<std::size_t>(std::max(columns - 1, 1));
    if (text.size() > room) text.resize(room);
    return text;
}

bool separator(char c) { return c == '/' || c == '-' || c == '_' || c == '.' || c == ':'; }

std::size_t widest(const std::vector<std::string>& names) {
    std::size_t width = 0;
    for (const std::string& name : names) width = std::max(width, name.size());
    return width;
}

bool distinct(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    return std::adjacent_find(names.begin(), names.end()) == names.end();
}

} // namespace

std::vector<std::string> ProgressBoard::shortNames(const std::vector<std::string>& ports, std::size_t width) {
    std::vector<std::string> names = ports;
    if (widest(names) <= width) return names;
    // The file names alone, when they still tell the ports apart.
    std::vector<std::string> bases;
    for (const std::string& port : ports) {
        const auto slash = port.find_last_of('/');
        bases.push_back(slash == std::string::npos ? port : port.substr(slash + 1));
    }
    if (distinct(bases)) names = bases;
    // What every name shares at the start and at the end, cut at a separator.
    if (names.size() > 1 && widest(names) > width && distinct(names)) {
        std::size_t front = names[0].size(), back = names[0].size();
        for (const std::string& name : names) {
            std::size_t f = 0;
            while (f < front && f < name.size() && name[f] == names[0][f]) ++f;
            front = f;
            std::size_t b = 0;
            while (b < back && b < name.size() && name[name.size() - 1 - b] == names[0][names[0].size() - 1 - b]) ++b;
            back = b;
        }
        while (front > 0 && !separator(names[0][front - 1])) --front;
        while (back > 0 && !separator(names[0][names[0].size() - back])) --back;
        std::vector<std::string> middles;
        for (const std::string& name : names)
            middles.push_back(front + back >= name.size() ? name : name.substr(front, name.size() - front - back));
        if (distinct(middles) && std::none_of(middles.begin(), middles.end(), [](auto& m) { return m.empty(); }))
            names = middles;
    }
    // Still too wide: the end of each name, after "..".
    const std::size_t keep = std::max<std::size_t>(width, 3) - 2;
    for (std::string& name : names)
        if (name.size() > width) name = ".." + name.substr(name.size() - keep);
    return names;
}

ProgressBoard::ProgressBoard(std::ostream& err, bool shown, Clock& clock, std::vector<std::string> ports, int columns)
    : ProgressBoard(err, shown, clock, std::move(ports), Columns([columns] { return columns; })) {}

ProgressBoard::ProgressBoard(std::ostream& err, bool shown, Clock& clock, std::vector<std::string> ports,
                             Columns columns)
    : err_(err), shown_(shown), clock_(clock), columns_(std::move(columns)) {
    // A device name from outside never reaches the terminal as a control sequence.
    for (const std::string& port : ports) bars_.push_back({printable(port), "waiting", 0, 0, 0, "", ""});
    if (!shown_) return;
    fitNames(columns_());
    for (std::size_t slot = 0; slot < bars_.size(); ++slot) err_ << rowText(static_cast<int>(slot)) << "\n";
    err_.flush();
}

ProgressBoard::~ProgressBoard() { close(); }

std::string ProgressBoard::barText(const std::string& port, const std::string& phase, int done, int total,
                                   double secondsLeft, std::size_t portWidth, int columns, const std::string& after) {
    const std::string name = padded(port, portWidth) + "  " + padded(phase, 9) + " ";
    std::string left;
    if (secondsLeft >= 0) left = ", " + std::to_string(static_cast<int>(std::ceil(secondsLeft))) + " s left";
    left += after;
    const std::string head = name + "[";
    std::string tail = "]  word " + std::to_string(done) + " of " + std::to_string(total) + left;
    const int room = columns - 1 - static_cast<int>(head.size() + tail.size());
    if (room < narrowestBar) {
        const int percent = total > 0 ? std::clamp(done * 100 / total, 0, 100) : 0;
        const std::string short_ = name + std::to_string(percent) + "%";
        if (static_cast<int>(short_.size() + left.size()) <= columns - 1) return short_ + left;
        return fitted(short_, columns);
    }
    const int width = std::min(room, widestBar);
    const int filled = total > 0 ? std::clamp(done * width / total, 0, width) : 0;
    return fitted(head + std::string(filled, '#') + std::string(width - filled, '-') + tail, columns);
}

// The names stay as they are while a bar of the narrowest kind fits beside them.
void ProgressBoard::fitNames(int columns) {
    drawnColumns_ = columns;
    std::vector<std::string> ports;
    for (const Bar& bar : bars_) ports.push_back(bar.port);
    const int room = columns - 1 - rowFrame - narrowestBar - 12; // 12: ", 99 s left"
    names_ = shortNames(ports, static_cast<std::size_t>(std::max(room, 8)));
    portWidth_ = widest(names_);
}

std::string ProgressBoard::rowText(int slot) {
    const Bar& bar = bars_[static_cast<std::size_t>(slot)];
    const std::string& name = names_[static_cast<std::size_t>(slot)];
    if (!bar.ended.empty()) return fitted(padded(name, portWidth_) + "  " + bar.ended, drawnColumns_);
    const std::string id = bar.id.empty() ? "" : "  ID " + bar.id;
    if (bar.total == 0)
        return fitted(padded(name, portWidth_) + "  " + (id.empty() ? bar.phase : padded(bar.phase, 9) + id),
                      drawnColumns_);
    double left = -1;
    if (bar.done > 0) left = (clock_.now() - bar.started) / bar.done * (bar.total - bar.done);
    return barText(name, bar.phase, bar.done, bar.total, left, portWidth_, drawnColumns_, id);
}

int ProgressBoard::add(const std::string& port) {
    std::lock_guard lock(mutex_);
    bars_.push_back({printable(port), "waiting", 0, 0, 0, "", ""});
    const int slot = static_cast<int>(bars_.size()) - 1;
    if (!shown_ || closed_) return slot;
    const std::size_t width = portWidth_;
    fitNames(columns_());
    if (portWidth_ != width) {
        // The names line up anew: every row is drawn again, then the new one below.
        const int up = slot;
        if (up > 0) err_ << "\x1b[" << up << "A\r";
        for (int row = 0; row < slot; ++row) err_ << rowText(row) << "\x1b[K\n";
    }
    err_ << rowText(slot) << "\x1b[K\n";
    err_.flush();
    return slot;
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

void ProgressBoard::identify(int slot, const std::string& id) {
    std::lock_guard lock(mutex_);
    // An ID from a radio never reaches the terminal as a control sequence.
    bars_[static_cast<std::size_t>(slot)].id = printable(id);
    draw(slot);
}

void ProgressBoard::end(int slot, const std::string& text) {
    std::lock_guard lock(mutex_);
    bars_[static_cast<std::size_t>(slot)].ended = text;
    draw(slot);
}

// The line goes where the first bar was; the bars follow one row lower.
void ProgressBoard::say(const std::string& line) {
    std::lock_guard lock(mutex_);
    if (!shown_ || closed_) return;
    const int rows = static_cast<int>(bars_.size());
    if (rows > 0) err_ << "\x1b[" << rows << "A\r";
    err_ << (!line.empty() && line.back() == '\n' ? line.substr(0, line.size() - 1) : line) << "\x1b[K\n";
    fitNames(columns_());
    for (int row = 0; row < rows; ++row) err_ << rowText(row) << "\x1b[K\n";
    err_.flush();
}

void ProgressBoard::bell() {
    std::lock_guard lock(mutex_);
    if (!shown_ || closed_) return;
    err_ << "\a";
    err_.flush();
}

void ProgressBoard::close() {
    std::lock_guard lock(mutex_);
    if (closed_) return;
    closed_ = true;
    if (shown_) err_.flush();
}

void ProgressBoard::drawAll() {
    const int rows = static_cast<int>(bars_.size());
    if (rows == 0) return;
    err_ << "\x1b[" << rows << "A\r";
    for (int row = 0; row < rows; ++row) err_ << rowText(row) << "\x1b[K\n";
}

// Up to the bar's row, the bar, back down to the row below the bars. After
// a resize every row is fitted to the new width.
void ProgressBoard::draw(int slot) {
    if (!shown_ || closed_) return;
    const int columns = columns_();
    if (columns != drawnColumns_) {
        fitNames(columns);
        drawAll();
        err_.flush();
        return;
    }
    const int up = static_cast<int>(bars_.size()) - slot;
    err_ << "\x1b[" << up << "A\r" << rowText(slot) << "\x1b[K\x1b[" << up << "B\r";
    err_.flush();
}

} // namespace zok::cli

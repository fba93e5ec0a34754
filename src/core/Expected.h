#pragma once
// A result as a value: either what was asked for or why it could not be had.
// Every verb returns one, so that a face tells a failure in its own words and
// nothing is thrown across a face or a thread.
//
//   Expected<Page, Failure> page = readRadioOn(station, device, 0, events);
//   if (!page) return tell(page.error());
//   use(*page);
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <variant>

namespace zok {

// The failure side of an Expected, named so that a return reads as one.
template <typename E>
struct Unexpected {
    E error;
};

template <typename E>
Unexpected<std::decay_t<E>> unexpected(E&& error) {
    return Unexpected<std::decay_t<E>>{std::forward<E>(error)};
}

// Thrown only by value() on a failure: asking for a value that is not there
// is the caller's fault, never the outside world's.
struct BadExpectedAccess : std::logic_error {
    BadExpectedAccess() : std::logic_error("value() of an Expected that holds its failure") {}
};

template <typename T, typename E>
class Expected {
  public:
    Expected(const T& value) : held_(std::in_place_index<0>, value) {}
    Expected(T&& value) : held_(std::in_place_index<0>, std::move(value)) {}
    template <typename G>
    Expected(Unexpected<G> failure) : held_(std::in_place_index<1>, std::move(failure.error)) {}

    bool hasValue() const { return held_.index() == 0; }
    explicit operator bool() const { return hasValue(); }

    T& value() & {
        if (!hasValue()) throw BadExpectedAccess();
        return std::get<0>(held_);
    }
    const T& value() const& {
        if (!hasValue()) throw BadExpectedAccess();
        return std::get<0>(held_);
    }
    T&& value() && {
        if (!hasValue()) throw BadExpectedAccess();
        return std::get<0>(std::move(held_));
    }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    template <typename U>
    T valueOr(U&& otherwise) const {
        return hasValue() ? std::get<0>(held_) : static_cast<T>(std::forward<U>(otherwise));
    }

    // The failure; only when there is no value.
    const E& error() const& { return std::get<1>(held_); }
    E& error() & { return std::get<1>(held_); }

  private:
    std::variant<T, E> held_;
};

// A step with nothing to give back but its failure.
template <typename E>
class Expected<void, E> {
  public:
    Expected() = default;
    template <typename G>
    Expected(Unexpected<G> failure) : failure_(std::move(failure.error)) {}

    bool hasValue() const { return !failure_.has_value(); }
    explicit operator bool() const { return hasValue(); }
    void value() const {
        if (!hasValue()) throw BadExpectedAccess();
    }
    const E& error() const& { return *failure_; }
    E& error() & { return *failure_; }

  private:
    std::optional<E> failure_;
};

} // namespace zok

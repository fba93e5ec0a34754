#pragma once
// What a part of the command line (the editor, or one command) declares:
// its options and arguments, each with its names, where its values go, its
// help, what the help calls its value, the checks of its values, whether it
// must be given, and its heading in the help. The commands declare onto this
// record; the parser alone turns it into its own, so the commands' files
// need no parser.
#include <algorithm>
#include <deque>
#include <functional>
#include <initializer_list>
#include <string>
#include <variant>
#include <vector>

namespace zok::cli {

// The check of one value as given: why it is wrong, or empty when it is fine.
using ValueCheck = std::function<std::string(const std::string& value)>;

// One option ("-o,--output") or argument ("file", a name without a dash).
struct OptionDeclaration {
    // Takes every value given to an option at once: false when they are wrong.
    using Take = std::function<bool(const std::vector<std::string>& values)>;
    // Where the values go: a text, a list of texts, a number, a flag, or a take.
    using Target = std::variant<std::string*, std::vector<std::string>*, int*, bool*, Take>;

    // A check of every value, in the order declared.
    struct Check {
        enum class Kind { test, texts, numbers, range };
        Kind kind = Kind::test;
        ValueCheck test;                // test: why a value is wrong
        std::string shown;              // test: what the help adds to the value's name; empty: nothing
        std::vector<std::string> texts; // texts: the values taken
        bool ignoreCase = false;        // texts: "TOML" is "toml"
        std::vector<int> numbers;       // numbers: the values taken; range: the lowest and the highest
    };

    std::string names; // "-o,--output", "--com1"; an argument's name ("file") has no dash
    Target target;
    std::string help;
    std::string valueName;     // what the help calls the value ("FILE"); empty: the parser's own
    std::vector<Check> checks; // run on each value in order
    bool mustBeGiven = false;  // a missing one is a wrong command line
    bool everyValue = false;   // given again, it adds to its values instead of being refused
    bool refusesValue = false; // a flag that takes no "=value" ("--yes=false" is wrong)
    std::string heading;       // its group in the help; empty: the usual one

    OptionDeclaration& typeName(std::string name) { return valueName = std::move(name), *this; }
    OptionDeclaration& check(ValueCheck test, std::string shownInHelp = "") {
        Check one;
        one.test = std::move(test);
        one.shown = std::move(shownInHelp);
        return checks.push_back(std::move(one)), *this;
    }
    // Only one of `values`.
    OptionDeclaration& oneOf(std::vector<std::string> values, bool ignoringCase = false) {
        Check one;
        one.kind = Check::Kind::texts;
        one.texts = std::move(values);
        one.ignoreCase = ignoringCase;
        return checks.push_back(std::move(one)), *this;
    }
    // Only one of the numbers `values`, however written ("014" is 14).
    OptionDeclaration& oneOf(std::initializer_list<int> values) {
        Check one;
        one.kind = Check::Kind::numbers;
        one.numbers = values;
        return checks.push_back(std::move(one)), *this;
    }
    // A number from `low` to `high`.
    OptionDeclaration& between(int low, int high) {
        Check one;
        one.kind = Check::Kind::range;
        one.numbers = {low, high};
        return checks.push_back(std::move(one)), *this;
    }
    OptionDeclaration& required() { return mustBeGiven = true, *this; }
    OptionDeclaration& takeAll() { return everyValue = true, *this; }
    OptionDeclaration& noValue() { return refusesValue = true, *this; }
    OptionDeclaration& group(std::string name) { return heading = std::move(name), *this; }
    OptionDeclaration& description(std::string text) { return help = std::move(text), *this; }
};

// The options and arguments of one part of the command line, in the order
// of its help, and the footer of that help.
class OptionDeclarations {
  public:
    OptionDeclaration& option(std::string names, std::string& into, std::string help) {
        return add(std::move(names), &into, std::move(help));
    }
    OptionDeclaration& option(std::string names, std::vector<std::string>& into, std::string help) {
        return add(std::move(names), &into, std::move(help));
    }
    OptionDeclaration& option(std::string names, int& into, std::string help) {
        return add(std::move(names), &into, std::move(help));
    }
    OptionDeclaration& option(std::string names, OptionDeclaration::Take take, std::string help) {
        return add(std::move(names), std::move(take), std::move(help));
    }
    OptionDeclaration& flag(std::string names, bool& into, std::string help) {
        return add(std::move(names), &into, std::move(help));
    }

    // The option one of whose names is `name` ("--quiet" of "-q,--quiet"); none when none has it.
    OptionDeclaration* named(const std::string& name) {
        for (OptionDeclaration& one : options)
            for (std::size_t at = 0; at <= one.names.size();) {
                const std::size_t comma = std::min(one.names.find(',', at), one.names.size());
                if (one.names.compare(at, comma - at, name) == 0) return &one;
                at = comma + 1;
            }
        return nullptr;
    }

    // Declared so far, in order; stays in place as more are declared.
    const std::deque<OptionDeclaration>& declared() const { return options; }
    std::deque<OptionDeclaration>& declared() { return options; }

    std::string footer; // the help's last lines; empty: none

  private:
    OptionDeclaration& add(std::string names, OptionDeclaration::Target target, std::string help) {
        OptionDeclaration& one = options.emplace_back();
        one.names = std::move(names);
        one.target = std::move(target);
        one.help = std::move(help);
        return one;
    }
    std::deque<OptionDeclaration> options;
};

} // namespace zok::cli

#include "platform/posix/CommandEnvironment.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "DiskFixture.h"

namespace zok::test {
namespace {

namespace fs = std::filesystem;

// An environment variable set (or unset) for one test, put back after it.
class Variable {
  public:
    Variable(const char* name, const char* value) : name_(name) {
        if (const char* was = std::getenv(name)) was_ = was;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~Variable() {
        if (was_)
            ::setenv(name_, was_->c_str(), 1);
        else
            ::unsetenv(name_);
    }
    Variable(const Variable&) = delete;
    Variable& operator=(const Variable&) = delete;

  private:
    const char* name_;
    std::optional<std::string> was_;
};

// The config file is read only when it is a regular file of at most 64 KiB:
// a named pipe would hold every command up, a device would be read without
// end, and a folder would pass for no config. Each is told in one line that
// names the file, and no port is taken from it.
TEST(ConfigFile, OnlyARegularFileOfAtMost64KiBIsRead) {
    TempDirectory home;
    fs::create_directories(home / "zok-editor");
    const fs::path config = home / "zok-editor" / "config";
    Variable port("ZOK_EDITOR_PORT", nullptr);
    Variable xdg("XDG_CONFIG_HOME", home.path().c_str());
    struct Case {
        const char* what;
        std::function<void()> make;
        std::string port;    // the port it names
        std::string problem; // what is told after the file's name; empty: nothing
    };
    const std::string portLine = "# the bench\nport = /dev/ttyUSB3\n";
    const std::vector<Case> cases = {
        {"none", [] {}, "", ""},
        {"a regular file", [&] { std::ofstream(config) << portLine; }, "/dev/ttyUSB3", ""},
        {"a file of 64 KiB",
         [&] { std::ofstream(config) << portLine << std::string(64 * 1024 - portLine.size(), '\n'); }, "/dev/ttyUSB3",
         ""},
        {"a file one byte over 64 KiB",
         [&] { std::ofstream(config) << portLine << std::string(64 * 1024 - portLine.size() + 1, '\n'); }, "",
         ": is larger than a config file can be (64 KiB); it takes a line port = DEVICE"},
        {"a named pipe", [&] { ASSERT_EQ(::mkfifo(config.c_str(), 0600), 0); }, "",
         ": is a named pipe, not a text file; the config file takes a line port = DEVICE"},
        {"a device without end", [&] { fs::create_symlink("/dev/zero", config); }, "",
         ": is a character device, not a text file; the config file takes a line port = DEVICE"},
        {"a folder", [&] { fs::create_directory(config); }, "",
         ": is a folder, not a text file; the config file takes a line port = DEVICE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(config);
        c.make();
        const DefaultPort chosen = userDefaultPort();
        EXPECT_EQ(chosen.port, c.port);
        EXPECT_EQ(chosen.configFile, config.string());
        EXPECT_EQ(chosen.problem, c.problem.empty() ? "" : config.string() + c.problem);
        EXPECT_EQ(chosen.problem.find('\n'), std::string::npos);
    }
    fs::remove_all(config);
}

} // namespace
} // namespace zok::test

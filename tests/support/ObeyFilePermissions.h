#pragma once
// A process that is subject to file permissions even when it runs as root,
// so that a test of a refused permission can fail there too.
#include <cstdint>

namespace zok::test {

// While alive, a root process loses the capabilities that let it ignore file
// permissions and give files away, so a read-only directory is read-only for
// it too and another user's file stays that user's.
class ObeyFilePermissions {
  public:
    ObeyFilePermissions();
    ~ObeyFilePermissions();

  private:
    bool dropped_ = false;
    std::uint32_t saved_[2] = {0, 0};
};

} // namespace zok::test

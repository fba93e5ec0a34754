/*
 * Takes the file-permission capabilities out of the effective set while an object lives and
 * restores the saved set afterwards. The permitted set is left alone, which is what lets the
 * destructor raise them again.
 */
#include "ObeyFilePermissions.h"

#include <linux/capability.h>
#include <stdexcept>
#include <sys/syscall.h>
#include <unistd.h>

namespace zok::test {

namespace {
constexpr std::uint32_t overrides =
    (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER) | (1u << CAP_CHOWN);

bool capabilities(__user_cap_data_struct (&data)[2], bool set) {
    // Pid 0 means the calling thread, so the object has to be destroyed on the thread that made
    // it.
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return ::syscall(set ? SYS_capset : SYS_capget, &header, data) == 0;
}
} // namespace

ObeyFilePermissions::ObeyFilePermissions() {
    __user_cap_data_struct data[2] = {};
    if (!capabilities(data, false)) return;
    saved_[0] = data[0].effective;
    saved_[1] = data[1].effective;
    // With none of them in effect, dropped_ stays false and the destructor changes nothing.
    if ((data[0].effective & overrides) == 0) return;
    data[0].effective &= ~overrides;
    dropped_ = capabilities(data, true);
    if (!dropped_) throw std::runtime_error("cannot drop the file-permission capabilities");
}

ObeyFilePermissions::~ObeyFilePermissions() {
    if (!dropped_) return;
    __user_cap_data_struct data[2] = {};
    if (!capabilities(data, false)) return;
    data[0].effective = saved_[0];
    data[1].effective = saved_[1];
    capabilities(data, true);
}

} // namespace zok::test

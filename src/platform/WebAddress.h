#pragma once

#include <string>
#include <string_view>

namespace orv::platform {

// The rule for addresses handed to the system browser, shared by the real browser and
// its fake. Only absolute http and https addresses with a host qualify, with no
// whitespace or control characters and at most kMaxLength bytes: the opener is a
// system program, and an address from outside must not be able to make it run a
// program, open a local file or smuggle an extra argument.
class WebAddress {
public:
    static constexpr std::size_t kMaxLength = 4096;

    static bool openable(std::string_view url);
    // The address fit for one log line: control bytes shown as \xNN, long ones cut.
    static std::string printable(std::string_view url);
};

}

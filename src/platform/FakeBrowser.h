#pragma once

#include "platform/Services.h"

#include <string>
#include <utility>
#include <vector>

namespace orv::platform {

// Records the addresses it is asked to open. It applies the real browser's address
// rule, so an address the desktop would refuse lands in refused(), not opened().
class FakeBrowser : public Browser {
public:
    bool open(const std::string& url) override;

    const std::vector<std::string>& opened() const { return m_opened; }
    const std::vector<std::string>& refused() const { return m_refused; }
    std::vector<std::string> takeOpened() { return std::exchange(m_opened, {}); }

private:
    std::vector<std::string> m_opened;
    std::vector<std::string> m_refused;
};

}

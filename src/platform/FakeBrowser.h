#pragma once

#include "platform/Services.h"

#include <string>
#include <utility>
#include <vector>

namespace orv::platform {

// Records the addresses it is asked to open. It applies the real browser's address
// rule, so an address the desktop would refuse lands in refused(), not opened(). Told
// that the system browser cannot be started, it records accepted addresses in failed()
// and reports failure, as the real one does when its opener fails.
class FakeBrowser : public Browser {
public:
    enum class Launcher { Starts, Fails };

    bool open(const std::string& url) override;

    void setLauncher(Launcher launcher) { m_launcher = launcher; }

    const std::vector<std::string>& opened() const { return m_opened; }
    const std::vector<std::string>& refused() const { return m_refused; }
    const std::vector<std::string>& failed() const { return m_failed; }
    std::vector<std::string> takeOpened() { return std::exchange(m_opened, {}); }

private:
    Launcher m_launcher { Launcher::Starts };
    std::vector<std::string> m_opened;
    std::vector<std::string> m_refused;
    std::vector<std::string> m_failed;
};

}

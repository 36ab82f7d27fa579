/*
 * Files each address as refused, failed or opened, testing the address rule first, so a bad
 * address never counts as a launcher failure.
 */
#include "platform/FakeBrowser.h"

#include "platform/WebAddress.h"

namespace orv::platform {

bool FakeBrowser::open(const std::string& url)
{
    if (!WebAddress::openable(url)) {
        m_refused.push_back(url);
        return false;
    }
    if (m_launcher == Launcher::Fails) {
        m_failed.push_back(url);
        return false;
    }
    m_opened.push_back(url);
    return true;
}

}

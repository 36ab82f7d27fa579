#pragma once

#include "platform/Services.h"

#include <string>

namespace orv::platform {

// An in-memory clipboard. Made unavailable, it behaves like a system clipboard that
// cannot be reached: it reads as empty and refuses text.
class FakeClipboard : public Clipboard {
public:
    enum class Availability { Available, Unavailable };

    std::string text() override { return m_availability == Availability::Available ? m_text : std::string {}; }
    bool setText(const std::string& text) override
    {
        if (m_availability == Availability::Unavailable)
            return false;
        m_text = text;
        ++m_sets;
        return true;
    }

    void setAvailability(Availability a) { m_availability = a; }
    // What another program left on the clipboard, bypassing the count of sets.
    void put(std::string text) { m_text = std::move(text); }
    const std::string& contents() const { return m_text; }
    int setCount() const { return m_sets; }

private:
    std::string m_text;
    Availability m_availability { Availability::Available };
    int m_sets { 0 };
};

}

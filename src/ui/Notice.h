#pragma once

#include "engine/Node.h"
#include "engine/Shape.h"
#include "engine/TextField.h"

#include <string>

namespace orv::ui {

// A short message on a dark pill that shows for a few seconds and fades, without taking
// taps: what an app says about an outcome the user should know of ("Could not save the
// character."). Its place is its parent's business; the pill is centred on x 0.
class Notice : public engine::Node {
public:
    enum class Tone { Info, Alert };

    explicit Notice(std::string name, double maxWidth = 560);

    void show(std::string text, Tone tone = Tone::Info);
    const std::string& text() const { return m_field.text(); }
    Tone tone() const { return m_tone; }
    // Whether it shows now.
    bool showing() const { return visible() && m_left > 0; }

    void advance(double dt) override;
    bool animating() const override { return m_left > 0; }

    static constexpr double kSeconds = 3.5;
    static constexpr double kFadeSeconds = 0.4;

private:
    double m_maxWidth;
    engine::Shape& m_pill;
    engine::TextField& m_field;
    Tone m_tone { Tone::Info };
    double m_left { 0 };
};

}

#pragma once

#include "engine/Clip.h"
#include "engine/Node.h"
#include "engine/TextField.h"
#include "texts/Texts.h"

#include <functional>
#include <string>
#include <vector>

namespace orv::platform {
class Locale;
}
namespace orv::ui {
class TextInput;
}

namespace orv::screens {

// Where one interface text goes: a text field, or the name input.
struct TextTarget {
    const texts::TextEntry* entry {};
    engine::TextField* field {};
    ui::TextInput* input {};
};

// The field of every entry of the text table, looked up once; throws
// engine::MissingElement for an entry whose field is missing.
std::vector<TextTarget> findTextTargets(const engine::Node& root);
void writeTexts(const std::vector<TextTarget>& targets, texts::Language language);

// The interface's language: every text the app sets and the promotional screen's language
// frame; the help addresses follow the language through the listener.
class InterfaceTexts {
public:
    using LanguageListener = std::function<void(texts::Language)>;
    // Writes the texts of the system's language at once: they come before any screen's
    // width is measured.
    InterfaceTexts(const engine::Node& root, engine::Clip& telaPropaganda, platform::Locale& locale, LanguageListener onLanguage = {});

    // Asks the system for its language and writes every text in it again (this also puts
    // the name field back to its default).
    void alteraLinguagem();

    texts::Language language() const { return m_language; }

private:
    platform::Locale& m_locale;
    engine::Clip& m_telaPropaganda;
    std::vector<TextTarget> m_targets;
    LanguageListener m_onLanguage;
    texts::Language m_language { texts::Language::English };
};

}

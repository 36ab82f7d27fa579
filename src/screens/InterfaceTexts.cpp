/*
 * Binds each entry of the text table to the element its path names under the given root, then
 * fills those elements in the language the system reports. The lookup happens once, in the
 * constructor, which ends by running alteraLinguagem(). Later language changes reuse the same raw
 * pointers, so the elements must outlive this object.
 */
#include "screens/InterfaceTexts.h"

#include "engine/Require.h"
#include "platform/Services.h"
#include "ui/TextInput.h"

namespace orv::screens {

std::vector<TextTarget> findTextTargets(const engine::Node& root)
{
    std::vector<TextTarget> targets;
    for (const auto& entry : texts::interfaceTexts()) {
        auto& node = engine::require(root, entry.path);
        // A path may lead to either type, so both casts are tried; the one that fails leaves null,
        // and writeTexts() chooses its branch by that.
        TextTarget target { &entry, dynamic_cast<engine::TextField*>(&node), dynamic_cast<ui::TextInput*>(&node) };
        if (!target.field && !target.input)
            throw engine::MissingElement("the layout's element " + std::string(entry.path) + " takes no text");
        targets.push_back(target);
    }
    return targets;
}

void writeTexts(const std::vector<TextTarget>& targets, texts::Language language)
{
    for (const auto& t : targets) {
        std::string text(t.entry->in(language));
        if (t.field)
            t.field->setText(std::move(text));
        else
            t.input->setText(std::move(text));
    }
}

InterfaceTexts::InterfaceTexts(const engine::Node& root, engine::Clip& telaPropaganda, platform::Locale& locale,
    LanguageListener onLanguage)
    : m_locale(locale)
    , m_telaPropaganda(telaPropaganda)
    , m_targets(findTextTargets(root))
    , m_onLanguage(std::move(onLanguage))
{
    alteraLinguagem();
}

void InterfaceTexts::alteraLinguagem()
{
    m_language = texts::languageFromCode(m_locale.languageCode());
    m_telaPropaganda.gotoAndStop(texts::promotionFrame(m_language));
    if (m_onLanguage)
        m_onLanguage(m_language);
    writeTexts(m_targets, m_language);
}

}

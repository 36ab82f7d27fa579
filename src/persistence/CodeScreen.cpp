#include "persistence/CodeScreen.h"

#include "engine/Attach.h"
#include "persistence/CodeQr.h"
#include "ui/Button.h"
#include "ui/TextArea.h"
#include "ui/Utf8.h"

#include <algorithm>

namespace orv::persistence {

namespace {

// Empty text counts as blank too, since all_of holds for an empty range.
bool blank(const std::string& text)
{
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; });
}

}

CodeScreen::CodeScreen(const CodeScreenElements& elements, CharacterCodes& codes, engine::TextField& textSaveCode,
    engine::TextField& textLoadCode, platform::Clipboard& clipboard, Notices& notices, catalogue::Animations& animations)
    : m_elements(elements)
    , m_codes(codes)
    , m_textSaveCode(textSaveCode)
    , m_textLoadCode(textLoadCode)
    , m_clipboard(clipboard)
    , m_notices(notices)
    , m_apareceCodigo(animations.require("apareceCodigo"))
    , m_desapareceCodigo(animations.require("desapareceCodigo"))
{
    auto attach = [this](ui::Button* button, void (CodeScreen::*handler)(engine::TapEvent&)) { engine::attach(*button, this, handler); };
    attach(m_elements.btnCopiarCodigo, &CodeScreen::btnCopiarCodigoClick);
    attach(m_elements.btnColarCodigo, &CodeScreen::btnColarCodigoClick);
    m_elements.imputCodigo->onPasteTooLong = [this] { m_notices.say(Message::CodeTooLong); };
    attach(m_elements.btnUsarCodigo, &CodeScreen::btnUsarCodigoClick);
    attach(m_elements.btnVoltar, &CodeScreen::btnVoltarCodigoClick);
    m_elements.btnQrCodigo->onTap([this](engine::TapEvent&) { m_elements.qrAmpliado->setVisible(true); });
    m_elements.qrAmpliado->onTap([this](engine::TapEvent&) { m_elements.qrAmpliado->setVisible(false); });
}

void CodeScreen::btnCodigoClick(engine::TapEvent&)
{
    m_apareceCodigo.start();
    m_elements.screen->gotoAndStop("aparece");
    m_open = true;
    const auto opening = ++m_opening;
    // A figure still being built (a code of another model on its way) has no code yet: it
    // shows once the figure is whole, unless the user has put a text of their own there.
    const bool waits = !m_codes.figureWhole();
    if (waits) {
        m_elements.imputCodigo->setText({});
        hideQr();
    }
    m_codes.whenFigureWhole([this, opening, waits] {
        if (opening != m_opening || !m_open)
            return;
        m_codes.saveCode();
        if (!waits || m_elements.imputCodigo->text().empty())
            m_elements.imputCodigo->setText(m_textSaveCode.text());
        showQr(m_textSaveCode.text());
    });
}

void CodeScreen::hideQr()
{
    m_elements.qrAmpliado->setVisible(false);
    m_elements.btnQrCodigo->setVisible(false);
    m_elements.txtQrCodigo->setVisible(false);
    m_elements.txtQrLongo->setVisible(false);
}

void CodeScreen::showQr(const std::string& code)
{
    m_elements.qrAmpliado->setVisible(false);
    auto matrix = encodeQr(code);
    // A code too long for the largest QR code (a long name, or nearly every part tinted
    // in the longest colour values) is shared as text alone, and the screen says so.
    m_elements.btnQrCodigo->setVisible(matrix.has_value());
    m_elements.txtQrCodigo->setVisible(matrix.has_value());
    m_elements.txtQrLongo->setVisible(!matrix.has_value());
    if (!matrix)
        return;
    m_elements.qrCodigo->setPicture(qrPicture(*matrix, kQrPreview.width));
    m_elements.qrAmpliadoCodigo->setPicture(qrPicture(*matrix, kQrEnlarged.width));
}

void CodeScreen::btnCopiarCodigoClick(engine::TapEvent&)
{
    m_clipboard.setText(m_elements.imputCodigo->text());
    m_notices.say(Message::Copied);
}

void CodeScreen::btnColarCodigoClick(engine::TapEvent&)
{
    std::string text = m_clipboard.text();
    if (text.empty())
        return;
    // The old text stays, and the user is told why.
    if (text.size() > 4 * kMaxCodeText || ui::utf8::countCodePoints(text) > kMaxCodeText) {
        m_notices.say(Message::CodeTooLong);
        return;
    }
    m_elements.imputCodigo->setText(text);
}

void CodeScreen::btnUsarCodigoClick(engine::TapEvent&)
{
    const std::string& text = m_elements.imputCodigo->text();
    m_textLoadCode.setText(text);
    if (blank(text)) {
        close();
        return;
    }
    // A code of another model is read once its figure is in; the screen closes then, unless
    // the user has closed it already (or opened it afresh).
    m_codes.loadData([this, opening = m_opening](CodeOutcome outcome) {
        if (outcome != CodeOutcome::Read)
            m_notices.say(Message::CodeInvalid);
        else if (opening == m_opening && m_open)
            close();
    });
}

void CodeScreen::btnVoltarCodigoClick(engine::TapEvent&) { close(); }

void CodeScreen::close()
{
    m_open = false;
    m_elements.qrAmpliado->setVisible(false);
    m_desapareceCodigo.start();
    m_elements.screen->play();
}

}

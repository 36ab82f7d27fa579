#include "persistence/WorkingHero.h"

#include "persistence/CharacterCode.h"
#include "ui/Button.h"

namespace orv::persistence {

namespace {

constexpr std::string_view kHeader = "orvandel working hero 1\n";
constexpr std::string_view kFisicoKey = "fisico=";
// How Continue looks while the kept hero's assets arrive.
constexpr double kWaitingAlpha = 0.45;

bool isPreset(std::string_view fisico)
{
    return fisico.size() == 7 && fisico.substr(0, 6) == "fisico" && fisico[6] >= '1' && fisico[6] <= '4';
}

}

std::string writeKeptHero(const KeptHero& hero)
{
    return std::string(kHeader) + std::string(kFisicoKey) + hero.fisico + "\n" + hero.code;
}

std::optional<KeptHero> readKeptHero(std::string_view text)
{
    if (!text.starts_with(kHeader))
        return std::nullopt;
    text.remove_prefix(kHeader.size());
    auto end = text.find('\n');
    if (end == std::string_view::npos || !text.starts_with(kFisicoKey))
        return std::nullopt;
    std::string_view fisico = text.substr(kFisicoKey.size(), end - kFisicoKey.size());
    std::string_view code = text.substr(end + 1);
    if (!isPreset(fisico) || readCode(code, catalogue::FrameCounts {}).outcome != CodeOutcome::Read)
        return std::nullopt;
    return KeptHero { std::string(code), std::string(fisico) };
}

WorkingHero::WorkingHero(platform::WorkingFile& file, catalogue::EditorState& state, catalogue::Figure& figure, CharacterCodes& codes,
    editing::History& history, Notices& notices, engine::TextField& textLoadCode, engine::Clip& medida, engine::Clip& telaIniciar,
    ui::Button& btnContinuar, catalogue::Animations& animations, platform::Log& log, AfterContinue afterContinue)
    : m_file(file)
    , m_state(state)
    , m_figure(figure)
    , m_codes(codes)
    , m_history(history)
    , m_notices(notices)
    , m_textLoadCode(textLoadCode)
    , m_medida(medida)
    , m_telaIniciar(telaIniciar)
    , m_btnContinuar(btnContinuar)
    , m_desapareceIniciar(animations.require("desapareceIniciar"))
    , m_desapareceModelos(animations.require("desapareceModelos"))
    , m_desapareceCarregar(animations.require("desapareceCarregar"))
    , m_log(log)
    , m_afterContinue(std::move(afterContinue))
{
    if (auto text = m_file.kept()) {
        m_kept = readKeptHero(*text);
        if (!m_kept)
            m_log.line("working hero: the kept hero could not be read; the start screen offers none");
    }
    m_btnContinuar.onTap([this](engine::TapEvent& e) { btnContinuarClick(e); });
    updateButton();
}

void WorkingHero::edited()
{
    m_inEditor = true;
    // After a step back over a code of another model the figure is rebuilt first: what
    // is kept is the figure once it is whole.
    m_figure.whenComplete([this] { keep(); });
}

void WorkingHero::enteredEditor()
{
    m_inEditor = true;
    m_figure.whenComplete([this] { keep(); });
}

void WorkingHero::atQuit()
{
    if (m_inEditor) {
        // A name typed and not yet done with is part of the hero too.
        m_history.record();
        keep();
    }
    m_file.finish();
}

void WorkingHero::keep()
{
    if (!m_state.model() || !m_figure.complete() || m_figure.model() != m_state.model())
        return;
    catalogue::FigureDescription hero = m_codes.describeFigure();
    hero.stageScaleX = 1;
    hero.stageX = 0;
    KeptHero now { writeCode(hero), m_state.fisico };
    if (m_kept == now)
        return;
    m_file.keep(writeKeptHero(now));
    m_kept = std::move(now);
    updateButton();
}

void WorkingHero::btnContinuarClick(engine::TapEvent& e)
{
    // Continue is a control of its own on the start screen, not a tap on the screen.
    e.stopPropagation();
    if (!m_kept || m_continuing)
        return;
    m_continuing = true;
    updateButton();
    KeptHero hero = *m_kept;
    m_textLoadCode.setText(hero.code);
    m_codes.loadData([this, hero, e](CodeOutcome outcome) mutable {
        m_continuing = false;
        updateButton();
        if (outcome != CodeOutcome::Read) {
            m_notices.say(Message::SlotUnreadable);
            return;
        }
        m_state.fisico = hero.fisico;
        m_medida.gotoAndStop(m_state.fisico);
        m_history.startAfresh();
        m_inEditor = true;
        // A tap on the start screen while the assets arrived went on to the model screen:
        // the hero is dressed, and the user stays where they went.
        if (m_telaIniciar.x() != 0 || m_desapareceIniciar.running())
            return;
        m_desapareceIniciar.start();
        m_telaIniciar.play();
        m_desapareceModelos.start();
        m_desapareceCarregar.start();
        if (m_afterContinue)
            m_afterContinue(e);
    });
}

void WorkingHero::updateButton()
{
    m_btnContinuar.setVisible(m_kept.has_value());
    m_btnContinuar.setAlpha(m_continuing ? kWaitingAlpha : 1.0);
}

}

/*
 * Turns taps on the menu, its yes/no questions and the save, credits and promotion screens into
 * animation starts and clip moves. The constructor looks up each animation by name and attaches
 * the handlers, which hold this object's address, so it must stay in place while the buttons can
 * be tapped. Most entries open their own screen and then close the menu through
 * btnMenuFecharClick(). No flag records whether the menu is open: the veil's position does.
 */
#include "screens/Menu.h"

#include "engine/Attach.h"
#include "ui/Button.h"

#include <string>

namespace orv::screens {

namespace {

// The open and the close button share one place: the one in use stands at x 0.
constexpr double kInUse = 0;
constexpr double kPutAway = -120;

}

// The animation brings the question in while its clip is held at "aparece"; answer() later plays
// the clip on from there.
void Menu::Question::open() const
{
    in.start();
    screen.gotoAndStop("aparece");
}

// Yes and no put the question away alike; whatever else a yes brings about is up to the handler
// that calls this.
void Menu::Question::answer() const
{
    out.start();
    screen.play();
}

// The name completes both animation names: "Novo" gives "apareceNovo" and "desapareceNovo".
Menu::Question Menu::question(const QuestionElements& elements, catalogue::Animations& animations, std::string_view name)
{
    std::string n(name);
    return { *elements.screen, animations.require("aparece" + n), animations.require("desaparece" + n) };
}

Menu::Menu(const MenuElements& elements, engine::Clip& telaIniciar, const persistence::SaveScreenElements& save,
    catalogue::Animations& animations, editing::Zoom& zoom, InterfaceTexts& texts, Actions actions)
    : m_elements(elements)
    , m_telaIniciar(telaIniciar)
    , m_zoom(zoom)
    , m_texts(texts)
    , m_actions(std::move(actions))
    , m_novo(question(elements.telaNovo, animations, "Novo"))
    , m_aviso(question(elements.telaAviso, animations, "Aviso"))
    , m_sair(question(elements.telaSair, animations, "Sair"))
    , m_apareceMenu(animations.require("apareceMenu"))
    , m_desapareceMenu(animations.require("desapareceMenu"))
    , m_apareceSalvar(animations.require("apareceSalvar"))
    , m_desapareceSalvar(animations.require("desapareceSalvar"))
    , m_apareceCreditos(animations.require("apareceCreditos"))
    , m_desapareceCreditos(animations.require("desapareceCreditos"))
    , m_desaparecePropaganda(animations.require("desaparecePropaganda"))
    , m_apareceIniciar(animations.require("apareceIniciar"))
    , m_apareceModelos(animations.require("apareceModelos"))
    , m_apareceCarregar(animations.require("apareceCarregar"))
{
    auto attach = [this](ui::Button* button, void (Menu::*handler)(engine::TapEvent&)) { engine::attach(*button, this, handler); };
    // An entry of another room: its own screen first, then the menu closes.
    auto attachAction = [this](ui::Button* button, const std::function<void(engine::TapEvent&)>& action) {
        // The action is captured by reference, which works because the callers pass members of
        // m_actions; a temporary would be gone by the time of the tap. An empty action is skipped,
        // and the menu still closes.
        button->onTap([this, &action](engine::TapEvent& e) {
            if (action)
                action(e);
            btnMenuFecharClick(e);
        });
    };
    const auto& el = m_elements;
    attach(el.btnMenuAbrir, &Menu::btnMenuAbrirClick);
    attach(el.btnMenuFechar, &Menu::btnMenuFecharClick);
    // The open menu is modal: a tap beside it closes it and reaches nothing else.
    el.veuMenu->onTap([this](engine::TapEvent& e) { btnMenuFecharClick(e); });
    attach(el.btnNovo, &Menu::btnNovoClick);
    attach(el.btnSalvar, &Menu::btnSalvarClick);
    attach(el.btnAviso, &Menu::btnAvisoClick);
    attachAction(el.btnCodigo, m_actions.btnCodigoClick);
    attachAction(el.btnExportar, m_actions.btnExportarClick);
    attach(el.btnCreditos, &Menu::btnCreditosClick);
    attach(el.btnSair, &Menu::btnSairClick);
    attach(el.telaNovo.btnSim, &Menu::btnSimNovoClick);
    attach(el.telaNovo.btnNao, &Menu::btnNaoNovoClick);
    attach(el.telaAviso.btnSim, &Menu::btnSimAvisoClick);
    attach(el.telaAviso.btnNao, &Menu::btnNaoAvisoClick);
    attach(el.telaSair.btnSim, &Menu::btnSimSairClick);
    attach(el.telaSair.btnNao, &Menu::btnNaoSairClick);
    attach(save.btnVoltar, &Menu::btnVoltarSalvarClick);
    attach(el.btnVoltarCreditos, &Menu::btnVoltarCreditosClick);
    attach(el.btnPropagandaSair, &Menu::btnPropagandaSairClick);
}

void Menu::btnMenuAbrirClick(engine::TapEvent&)
{
    m_elements.btnMenuAbrir->setX(kPutAway);
    m_elements.btnMenuFechar->setX(kInUse);
    // isOpen() reads this position, so the menu counts as open from here on, before its animation
    // has run.
    m_elements.veuMenu->setX(0);
    m_apareceMenu.start();
    m_elements.menu->gotoAndStop("aparece");
    m_zoom.zoomOut();
}

// The exact comparison holds because opening stores a plain 0; kMenuVeilAway must therefore never
// be 0.
bool Menu::isOpen() const { return m_elements.veuMenu->x() == 0; }

// Besides the close button, the veil and most entries come through here. The veil leaves at once
// instead of waiting for the closing animation.
void Menu::btnMenuFecharClick(engine::TapEvent&)
{
    m_elements.btnMenuAbrir->setX(kInUse);
    m_elements.btnMenuFechar->setX(kPutAway);
    m_elements.veuMenu->setX(kMenuVeilAway);
    m_desapareceMenu.start();
    m_elements.menu->play();
}

void Menu::hideBanner()
{
    if (m_actions.hideBanner)
        m_actions.hideBanner();
}

void Menu::btnNovoClick(engine::TapEvent& e)
{
    m_novo.open();
    btnMenuFecharClick(e);
}

// The three questions differ in how far back a yes goes: this one brings back the model and load
// screens, btnSimAvisoClick() the load screen alone, and btnSimSairClick() the start screen as
// well.
void Menu::btnSimNovoClick(engine::TapEvent&)
{
    // The texts again, which also puts the name back to its default.
    m_texts.alteraLinguagem();
    m_novo.answer();
    m_apareceModelos.start();
    m_apareceCarregar.start();
    hideBanner();
}

void Menu::btnNaoNovoClick(engine::TapEvent&) { m_novo.answer(); }

void Menu::btnAvisoClick(engine::TapEvent& e)
{
    m_aviso.open();
    btnMenuFecharClick(e);
}

void Menu::btnSimAvisoClick(engine::TapEvent&)
{
    m_aviso.answer();
    m_apareceCarregar.start();
    hideBanner();
}

void Menu::btnNaoAvisoClick(engine::TapEvent&) { m_aviso.answer(); }

void Menu::btnSairClick(engine::TapEvent& e)
{
    m_sair.open();
    btnMenuFecharClick(e);
}

void Menu::btnSimSairClick(engine::TapEvent&)
{
    m_sair.answer();
    // The start screen was left on its last frame, where the prompt's alpha is 0, so it has to be
    // rewound or it would return without its prompt.
    m_telaIniciar.gotoAndStop("aparece");
    m_apareceIniciar.start();
    m_apareceModelos.start();
    m_apareceCarregar.start();
    hideBanner();
}

void Menu::btnNaoSairClick(engine::TapEvent&) { m_sair.answer(); }

void Menu::btnSalvarClick(engine::TapEvent& e)
{
    m_apareceSalvar.start();
    btnMenuFecharClick(e);
}

void Menu::btnVoltarSalvarClick(engine::TapEvent&) { m_desapareceSalvar.start(); }

// Unlike the other entries this one does not close the menu, so the menu is still open when the
// credits go away.
void Menu::btnCreditosClick(engine::TapEvent&) { m_apareceCreditos.start(); }

void Menu::btnVoltarCreditosClick(engine::TapEvent&) { m_desapareceCreditos.start(); }

// Puts away the promotion that MainRoad brings in when New Character leads into the editor.
void Menu::btnPropagandaSairClick(engine::TapEvent&) { m_desaparecePropaganda.start(); }

}

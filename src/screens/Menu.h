#pragma once

#include "catalogue/Animations.h"
#include "editing/Zoom.h"
#include "persistence/SlotsLayout.h"
#include "screens/InterfaceTexts.h"
#include "screens/MenuLayout.h"

#include <functional>

namespace orv::screens {

// The editor's slide-down menu and what it leads to: the new-character, load-character
// and exit questions, the save screen's opening and closing, the credits and the
// promotional screen's close button. The entries of rooms below (the code screen, the
// export) are handed in as actions, so the menu closes after them as it does after its
// own; the link entries belong to the outside links, which leave the menu open.
class Menu {
public:
    struct Actions {
        std::function<void(engine::TapEvent&)> btnCodigoClick;
        std::function<void(engine::TapEvent&)> btnExportarClick;
        // The banner goes when the user leaves the editor through a question.
        std::function<void()> hideBanner;
    };

    // Attaches every entry, question, the save screen's and the credits' Back and the
    // promotional screen's close button.
    Menu(const MenuElements& elements, engine::Clip& telaIniciar, const persistence::SaveScreenElements& save,
        catalogue::Animations& animations, editing::Zoom& zoom, InterfaceTexts& texts, Actions actions);
    Menu(const Menu&) = delete;
    Menu& operator=(const Menu&) = delete;

    void btnMenuAbrirClick(engine::TapEvent& e);
    void btnMenuFecharClick(engine::TapEvent& e);
    // Whether the menu is open (its veil takes the taps beside it).
    bool isOpen() const;
    void btnNovoClick(engine::TapEvent& e);
    void btnSimNovoClick(engine::TapEvent& e);
    void btnNaoNovoClick(engine::TapEvent& e);
    void btnAvisoClick(engine::TapEvent& e);
    void btnSimAvisoClick(engine::TapEvent& e);
    void btnNaoAvisoClick(engine::TapEvent& e);
    void btnSairClick(engine::TapEvent& e);
    void btnSimSairClick(engine::TapEvent& e);
    void btnNaoSairClick(engine::TapEvent& e);
    void btnSalvarClick(engine::TapEvent& e);
    void btnVoltarSalvarClick(engine::TapEvent& e);
    void btnCreditosClick(engine::TapEvent& e);
    void btnVoltarCreditosClick(engine::TapEvent& e);
    void btnPropagandaSairClick(engine::TapEvent& e);

private:
    // A question's slides in and out.
    struct Question {
        engine::Clip& screen;
        engine::Tween& in;
        engine::Tween& out;
        void open() const;
        void answer() const;
    };
    static Question question(const QuestionElements& elements, catalogue::Animations& animations, std::string_view name);
    void hideBanner();

    const MenuElements& m_elements;
    engine::Clip& m_telaIniciar;
    editing::Zoom& m_zoom;
    InterfaceTexts& m_texts;
    Actions m_actions;
    Question m_novo;
    Question m_aviso;
    Question m_sair;
    engine::Tween& m_apareceMenu;
    engine::Tween& m_desapareceMenu;
    engine::Tween& m_apareceSalvar;
    engine::Tween& m_desapareceSalvar;
    engine::Tween& m_apareceCreditos;
    engine::Tween& m_desapareceCreditos;
    engine::Tween& m_desaparecePropaganda;
    engine::Tween& m_apareceIniciar;
    engine::Tween& m_apareceModelos;
    engine::Tween& m_apareceCarregar;
};

}

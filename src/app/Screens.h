#pragma once

#include "catalogue/Animations.h"
#include "engine/Stage.h"

#include <array>
#include <string_view>
#include <vector>

namespace orv::app {

// Every slide of the screens and side menus: 0.75 s, quintic ease-out, one property of
// one element between its resting place and its hidden place.
struct SlideSpec {
    std::string_view animation; // "desapareceIniciar"
    std::string_view element;   // "telaIniciar"
    engine::Property property;
    // Where the values come from: the element's own width (screens), the height of the
    // menu's sheet, or fixed numbers (the side menus).
    enum class Extent { OwnWidth, SheetHeight, Fixed };
    Extent extent;
    // From and to as multiples of the extent (Fixed: the values themselves).
    double from;
    double to;
};

inline constexpr double kSlideSeconds = 0.75;

// Where a screen waits when start-up is done.
enum class Rest {
    AsLaidOut,   // where the layout put it: the main road's screens, the side menus
    LeftOfView,  // one own width to the left of the design area
    AboveView,   // one sheet height above it: the menu
};
// The frame a screen's clip shows at start-up.
enum class StartLook { AsLaidOut, StopOnSome };

struct ScreenSpec {
    std::string_view element;
    Rest rest;
    StartLook look;
};

inline constexpr std::array<SlideSpec, 28> kSlides { {
    { "desapareceIniciar", "telaIniciar", engine::Property::X, SlideSpec::Extent::OwnWidth, 0, -1 },
    { "apareceIniciar", "telaIniciar", engine::Property::X, SlideSpec::Extent::OwnWidth, -1, 0 },
    { "desapareceModelos", "telaModelos", engine::Property::X, SlideSpec::Extent::OwnWidth, 0, -1 },
    { "apareceModelos", "telaModelos", engine::Property::X, SlideSpec::Extent::OwnWidth, -1, 0 },
    { "desapareceCarregar", "telaCarregar", engine::Property::X, SlideSpec::Extent::OwnWidth, 0, -1 },
    { "apareceCarregar", "telaCarregar", engine::Property::X, SlideSpec::Extent::OwnWidth, -1, 0 },
    { "desapareceMenu", "menu", engine::Property::Y, SlideSpec::Extent::SheetHeight, 0, -1 },
    { "apareceMenu", "menu", engine::Property::Y, SlideSpec::Extent::SheetHeight, -1, 0 },
    { "desapareceNovo", "telaNovo", engine::Property::X, SlideSpec::Extent::OwnWidth, 0, -1 },
    { "apareceNovo", "telaNovo", engine::Property::X, SlideSpec::Extent::OwnWidth, -1, 0 },
    { "desapareceSalvar", "telaSalvar", engine::Property::X, SlideSpec::Extent::OwnWidth, 0, -1 },
    { "apareceSalvar", "telaSalvar", engine::Property::X, SlideSpec::Extent::OwnWidth, -1, 0 },
    { "desapareceExportar", "telaExportar", engine::Property::X, SlideSpec::Extent::OwnWidth, 0, -1 },
    { "apareceExportar", "telaExportar", engine::Property::X, SlideSpec::Extent::OwnWidth, -1, 0 },
    { "desapareceCodigo", "telaCodigo", engine::Property::X, SlideSpec::Extent::OwnWidth, 0, -1 },
    { "apareceCodigo", "telaCodigo", engine::Property::X, SlideSpec::Extent::OwnWidth, -1, 0 },
    { "desapareceAviso", "telaAviso", engine::Property::X, SlideSpec::Extent::OwnWidth, 0, -1 },
    { "apareceAviso", "telaAviso", engine::Property::X, SlideSpec::Extent::OwnWidth, -1, 0 },
    { "desapareceCreditos", "telaCreditos", engine::Property::X, SlideSpec::Extent::OwnWidth, 0, -1 },
    { "apareceCreditos", "telaCreditos", engine::Property::X, SlideSpec::Extent::OwnWidth, -1, 0 },
    { "desapareceSair", "telaSair", engine::Property::X, SlideSpec::Extent::OwnWidth, 0, -1 },
    { "apareceSair", "telaSair", engine::Property::X, SlideSpec::Extent::OwnWidth, -1, 0 },
    { "desaparecePropaganda", "telaPropaganda", engine::Property::X, SlideSpec::Extent::OwnWidth, 0, -1 },
    { "aparecePropaganda", "telaPropaganda", engine::Property::X, SlideSpec::Extent::OwnWidth, -1, 0 },
    { "desapareceMenuGrupos", "menuGrupos", engine::Property::X, SlideSpec::Extent::Fixed, 460, 680 },
    { "apareceMenuGrupos", "menuGrupos", engine::Property::X, SlideSpec::Extent::Fixed, 680, 460 },
    { "desapareceMenuInserir", "menuInserir", engine::Property::X, SlideSpec::Extent::Fixed, 460, 680 },
    { "apareceMenuInserir", "menuInserir", engine::Property::X, SlideSpec::Extent::Fixed, 680, 460 },
} };

// Every screen and side menu with its slides, in start-up order.
inline constexpr std::array<ScreenSpec, 14> kScreens { {
    { "telaIniciar", Rest::AsLaidOut, StartLook::AsLaidOut },
    { "telaModelos", Rest::AsLaidOut, StartLook::AsLaidOut },
    { "telaCarregar", Rest::AsLaidOut, StartLook::AsLaidOut },
    { "menu", Rest::AboveView, StartLook::StopOnSome },
    { "telaNovo", Rest::LeftOfView, StartLook::StopOnSome },
    { "telaSalvar", Rest::LeftOfView, StartLook::AsLaidOut },
    { "telaExportar", Rest::LeftOfView, StartLook::StopOnSome },
    { "telaCodigo", Rest::LeftOfView, StartLook::StopOnSome },
    { "telaAviso", Rest::LeftOfView, StartLook::StopOnSome },
    { "telaCreditos", Rest::LeftOfView, StartLook::AsLaidOut },
    { "telaSair", Rest::LeftOfView, StartLook::StopOnSome },
    { "telaPropaganda", Rest::LeftOfView, StartLook::AsLaidOut },
    { "menuGrupos", Rest::AsLaidOut, StartLook::AsLaidOut },
    { "menuInserir", Rest::AsLaidOut, StartLook::AsLaidOut },
} };

// Creates every slide of the table from the screens' measured sizes and puts each screen
// at its resting place on its start-up look. Runs once, after the texts are written;
// gives the number of slides made.
std::size_t setUpScreens(engine::Stage& stage, catalogue::Animations& animations);

// The screens of the table that cover some of the design area now, in the table's order:
// each one away from its hidden place or sliding. The side menus are the editor's own
// and never cover it.
std::vector<std::string_view> screensInView(engine::Stage& stage, const catalogue::Animations& animations);

}

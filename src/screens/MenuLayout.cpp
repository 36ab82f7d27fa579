/*
 * Builds the editor's menu sheet, its edge tabs, the yes/no questions, the promotional screen and
 * the credits as named node trees, then collects pointers into them. buildMenu and
 * buildMenuButtons add to the root they are given, while the other three builders return a tree
 * that the caller has to place. MenuElements::find looks the nodes up by the names given here, so
 * a name changed on one side must change on the other. It can run only once all these trees hang
 * below the root, which keeps owning the nodes.
 */
#include "screens/MenuLayout.h"

#include "engine/Require.h"
#include "engine/Shape.h"
#include "texts/Texts.h"
#include "ui/Button.h"
#include "house/HouseWidgets.h"
#include "ui/Looks.h"

#include <array>
#include <iterator>
#include <string>
#include <string_view>

namespace orv::screens {

using namespace house;
using engine::Clip;
using engine::Node;
using engine::Rect;
using engine::TextAlign;
using engine::require;

void buildMenu(Node& root)
{
    constexpr double sheetWidth = 440, sheetHeight = 760;
    // Beneath the open menu: it dims the editor and takes every tap outside the menu, which
    // only closes the menu. Out of view while the menu is closed.
    root.addChild(makeShape(dialogVeil(), "veuMenu", kMenuVeilAway, 0));
    auto menu = std::make_unique<Clip>("menu");
    menu->addChild(makeShape(menuSheet(sheetWidth, sheetHeight), "folha", 0, 0));
    addShowHideFrames(*menu, halo(300, 90), 90, 6);
    menu->addChild(makeText({}, "Orvandel", textStyle(34, Tone::Ink, Weight::Bold, TextAlign::Center), { 90, 28, 300, 44 }));
    menu->addChild(makeShape(crest(30, 36), {}, 376, 32, Taps::No));

    struct Entry {
        const char* name;
        const char* text;
    };
    // The rows appear in this order from top to bottom.
    constexpr std::array<Entry, 8> entries { { { "btnNovo", "New Character" }, { "btnSalvar", "Save Character" },
        { "btnAviso", "Load Character" }, { "btnCodigo", "Password" }, { "btnExportar", "Export Image" }, { "btnAjuda", "Help" },
        { "btnCreditos", "Credits" }, { "btnSair", "Exit" } } };
    // Each row is 62 high with a gap of 10. The eighth starts at 94 + 7 * 72 = 598 and ends at
    // 660, just 8 above the link medallions at 668, so a ninth row would run into them.
    double y = 94;
    for (const auto& entry : entries) {
        Rect frame { 40, y, 360, 62 };
        // The names are plain character pointers, so one side must become a string_view for the
        // comparison to look at the letters and not at the pointers.
        if (std::string_view(entry.name) == "btnAjuda")
            menu->addChild(iconButton(entry.name, iconHelp(40, kInk), entry.text, ButtonLook::Entry, frame));
        else
            menu->addChild(textButton(entry.name, entry.text, entry.name == std::string_view("btnSair") ? ButtonLook::Danger : ButtonLook::Entry, frame));
        y += 72;
    }

    struct Link {
        const char* name;
        PicturePtr icon;
        engine::Rgba face;
    };
    using ui::looks::PageMark;
    using ui::looks::pageMark;
    // Plain pictures of what each page holds, on the house's colours: no company's logo.
    const std::array<Link, 5> links { {
        { "btnSite", pageMark(PageMark::Website, 46, kCream), kTeal },
        { "btnFace", pageMark(PageMark::Community, 46, kCream), kIndigo },
        { "btnInsta", pageMark(PageMark::Photos, 46, kCream), kBronzeDark },
        { "btnTwitter", pageMark(PageMark::Messages, 46, kCream), kIndigoDeep },
        { "btnYoutube", pageMark(PageMark::Videos, 46, kCream), engine::Rgba { 150, 36, 36, 255 } },
    } };
    // Five medallions, 60 wide and 75 apart, fill the same width as the rows above: the last
    // starts at 40 + 4 * 75 = 340 and ends at 400, where the rows end too.
    double x = 40;
    for (const auto& link : links) {
        menu->addChild(medallionButton(link.name, link.icon, link.face, x, 668, 60));
        x += 75;
    }
    // The root takes the sheet over here; adding it after the veil is what puts it on top.
    root.addChild(std::move(menu));
}

void buildMenuButtons(Node& root)
{
    // Tabs fixed to the left edge: the open and the close button share one place.
    struct Tab {
        const char* name;
        PicturePtr icon;
        engine::Rgba face;
        double x;
    };
    // The menu starts closed, so the open tab rests at the edge and the close tab waits out of
    // view: 62 wide at -120, it ends at -58.
    for (auto& tab : { Tab { "btnMenuAbrir", iconMenu(44, kCream), kIndigo, 0 }, Tab { "btnMenuFechar", iconClose(44, kCream), engine::Rgba { 150, 30, 34, 255 }, -120 } }) {
        auto button = pictureButton(tab.name, edgeTab(62, 60, tab.face, CardState::Up), edgeTab(62, 60, tab.face, CardState::Down), tab.x, 14);
        button->setContent(makeShape(tab.icon, {}, 0, 0, Taps::No));
        root.addChild(std::move(button));
    }
}

std::unique_ptr<Node> buildQuestion(std::string name)
{
    // The name is moved into the clip, so the title's key below has to read it back from
    // dialog->name(); for telaNovo the key is "telaNovo.titulo".
    auto dialog = std::make_unique<Clip>(std::move(name));
    dialog->addChild(makeShape(dialogVeil()));
    addShowHideFrames(*dialog, halo(300, 200), 170, 196);
    dialog->addChild(makeShape(dialogCard(520, 390), {}, 60, 290));
    // The crest straddles the card's upper edge: it runs from 252 to 330 while the card starts at
    // 290, and the title at 342 clears it. It is added after the card so that the card does not
    // cover it.
    dialog->addChild(makeShape(crest(64, 78), {}, 288, 252, Taps::No));
    // The title names what the question does; the warning follows it.
    std::string title = texts::englishText(dialog->name() + ".titulo");
    dialog->addChild(makeText("titulo", title, textStyle(26, Tone::Ink, Weight::Bold, TextAlign::Center), { 76, 342, 488, 40 }));
    dialog->addChild(instructions("All unsaved information will be lost. Are you sure you want to proceed?", { 100, 392, 440, 150 },
        textStyle(25, Tone::Ink, Weight::Regular, TextAlign::Center)));
    // Yes throws the figure away: it is drawn as the danger it is, and the safe No is the
    // highlighted answer (the one Enter gives).
    dialog->addChild(textButton("btnSim", "Yes", ButtonLook::Danger, { 100, 560, 200, 72 }));
    // Yes ends at 300 and No starts at 340; both keep 40 to the card's sides, which lie at 60 and
    // 580.
    dialog->addChild(textButton("btnNao", "No", ButtonLook::Primary, { 340, 560, 200, 72 }));
    return dialog;
}

std::unique_ptr<Node> buildPromotion()
{
    // One frame for each interface language, so changing the language means going to another
    // frame.
    auto screen = std::make_unique<Clip>("telaPropaganda", int(std::size(texts::kLanguages)));
    // Frames count from 1 and the enum from 0: German has the value 4, so the label "de" stands on
    // frame 5.
    for (texts::Language language : texts::kLanguages)
        screen->addLabel(std::string(texts::languageCode(language)), int(language) + 1);
    screen->addChild(makeShape(dialogVeil()));
    // The card ends above the editor's control bar, whose labels stay readable beneath.
    constexpr double top = 84, height = 700;
    // The card covers 84 to 784, and the texts and the store button are placed relative to its
    // top, so they move with it.
    screen->addChild(makeShape(promoCard(560, height), {}, 40, top));

    // What the card says is what the button does: it opens the maker's page in the store.
    struct Wording {
        const char* headline;
        const char* body;
        const char* call;
    };
    // In the languages' order: English, Portuguese, Spanish, French, German.
    const Wording wording[] {
        { "More from the maker",
            "Enjoying your heroes? Visit our page on Google Play to see our other apps, or to rate this one.",
            "Opens the store page in your browser" },
        { "Mais do criador",
            "Gostando dos seus her\u00f3is? Visite nossa p\u00e1gina no Google Play para ver nossos outros apps ou avaliar este.",
            "Abre a p\u00e1gina da loja no navegador" },
        { "M\u00e1s del creador",
            "\u00bfTe gustan tus h\u00e9roes? Visita nuestra p\u00e1gina en Google Play para ver nuestras otras apps o valorar esta.",
            "Abre la p\u00e1gina de la tienda en tu navegador" },
        { "Du m\u00eame cr\u00e9ateur",
            "Vous aimez vos h\u00e9ros\u00a0? Visitez notre page sur Google Play pour d\u00e9couvrir nos autres applis ou noter celle-ci.",
            "Ouvre la boutique dans votre navigateur" },
        { "Mehr vom Entwickler",
            "Gefallen dir deine Helden? Besuche unsere Seite bei Google Play, um unsere anderen Apps zu sehen oder diese zu bewerten.",
            "\u00d6ffnet die Store-Seite in deinem Browser" },
    };
    // This catches a language added without its wording, but not rows in the wrong order; the rows
    // must follow the Language enum by hand.
    static_assert(std::size(wording) == std::size(texts::kLanguages));
    for (int frame = 1; frame <= int(std::size(wording)); ++frame) {
        // Frame 2 takes wording[1], the Portuguese row, which matches the label "pt" set above.
        const auto& w = wording[frame - 1];
        screen->addFrameChild(makeText({}, w.headline, textStyle(40, Tone::Gold, Weight::Bold, TextAlign::Center), { 70, top + 268, 500, 56 }), frame);
        // The translations differ in length, so the text wraps and is centred in its box of 170
        // instead of hanging from the top.
        auto body = makeText({}, w.body, textStyle(27, Tone::Cream, Weight::Regular, TextAlign::Center), { 80, top + 334, 480, 170 }, Wrap::Yes);
        body->setCentreVertically(true);
        screen->addFrameChild(std::move(body), frame);
        screen->addFrameChild(makeText({}, w.call, textStyle(22, Tone::Gold, Weight::Bold, TextAlign::Center), { 80, top + 512, 480, 32 }), frame);
    }
    // Added with addChild and not to a single frame, this button and the close button serve all
    // the languages.
    screen->addChild(iconButton("btnPropaganda", iconStore(44, kCream), "Google Play", ButtonLook::Primary, { 150, top + 556, 340, 80 }));
    // The close button sits across the card's upper right corner: it spans 60 to 124 while the
    // card starts at 84, and it ends at 596, just inside the card's edge at 600.
    screen->addChild(medallionButton("btnPropagandaSair", iconClose(64, kCream), engine::Rgba { 150, 36, 36, 255 }, 532, 60, 64));
    // Rests on the English frame until another one is chosen.
    screen->gotoAndStop(1);
    return screen;
}

std::unique_ptr<Node> buildCredits()
{
    // A plain Node is enough, as this screen has no frames of its own; find accordingly asks for
    // it without naming Clip.
    auto screen = std::make_unique<Node>("telaCreditos");
    screen->addChild(makeShape(screenBackdrop()));
    screen->addChild(makeShape(crest(60, 72), {}, 290, 48, Taps::No));
    screen->addChild(makeText("label", "Credits", textStyle(48, Tone::Gold, Weight::Bold, TextAlign::Center), { 40, 136, 560, 64 }));
    screen->addChild(makeShape(divider(360), {}, 140, 206, Taps::No));
    screen->addChild(makeShape(dialogCard(480, 470), {}, 80, 250));
    auto text = makeText("txtCreditos", texts::englishText("telaCreditos.txtCreditos"), textStyle(30, Tone::Ink, Weight::Bold, TextAlign::Center),
        { 100, 290, 440, 380 }, Wrap::Yes);
    text->setCentreVertically(true);
    screen->addChild(std::move(text));
    // find expects a button called btnVoltar below this screen.
    screen->addChild(backButton());
    return screen;
}

namespace {

// The buttons are looked up below the question's own screen and not below the root, because the
// three questions share the names btnSim and btnNao.
QuestionElements question(const Node& root, std::string_view name)
{
    QuestionElements q;
    q.screen = &require<Clip>(root, name);
    q.btnSim = &require<ui::Button>(*q.screen, "btnSim");
    q.btnNao = &require<ui::Button>(*q.screen, "btnNao");
    return q;
}

}

// Each pointer is taken from a reference that require returns, so none is null in the result. The
// pointers own nothing and are valid only as long as the tree keeps those nodes.
MenuElements MenuElements::find(const Node& root)
{
    MenuElements e;
    e.menu = &require<Clip>(root, "menu");
    e.veuMenu = &require(root, "veuMenu");
    e.folha = &require(*e.menu, "folha");
    e.btnMenuAbrir = &require<ui::Button>(root, "btnMenuAbrir");
    e.btnMenuFechar = &require<ui::Button>(root, "btnMenuFechar");
    // Serves both the eight rows and the five link medallions, since all of them are buttons
    // inside the sheet.
    auto entry = [&](std::string_view name) { return &require<ui::Button>(*e.menu, name); };
    e.btnNovo = entry("btnNovo");
    e.btnSalvar = entry("btnSalvar");
    e.btnAviso = entry("btnAviso");
    e.btnCodigo = entry("btnCodigo");
    e.btnExportar = entry("btnExportar");
    e.btnAjuda = entry("btnAjuda");
    e.btnCreditos = entry("btnCreditos");
    e.btnSair = entry("btnSair");
    e.btnSite = entry("btnSite");
    e.btnFace = entry("btnFace");
    e.btnInsta = entry("btnInsta");
    e.btnTwitter = entry("btnTwitter");
    e.btnYoutube = entry("btnYoutube");
    e.telaNovo = question(root, "telaNovo");
    e.telaAviso = question(root, "telaAviso");
    e.telaSair = question(root, "telaSair");
    e.telaCreditos = &require(root, "telaCreditos");
    // The name btnVoltar says nothing of its screen, so the search starts at telaCreditos.
    e.btnVoltarCreditos = &require<ui::Button>(*e.telaCreditos, "btnVoltar");
    e.telaPropaganda = &require<Clip>(root, "telaPropaganda");
    e.btnPropaganda = &require<ui::Button>(*e.telaPropaganda, "btnPropaganda");
    e.btnPropagandaSair = &require<ui::Button>(*e.telaPropaganda, "btnPropagandaSair");
    return e;
}

}

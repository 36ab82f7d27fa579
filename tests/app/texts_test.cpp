/*
 * Starts the app once per language and checks the words it displays: that the right translation
 * reaches each field, and that the laid-out text stays within its box, button or card. The
 * interface table pairs a node path with its words in each language, and the tests walk it against
 * the live node tree. Expected words are compared with a field's stored text, while fit is judged
 * from its shown text and layout, since shortening changes only what is drawn. The name field is
 * also followed through typing, focus changes and saving.
 */
#include "AppHarness.h"

#include "settings/Settings.h"
#include "engine/TextField.h"
#include "texts/Texts.h"
#include "ui/Button.h"
#include "ui/TextInput.h"

using namespace orv;

namespace {

// Tries the two node kinds that hold words, a plain field first and then an input. For a node of
// neither kind it returns a marker, so the caller's comparison fails with a readable value.
std::string textAt(test::AppHarness& h, std::string_view path)
{
    auto& node = h.node(std::string(path));
    if (auto* field = dynamic_cast<engine::TextField*>(&node))
        return field->text();
    if (auto* input = dynamic_cast<ui::TextInput*>(&node))
        return input->text();
    return "<not a text>";
}

}

TEST(Texts, TheSystemLanguageChoosesEveryTextTheFrameAndTheHelpPages)
{
    struct Case {
        const char* code;
        texts::Language language;
    };
    // The last cases go beyond plain codes: "fr_BE" must give French despite its region suffix,
    // and "zh", which has no texts of its own here, must give English.
    for (auto c : { Case { "pt", texts::Language::Portuguese }, Case { "en", texts::Language::English },
             Case { "es", texts::Language::Spanish }, Case { "fr_BE", texts::Language::French }, Case { "de", texts::Language::German },
             Case { "zh", texts::Language::English } }) {
        test::AppHarness h(c.code);
        for (auto& entry : texts::interfaceTexts())
            EXPECT_EQ(textAt(h, entry.path), entry.in(c.language)) << c.code << " " << entry.path;
        // The help pages come in two versions only, so Spanish, French and German all expect the
        // "_eng" address.
        bool pt = c.language == texts::Language::Portuguese;
        EXPECT_EQ(h.clip("telaPropaganda").currentLabel(), texts::languageCode(c.language));
        EXPECT_EQ(h.app->links().address(services::Page::Help), std::string(settings::kSiteHost) + (pt ? "/ajuda.html" : "/ajuda_eng.html"));
        EXPECT_EQ(h.app->links().address(services::Page::ExportHelp), std::string(settings::kSiteHost) + (pt ? "/salvar.html" : "/salvar_eng.html"));
        EXPECT_TRUE(h.log.lines().empty()) << "every text found its field";
    }
}

TEST(Texts, ApplyingThemAgainResetsTheNameAndFollowsTheLanguageOfTheMoment)
{
    // The app starts in English and the locale changes underneath it. Nothing is restarted, so
    // Portuguese words can appear only if the call reads the language at that moment.
    test::AppHarness h("en");
    dynamic_cast<ui::TextInput&>(h.node("textName")).setText("Bob");
    h.locale.setLanguageCode("pt");
    h.app->texts().alteraLinguagem();
    EXPECT_EQ(textAt(h, "textName"), "Nome");
    EXPECT_EQ(textAt(h, "menuGrupos.grupos.btnMascara.label"), "Máscara");
}

TEST(Texts, OpeningAGroupPutsItsButtonTextInTheHeader)
{
    test::AppHarness h("pt");
    // Before a group is opened the header holds its general caption, which the group's name then
    // replaces.
    EXPECT_EQ(textAt(h, "label_itens"), "Itens:");
    h.enterEditor();
    h.openGroup("btnPescoco");
    EXPECT_EQ(textAt(h, "label_itens"), "Pescoço");
}

TEST(Texts, AWideNameEndsInAnEllipsisInsideItsSlotAndALongLabelInsideItsButton)
{
    test::AppHarness h;
    h.enterEditor();
    // Twenty-four is the name's length limit, so this is a name of full length in a very wide
    // letter.
    const std::string wide(24, 'W');
    h.type("textName", wide);
    // Out of focus the name field shows the name's start, cut to fit it.
    h.stage().setFocus(nullptr);
    auto& input = h.node("textName");
    auto& run = dynamic_cast<engine::TextField&>(*h.node("textName.text").childAt(0));
    EXPECT_TRUE(run.shownText().starts_with("WWW") && run.shownText().ends_with("\u2026")) << run.shownText();
    // The input and its inner run have separate local coordinates, so both are mapped through
    // their world transforms before their edges are compared.
    engine::Rect nameBox = input.worldTransform().mapRect(input.localBounds());
    // The width comes from the layout, which is the text as drawn. The height of 1 is arbitrary,
    // as only the left and right edges are read.
    engine::Rect drawn = run.worldTransform().mapRect({ 0, 0, run.layout()->size().width, 1 });
    EXPECT_GE(drawn.x, nameBox.x);
    EXPECT_LE(drawn.right(), nameBox.right());
    h.saveIn(1);
    auto& label = dynamic_cast<engine::TextField&>(h.node("telaSalvar.btnSalvar1.labelBotao"));
    EXPECT_EQ(label.text(), wide) << "the slot keeps the whole name";
    std::string shown = label.shownText();
    EXPECT_TRUE(shown.starts_with("WWW")) << shown;
    EXPECT_TRUE(shown.ends_with("\u2026")) << shown;
    // Stops the test here if nothing was laid out, because the next line dereferences the layout.
    ASSERT_NE(label.layout(), nullptr);
    EXPECT_LE(label.layout()->size().width, label.boxWidth());

    // A group button given a long label by a translation keeps it inside its face.
    auto& button = dynamic_cast<ui::Button&>(h.node("menuGrupos.grupos.btnCabelo"));
    button.label().setText("Cabelos compridos e cacheados");
    auto& field = button.label();
    EXPECT_TRUE(field.shownText().ends_with("\u2026")) << field.shownText();
    engine::Rect onButton = field.bounds();
    EXPECT_GE(onButton.x, 0);
    EXPECT_LE(onButton.x + field.layout()->size().width, button.size().width);
}

TEST(Texts, ThePromotionalCardEndsAboveTheControlBarsLabelsAndItsWordsFitInEveryLanguage)
{
    for (const char* language : { "en", "pt", "es", "fr", "de" }) {
        SCOPED_TRACE(language);
        test::AppHarness h(language);
        auto& card = h.clip("telaPropaganda");
        // The top edge of the colour label, with y growing downwards, is the lowest point a part
        // of the card may reach.
        double labels = h.node("controles.label_cor").worldTransform().mapRect(h.node("controles.label_cor").localBounds()).y;
        // Everything but the veil over the whole area: the card, its words and buttons.
        for (std::size_t i = 1; i < card.childCount(); ++i) {
            engine::Node& part = *card.childAt(i);
            // Parts the card is not showing at the moment are skipped, so hidden ones cannot fail
            // the limit.
            if (!card.showsChild(part))
                continue;
            EXPECT_LE(part.bounds().bottom(), labels) << "part " << i;
            if (auto* text = dynamic_cast<engine::TextField*>(&part)) {
                EXPECT_EQ(text->shownText(), text->text()) << "cut short";
                EXPECT_LE(text->layout()->size().height, text->boxHeight()) << text->text();
            }
        }
    }
}

TEST(Texts, EveryTextFitsItsBoxInEveryLanguage)
{
    // Drawn as the app draws them: each field shows its whole text (no ellipsis cuts it), a
    // wrapped one within its box's height, and a button's label inside its face.
    for (texts::Language language : texts::kLanguages) {
        test::AppHarness h(std::string(texts::languageCode(language)));
        for (auto& entry : texts::interfaceTexts()) {
            auto* field = dynamic_cast<engine::TextField*>(&h.node(std::string(entry.path)));
            // The table also names input nodes such as the name field. They are not plain fields,
            // so they are left out here.
            if (!field)
                continue;
            SCOPED_TRACE(std::string(texts::languageCode(language)) + " " + std::string(entry.path));
            ASSERT_NE(field->layout(), nullptr);
            EXPECT_EQ(field->shownText(), field->text()) << "cut short";
            // A box height of zero sets no limit to compare with. Elsewhere half a unit of slack
            // absorbs rounding in the measurement.
            if (field->boxHeight() > 0) {
                EXPECT_LE(field->layout()->size().height, field->boxHeight() + 0.5) << field->text();
            }
            // Applies only to a field called "label" directly under a button, because its bounds
            // are then in the button's own coordinates and can be compared with the face's size.
            if (auto* button = dynamic_cast<ui::Button*>(field->parent()); button && field->name() == "label") {
                engine::Rect onButton = field->bounds();
                EXPECT_GE(onButton.x, 0) << field->text();
                EXPECT_LE(onButton.x + field->layout()->size().width, button->size().width + 0.5) << field->text();
            }
        }
    }
}

TEST(NameField, TypingOverTheDefaultNameReplacesItAndTheLimitIsShownNearIt)
{
    for (const char* language : { "en", "pt", "es", "fr", "de" }) {
        SCOPED_TRACE(language);
        test::AppHarness h(language);
        h.enterEditor();
        auto& field = dynamic_cast<ui::TextInput&>(h.node("textName"));
        h.tap("textName");
        // Nothing is cleared first, so the exact match below holds only if the tap selected the
        // default name for replacement.
        h.stage().textInput({ engine::TextInputEvent::Kind::Commit, "Sir Reginald" });
        EXPECT_EQ(field.text(), "Sir Reginald");
        // A name of the user's own is not selected by the next tap: it is edited.
        h.stage().setFocus(nullptr);
        h.tap("textName");
        EXPECT_FALSE(field.hasSelection());
        // The tap may leave the caret inside the name, so End moves it behind the last letter
        // before more is typed.
        h.stage().key({ engine::Key::End, engine::ModNone });
        h.stage().textInput({ engine::TextInputEvent::Kind::Commit, " of Wyndham" });
        EXPECT_EQ(field.text(), "Sir Reginald of Wyndham");

        auto* left = field.find("remaining");
        ASSERT_NE(left, nullptr);
        auto& count = dynamic_cast<engine::TextField&>(*left);
        EXPECT_TRUE(count.visible()) << "23 of 24 typed";
        // "Sir Reginald" has 12 characters and " of Wyndham" adds 11, which makes 23 and leaves 1
        // of 24. Further down, 20 characters leave 4 and still show the counter, while 12 left
        // keeps it hidden.
        EXPECT_EQ(count.text(), "1");
        // Focus is dropped before the text is set and regained by the tap, so the counter is
        // judged on a fresh entry into the field.
        h.stage().setFocus(nullptr);
        field.setText("Sir Reginald");
        h.tap("textName");
        EXPECT_FALSE(count.visible()) << "far from the limit";
        h.stage().setFocus(nullptr);
        field.setText("Sir Reginald of Wynd");
        h.tap("textName");
        EXPECT_TRUE(count.visible());
        EXPECT_EQ(count.text(), "4");
        h.stage().setFocus(nullptr);
        EXPECT_FALSE(count.visible()) << "only while typing";
    }
}

/*
 * Turns a Message into the text and tone that the notice shows, in English or Portuguese. A
 * constant table holds one row per message, and row() uses the message's own value as the index
 * into it, so the order of the table is checked while compiling. messageText and isAlert read that
 * table. Notices::say and sayWithUndo combine the two with the language held in m_language and
 * pass the result to the notice.
 */
#include "persistence/Messages.h"

#include "ui/Notice.h"

#include <array>

namespace orv::persistence {

namespace {

// The views point at string literals, so a row owns no memory and the whole table can be a
// compile-time constant.
struct Row {
    Message message;
    std::string_view english;
    std::string_view portuguese;
    // Picks the tone of the notice: true gives Tone::Alert, false gives Tone::Info.
    bool alert;
};

// A text that takes a detail ends in a space, because messageText adds nothing between the two. A
// new message needs its row at the position of its enumerator, and the array size raised with it.
constexpr std::array<Row, 23> kMessages { {
    { Message::SaveFailed, "Could not save the character.", "Não foi possível salvar o personagem.", true },
    { Message::SlotUnreadable, "This slot could not be read.", "Não foi possível ler este espaço.", true },
    { Message::CodeInvalid, "This is not a valid character code.", "Este não é um código de personagem válido.", true },
    { Message::CodeTooLong, "This text is too long to be a character code.", "Este texto é longo demais para ser um código de personagem.", true },
    { Message::ImageSaved, "Saved as ", "Salvo como ", false },
    { Message::ImageFailed, "Could not save the image.", "Não foi possível salvar a imagem.", true },
    { Message::SavingUnavailable, "Saving is unavailable while another copy of the app is open.",
        "Não é possível salvar enquanto outra cópia do aplicativo estiver aberta.", true },
    { Message::DropOneFile, "Drop one picture at a time.", "Solte uma imagem de cada vez.", true },
    { Message::DropNotAFile, "Only a picture file can bring back a character.", "Só um arquivo de imagem pode trazer um personagem de volta.", true },
    { Message::DropTooLarge, "This file is too large to be a character picture.", "Este arquivo é grande demais para ser uma imagem de personagem.", true },
    { Message::DropNotPng, "This file is not a PNG picture.", "Este arquivo não é uma imagem PNG.", true },
    { Message::DropBroken, "This picture is damaged and could not be read.", "Esta imagem está danificada e não pôde ser lida.", true },
    { Message::DropNoCode, "This picture holds no character.", "Esta imagem não guarda nenhum personagem.", true },
    { Message::DropCodeInvalid, "The character in this picture is not valid.", "O personagem desta imagem não é válido.", true },
    { Message::DropUnreadable, "This file could not be read.", "Não foi possível ler este arquivo.", true },
    { Message::DropNotHere, "Drop the picture onto the editor.", "Solte a imagem no editor.", true },
    { Message::SavedOver, "Saved over ", "Salvo sobre ", false },
    { Message::SavedInSlot, "Saved in slot ", "Salvo no espaço ", false },
    { Message::SlotChangedElsewhere, "Another copy of the app changed this slot. Nothing was overwritten: the lists show it now.",
        "Outra cópia do aplicativo alterou este espaço. Nada foi substituído: as listas já o mostram.", true },
    { Message::SavesUnreadable, "The saved characters could not be read. The damaged file was kept aside.",
        "Não foi possível ler os personagens salvos. O arquivo danificado foi guardado à parte.", true },
    { Message::ChoosePartFirst, "Choose a part to colour first.", "Escolha primeiro uma parte para colorir.", false },
    { Message::NothingToColour, "This part has nothing to colour there.", "Esta parte não tem nada para colorir aí.", false },
    { Message::Copied, "Copied", "Copiado", false },
} };

// row() indexes without searching, so a row out of place would show another message's text. This
// stops the build instead.
static_assert(
    [] {
        for (std::size_t i = 0; i < kMessages.size(); ++i)
            if (kMessages[i].message != Message(i))
                return false;
        return true;
    }(),
    "the table lists the messages in their order");

// No bounds check: the value must be one that has a row in the table.
const Row& row(Message message) { return kMessages[std::size_t(message)]; }

}

std::string messageText(Message message, texts::Language language, std::string_view detail)
{
    // Any language other than Portuguese gets the English text.
    const Row& r = row(message);
    std::string text(language == texts::Language::Portuguese ? r.portuguese : r.english);
    // With the detail "Images/Bob7.png", "Saved as " becomes "Saved as Images/Bob7.png"; an empty
    // detail leaves the text as it stands.
    return text + std::string(detail);
}

bool isAlert(Message message) { return row(message).alert; }

void Notices::say(Message message, std::string_view detail)
{
    // The text is built here, with the language set at the time of the call.
    m_notice.show(messageText(message, m_language, detail), isAlert(message) ? ui::Notice::Tone::Alert : ui::Notice::Tone::Info);
}

// The undo callback is handed on to the notice and runs later, if at all, so whatever it captures
// must still be alive then.
void Notices::sayWithUndo(Message message, std::string_view detail, std::function<void()> undo)
{
    std::string label = m_language == texts::Language::Portuguese ? "Desfazer" : "Undo";
    m_notice.show(messageText(message, m_language, detail), isAlert(message) ? ui::Notice::Tone::Alert : ui::Notice::Tone::Info,
        ui::Notice::Action { std::move(label), std::move(undo) });
}

}

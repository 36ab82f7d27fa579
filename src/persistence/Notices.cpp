/*
 * Turns a Message into the text and tone that the notice shows, in five languages. A constant
 * table holds one row per message with its phrase in every language, and row() uses the message's
 * value as the index, so the order of the table is checked while compiling. The free functions
 * read the table for a text, a tone or a whole phrase. Notices adds the current interface language
 * and hands the finished text to the notice, with an undo button when the caller supplies a way
 * back.
 */
#include "persistence/Notices.h"

#include "texts/Texts.h"
#include "ui/Notice.h"

#include <array>

namespace orv::persistence {

namespace {

// One message with its tone and its wording. The rows form a compile-time table, so everything in
// here has to be usable in a constant expression.
struct Row {
    Message message;
    // True shows the message in Tone::Alert, false in Tone::Info. In the table, refusals and
    // failures are alerts, while confirmations and the two colouring hints are not.
    bool alert;
    // The texts stand in the order English, Portuguese, Spanish, French, German. A phrase that is
    // completed by a detail ends in a space in each language, since messageText puts nothing in
    // between.
    texts::Phrase text;
};

// English, Portuguese, Spanish, French and German.
constexpr std::array<Row, 23> kMessages { {
    { Message::SaveFailed, true,
        { "Could not save the character.", "Não foi possível salvar o personagem.", "No se pudo guardar el personaje.",
            "Impossible d'enregistrer le personnage.", "Der Charakter konnte nicht gespeichert werden." } },
    { Message::SlotUnreadable, true,
        { "This slot could not be read.", "Não foi possível ler este espaço.", "No se pudo leer este espacio.",
            "Impossible de lire cet emplacement.", "Dieser Platz konnte nicht gelesen werden." } },
    { Message::CodeInvalid, true,
        { "This is not a valid character code.", "Este não é um código de personagem válido.", "Este no es un código de personaje válido.",
            "Ce n'est pas un code de personnage valide.", "Das ist kein gültiger Charaktercode." } },
    { Message::CodeTooLong, true,
        { "This text is too long to be a character code.", "Este texto é longo demais para ser um código de personagem.",
            "Este texto es demasiado largo para ser un código de personaje.", "Ce texte est trop long pour être un code de personnage.",
            "Dieser Text ist zu lang für einen Charaktercode." } },
    { Message::ImageSaved, false, { "Saved as ", "Salvo como ", "Guardado como ", "Enregistré sous ", "Gespeichert als " } },
    { Message::ImageFailed, true,
        { "Could not save the image.", "Não foi possível salvar a imagem.", "No se pudo guardar la imagen.", "Impossible d'enregistrer l'image.",
            "Das Bild konnte nicht gespeichert werden." } },
    { Message::SavingUnavailable, true,
        { "Saving is unavailable while another copy of the app is open.",
            "Não é possível salvar enquanto outra cópia do aplicativo estiver aberta.",
            "No se puede guardar mientras haya otra copia de la app abierta.",
            "Impossible d'enregistrer tant qu'une autre copie de l'appli est ouverte.",
            "Speichern ist nicht möglich, solange eine andere Kopie der App geöffnet ist." } },
    { Message::DropOneFile, true,
        { "Drop one picture at a time.", "Solte uma imagem de cada vez.", "Suelta las imágenes de una en una.", "Déposez une image à la fois.",
            "Lass immer nur ein Bild fallen." } },
    { Message::DropNotAFile, true,
        { "Only a picture file can bring back a character.", "Só um arquivo de imagem pode trazer um personagem de volta.",
            "Solo un archivo de imagen puede traer de vuelta a un personaje.", "Seul un fichier image peut ramener un personnage.",
            "Nur eine Bilddatei kann einen Charakter zurückbringen." } },
    { Message::DropTooLarge, true,
        { "This file is too large to be a character picture.", "Este arquivo é grande demais para ser uma imagem de personagem.",
            "Este archivo es demasiado grande para ser una imagen de personaje.", "Ce fichier est trop gros pour être une image de personnage.",
            "Diese Datei ist zu groß für ein Charakterbild." } },
    { Message::DropNotPng, true,
        { "This file is not a PNG picture.", "Este arquivo não é uma imagem PNG.", "Este archivo no es una imagen PNG.",
            "Ce fichier n'est pas une image PNG.", "Diese Datei ist kein PNG-Bild." } },
    { Message::DropBroken, true,
        { "This picture is damaged and could not be read.", "Esta imagem está danificada e não pôde ser lida.",
            "Esta imagen está dañada y no se pudo leer.", "Cette image est abîmée et n'a pas pu être lue.",
            "Dieses Bild ist beschädigt und konnte nicht gelesen werden." } },
    { Message::DropNoCode, true,
        { "This picture holds no character.", "Esta imagem não guarda nenhum personagem.", "Esta imagen no guarda ningún personaje.",
            "Cette image ne contient aucun personnage.", "Dieses Bild enthält keinen Charakter." } },
    { Message::DropCodeInvalid, true,
        { "The character in this picture is not valid.", "O personagem desta imagem não é válido.", "El personaje de esta imagen no es válido.",
            "Le personnage de cette image n'est pas valide.", "Der Charakter in diesem Bild ist ungültig." } },
    { Message::DropUnreadable, true,
        { "This file could not be read.", "Não foi possível ler este arquivo.", "No se pudo leer este archivo.", "Impossible de lire ce fichier.",
            "Diese Datei konnte nicht gelesen werden." } },
    { Message::DropNotHere, true,
        { "Drop the picture onto the editor.", "Solte a imagem no editor.", "Suelta la imagen sobre el editor.", "Déposez l'image sur l'éditeur.",
            "Lass das Bild auf den Editor fallen." } },
    { Message::SavedOver, false, { "Saved over ", "Salvo sobre ", "Guardado sobre ", "Enregistré à la place de ", "Gespeichert anstelle von " } },
    { Message::SavedInSlot, false, { "Saved in slot ", "Salvo no espaço ", "Guardado en el espacio ", "Enregistré dans l'emplacement ", "Gespeichert auf Platz " } },
    { Message::SlotChangedElsewhere, true,
        { "Another copy of the app changed this slot. Nothing was overwritten: the lists show it now.",
            "Outra cópia do aplicativo alterou este espaço. Nada foi substituído: as listas já o mostram.",
            "Otra copia de la app cambió este espacio. No se sobrescribió nada: las listas ya lo muestran.",
            "Une autre copie de l'appli a modifié cet emplacement. Rien n'a été écrasé : les listes l'affichent maintenant.",
            "Eine andere Kopie der App hat diesen Platz geändert. Nichts wurde überschrieben: Die Listen zeigen ihn jetzt." } },
    { Message::SavesUnreadable, true,
        { "The saved characters could not be read. The damaged file was kept aside.",
            "Não foi possível ler os personagens salvos. O arquivo danificado foi guardado à parte.",
            "No se pudieron leer los personajes guardados. El archivo dañado se guardó aparte.",
            "Impossible de lire les personnages enregistrés. Le fichier abîmé a été mis de côté.",
            "Die gespeicherten Charaktere konnten nicht gelesen werden. Die beschädigte Datei wurde beiseitegelegt." } },
    { Message::ChoosePartFirst, false,
        { "Choose a part to colour first.", "Escolha primeiro uma parte para colorir.", "Elige primero una parte para colorear.",
            "Choisissez d'abord une partie à colorer.", "Wähle zuerst ein Teil zum Einfärben." } },
    { Message::NothingToColour, false,
        { "This part has nothing to colour there.", "Esta parte não tem nada para colorir aí.", "Esta parte no tiene nada que colorear ahí.",
            "Cette partie n'a rien à colorer ici.", "Dieses Teil hat dort nichts zum Einfärben." } },
    { Message::Copied, false, { "Copied", "Copiado", "Copiado", "Copié", "Kopiert" } },
} };

// Checks at compile time that row i holds the message whose value is i, which row() relies on.
// Swapping two rows, or putting an enumerator in the middle without its row, stops the build here
// rather than showing the wrong text. A row left out while the size stays at 23 is caught too: the
// last element would be zero-filled and carry SaveFailed, value 0, at index 22.
static_assert(
    [] {
        for (std::size_t i = 0; i < kMessages.size(); ++i)
            if (kMessages[i].message != Message(i))
                return false;
        return true;
    }(),
    "the table lists the messages in their order");

// A direct index: DropNotPng has the value 10 and so takes the eleventh row. There is no bounds
// check, so a number cast to Message must be below messageCount().
const Row& row(Message message) { return kMessages[std::size_t(message)]; }

}

// Builds a new string on each call, so the result depends neither on the table nor on the life of
// the detail's buffer.
std::string messageText(Message message, texts::Language language, std::string_view detail)
{
    const Row& r = row(message);
    // Copied into a string because the detail is joined to it below.
    std::string text(r.text.in(language));
    // The detail goes straight onto the end: SavedInSlot with "7" gives "Saved in slot 7" in
    // English and "Gespeichert auf Platz 7" in German. The detail itself is not translated, and
    // with an empty one the phrase stays as it is.
    return text + std::string(detail);
}

bool isAlert(Message message) { return row(message).alert; }

// The reference points into the constant table, so it stays valid for the whole run and can be
// kept.
const texts::Phrase& messagePhrase(Message message) { return row(message).text; }

// The values run from 0 without gaps, so Message(0) up to Message(messageCount() - 1) visits each
// message once; with 23 rows the last is Message(22), Copied.
std::size_t messageCount() { return kMessages.size(); }

// Text and tone both come from the message, so a caller cannot show a failure in the tone of a
// confirmation.
void Notices::say(Message message, std::string_view detail)
{
    // The language is read at this moment, so a later setLanguage counts for the messages said
    // after it.
    m_notice.show(messageText(message, m_language, detail), isAlert(message) ? ui::Notice::Tone::Alert : ui::Notice::Tone::Info);
}

// Works as say does, with a button added. The callback is moved into the notice's action and may
// run well after this returns, so it should hold copies of what it needs, and any object it points
// to must outlive it.
void Notices::sayWithUndo(Message message, std::string_view detail, std::function<void()> undo)
{
    // The button's label stands apart from the table because it is not a message: it has no tone
    // and no enumerator. Its languages come in the same order as in the rows.
    constexpr texts::Phrase kUndo { "Undo", "Desfazer", "Deshacer", "Annuler", "Rückgängig" };
    // The label follows the same m_language as the message, so the button and the text beside it
    // agree.
    std::string label(kUndo.in(m_language));
    m_notice.show(messageText(message, m_language, detail), isAlert(message) ? ui::Notice::Tone::Alert : ui::Notice::Tone::Info,
        ui::Notice::Action { std::move(label), std::move(undo) });
}

}

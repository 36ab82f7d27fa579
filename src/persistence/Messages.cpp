#include "persistence/Messages.h"

#include "ui/Notice.h"

#include <array>

namespace orv::persistence {

namespace {

struct Row {
    Message message;
    std::string_view english;
    std::string_view portuguese;
    bool alert;
};

constexpr std::array<Row, 6> kMessages { {
    { Message::SaveFailed, "Could not save the character.", "Não foi possível salvar o personagem.", true },
    { Message::SlotUnreadable, "This slot could not be read.", "Não foi possível ler este espaço.", true },
    { Message::CodeInvalid, "This is not a valid character code.", "Este não é um código de personagem válido.", true },
    { Message::ImageSaved, "Saved as ", "Salvo como ", false },
    { Message::ImageFailed, "Could not save the image.", "Não foi possível salvar a imagem.", true },
    { Message::SavingUnavailable, "Saving is unavailable while another copy of the app is open.",
        "Não é possível salvar enquanto outra cópia do aplicativo estiver aberta.", true },
} };

const Row& row(Message message) { return kMessages[std::size_t(message)]; }

}

std::string messageText(Message message, platform::Language language, std::string_view detail)
{
    const Row& r = row(message);
    std::string text(language == platform::Language::Portuguese ? r.portuguese : r.english);
    return text + std::string(detail);
}

bool isAlert(Message message) { return row(message).alert; }

void Notices::say(Message message, std::string_view detail)
{
    m_notice.show(messageText(message, m_language, detail), isAlert(message) ? ui::Notice::Tone::Alert : ui::Notice::Tone::Info);
}

}

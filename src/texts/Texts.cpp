#include "texts/Texts.h"

#include <array>

namespace orv::texts {

namespace {

// Texts that several fields show, written once.
constexpr std::string_view kBackEn = "Back", kBackPt = "Voltar";
constexpr std::string_view kQuestionEn = "All unsaved information will be lost. Are you sure you want to proceed?";
constexpr std::string_view kQuestionPt = "Todas as informações não salvas serão perdidas. Tem certeza que deseja prosseguir?";
constexpr std::string_view kYesEn = "Yes", kYesPt = "Sim";
constexpr std::string_view kNoEn = "No", kNoPt = "Não";
constexpr std::string_view kComingSoonEn = "Coming Soon", kComingSoonPt = "Em Breve";
constexpr std::string_view kNewCharacterEn = "New Character", kNewCharacterPt = "Novo Personagem";
constexpr std::string_view kCreditsEn = "Credits", kCreditsPt = "Créditos";

// The model screen's buttons and the load screen's picture name the six models alike.
constexpr std::string_view kGuerreiroMEn = "Male Warrior", kGuerreiroMPt = "Guerreiro";
constexpr std::string_view kGuerreiroFEn = "Female Warrior", kGuerreiroFPt = "Guerreira";
constexpr std::string_view kMagoMEn = "Male Wizard", kMagoMPt = "Mago";
constexpr std::string_view kMagoFEn = "Female Wizard", kMagoFPt = "Maga";
constexpr std::string_view kLadinoMEn = "Male Rogue", kLadinoMPt = "Ladino";
constexpr std::string_view kLadinoFEn = "Female Rogue", kLadinoFPt = "Ladina";

// The same six lines in both languages.
constexpr std::string_view kCreditsText = "Programação:\n Ana Tolvane \n\n Arte:\n Bruno Vael \n Carla Mendes";

// Screen by screen, in the order the texts are written.
constexpr auto kTexts = std::to_array<TextEntry>({
    { "telaIniciar.titulo.titulo", "Orvandel", "Orvandel" },
    { "telaIniciar.titulo.subtitulo", "Tolvane", "Tolvane" },
    { "telaIniciar.btnIniciar.iniciar", "Touch \n to Start", "Toque \n para Iniciar" },
    { "telaIniciar.btnContinuar.label", "Continue", "Continuar" },

    { "telaModelos.instrucoes", "Select a pose to create your character.", "Selecione uma pose para criar seu personagem." },
    { "telaModelos.btnModeloGuerreiroM.label", kGuerreiroMEn, kGuerreiroMPt },
    { "telaModelos.btnModeloGuerreiroF.label", kGuerreiroFEn, kGuerreiroFPt },
    { "telaModelos.btnModeloMagoM.label", kMagoMEn, kMagoMPt },
    { "telaModelos.btnModeloMagoF.label", kMagoFEn, kMagoFPt },
    { "telaModelos.btnModeloLadinoM.label", kLadinoMEn, kLadinoMPt },
    { "telaModelos.btnModeloLadinoF.label", kLadinoFEn, kLadinoFPt },
    { "telaModelos.label1", kComingSoonEn, kComingSoonPt },
    { "telaModelos.label2", kComingSoonEn, kComingSoonPt },
    { "telaModelos.btnVoltar.label", kBackEn, kBackPt },

    { "telaCarregar.btnModeloGuerreiroM.label", kGuerreiroMEn, kGuerreiroMPt },
    { "telaCarregar.btnModeloGuerreiroF.label", kGuerreiroFEn, kGuerreiroFPt },
    { "telaCarregar.btnModeloMagoM.label", kMagoMEn, kMagoMPt },
    { "telaCarregar.btnModeloMagoF.label", kMagoFEn, kMagoFPt },
    { "telaCarregar.btnModeloLadinoM.label", kLadinoMEn, kLadinoMPt },
    { "telaCarregar.btnModeloLadinoF.label", kLadinoFEn, kLadinoFPt },
    { "telaCarregar.btnNovo.label", kNewCharacterEn, kNewCharacterPt },
    { "telaCarregar.label2", "Open File:", "Abrir Arquivo:" },
    { "telaCarregar.btnVoltar.label", kBackEn, kBackPt },

    { "telaSalvar.instrucoes", "Select a slot to save your character.", "Selecione um espaço para salvar seu personagem." },
    { "telaSalvar.btnVoltar.label", kBackEn, kBackPt },

    { "telaExportar.instrucoes",
        "Your character's image will be saved in the 'Images' folder inside your memory card, so be sure to "
        "enable the permissions on the storage in your phone settings:",
        "As imagens serão salvas na pasta 'Images' dentro do seu cartão de memória, por isso lembre-se de "
        "ativar as permissões no cartão de memória nas configurações do seu smartphone:" },
    { "telaExportar.txtExportar", "Storage", "Memória" },
    { "telaExportar.btnExportarAjuda.label", "Image Help", "Ajuda com Imagem" },
    { "telaExportar.btnRetrato.label", "Portrait", "Retrato" },
    { "telaExportar.btnToken.label", "Token", "Token" },
    { "telaExportar.btnVoltar.label", kBackEn, kBackPt },

    { "telaCreditos.label", kCreditsEn, kCreditsPt },
    { "telaCreditos.txtCreditos", kCreditsText, kCreditsText },
    { "telaCreditos.btnVoltar.label", kBackEn, kBackPt },

    { "telaCodigo.instrucoes", "Enter the code or copy it to use later.", "Insira o código ou copie para utilizar depois." },
    { "telaCodigo.btnCopiarCodigo.label", "Copy", "Copiar" },
    { "telaCodigo.btnColarCodigo.label", "Paste", "Colar" },
    { "telaCodigo.btnUsarCodigo.label", "Use Code", "Usar Código" },
    { "telaCodigo.txtQrCodigo", "Scan with another phone to bring this hero there. Tap the code to enlarge it.",
        "Escaneie com outro celular para levar este herói até lá. Toque no código para ampliá-lo." },
    { "telaCodigo.txtQrLongo", "This hero's code is too long for a QR code. Copy it to share it as text.",
        "O código deste herói é longo demais para um QR code. Copie-o para compartilhá-lo como texto." },
    { "telaCodigo.qrAmpliado.txtFecharQr", "Tap to close", "Toque para fechar" },
    { "telaCodigo.btnVoltar.label", kBackEn, kBackPt },

    { "telaNovo.instrucoes", kQuestionEn, kQuestionPt },
    { "telaNovo.btnSim.label", kYesEn, kYesPt },
    { "telaNovo.btnNao.label", kNoEn, kNoPt },
    { "telaAviso.instrucoes", kQuestionEn, kQuestionPt },
    { "telaAviso.btnSim.label", kYesEn, kYesPt },
    { "telaAviso.btnNao.label", kNoEn, kNoPt },
    { "telaSair.instrucoes", kQuestionEn, kQuestionPt },
    { "telaSair.btnSim.label", kYesEn, kYesPt },
    { "telaSair.btnNao.label", kNoEn, kNoPt },

    { "menu.btnNovo.label", kNewCharacterEn, kNewCharacterPt },
    { "menu.btnSalvar.label", "Save Character", "Salvar Personagem" },
    { "menu.btnAviso.label", "Load Character", "Abrir Personagem" },
    { "menu.btnCodigo.label", "Password", "Código" },
    { "menu.btnExportar.label", "Export Image", "Exportar Imagem" },
    { "menu.btnAjuda.label", "Help", "Ajuda" },
    { "menu.btnCreditos.label", kCreditsEn, kCreditsPt },
    { "menu.btnSair.label", "Exit", "Sair" },

    { "textName", "Name", "Nome" },
    { "controles.label_cor", "Colors:", "Cores:" },
    { "controles.label_tamanho", "Size:", "Tamanho:" },
    { "label_itens", "Items:", "Itens:" },

    { "menuGrupos.grupos.btnPele.label", "Skin", "Pele" },
    { "menuGrupos.grupos.btnRosto.label", "Face", "Rosto" },
    { "menuGrupos.grupos.btnSobrancelhas.label", "Eyebrows", "Sobrancelhas" },
    { "menuGrupos.grupos.btnOlhos.label", "Eyes", "Olhos" },
    { "menuGrupos.grupos.btnNariz.label", "Nose", "Nariz" },
    { "menuGrupos.grupos.btnBoca.label", "Mouth", "Boca" },
    { "menuGrupos.grupos.btnOrelhas.label", "Ears", "Orelhas" },
    { "menuGrupos.grupos.btnTesta.label", "Forehead", "Testa" },
    { "menuGrupos.grupos.btnCabelo.label", "Hair", "Cabelo" },
    { "menuGrupos.grupos.btnBigode.label", "Moustache", "Bigode" },
    { "menuGrupos.grupos.btnBarba.label", "Beard", "Barba" },
    { "menuGrupos.grupos.btnMascara.label", "Mask", "Máscara" },
    { "menuGrupos.grupos.btnElmo.label", "Helmet", "Elmo" },
    { "menuGrupos.grupos.btnPescoco.label", "Neck", "Pescoço" },
    { "menuGrupos.grupos.btnOmbrod.label", "R. Shoulder", "Ombro D." },
    { "menuGrupos.grupos.btnOmbroe.label", "L. Shoulder", "Ombro E." },
    { "menuGrupos.grupos.btnOmbros.label", "Shoulders", "Ombros" },
    { "menuGrupos.grupos.btnCamisa.label", "Shirt", "Camisa" },
    { "menuGrupos.grupos.btnBracod.label", "Right Arm", "Braço D." },
    { "menuGrupos.grupos.btnBracoe.label", "Left Arm", "Braço E." },
    { "menuGrupos.grupos.btnBracos.label", "Arms", "Braços" },
    { "menuGrupos.grupos.btnPeitoral.label", "Chest", "Peitoral" },
    { "menuGrupos.grupos.btnAnted.label", "R. Forearm", "Ante. D." },
    { "menuGrupos.grupos.btnAntee.label", "L. Forearm", "Ante. E." },
    { "menuGrupos.grupos.btnAntes.label", "Forearms", "Antebraços" },
    { "menuGrupos.grupos.btnCotovelod.label", "R. Elbow", "Cotovelo D." },
    { "menuGrupos.grupos.btnCotoveloe.label", "L. Elbow", "Cotovelo E." },
    { "menuGrupos.grupos.btnCotovelos.label", "Elbows", "Cotovelos" },
    { "menuGrupos.grupos.btnMaod.label", "R. Hand", "Mão D." },
    { "menuGrupos.grupos.btnMaoe.label", "L. Hand", "Mão E." },
    { "menuGrupos.grupos.btnMaos.label", "Hands", "Mãos" },
    { "menuGrupos.grupos.btnCintura.label", "Waist", "Cintura" },
    { "menuGrupos.grupos.btnCalca.label", "Pants", "Calça" },
    { "menuGrupos.grupos.btnCalcaf.label", "Overpants", "Calça F." },
    { "menuGrupos.grupos.btnJoelhod.label", "R. Knee", "Joelho D." },
    { "menuGrupos.grupos.btnJoelhoe.label", "L. Knee", "Joelho E." },
    { "menuGrupos.grupos.btnJoelhos.label", "Knees", "Joelhos" },
    { "menuGrupos.grupos.btnPed.label", "R. Foot", "Pé D." },
    { "menuGrupos.grupos.btnPee.label", "L. Foot", "Pé E." },
    { "menuGrupos.grupos.btnPes.label", "Feet", "Pés" },
    { "menuGrupos.grupos.btnPedf.label", "R. Overfoot", "Canela D." },
    { "menuGrupos.grupos.btnPeef.label", "L. Overfoot", "Canela E." },
    { "menuGrupos.grupos.btnPesf.label", "Overfeet", "Canelas" },
    { "menuGrupos.grupos.btnCostas.label", "Back", "Costas" },
    { "menuGrupos.grupos.btnAsas.label", "Wings", "Asas" },
    { "menuGrupos.grupos.btnApendice.label", "Tail", "Apêndice" },
    { "menuGrupos.grupos.btnItemd.label", "Right Item", "Item D." },
    { "menuGrupos.grupos.btnIteme.label", "Left Item", "Item E." },
    { "menuGrupos.grupos.btnCenario.label", "Background", "Cenário" },
});


}


std::span<const TextEntry> interfaceTexts() { return kTexts; }

std::string_view helpPath(Language l) { return l == Language::Portuguese ? "/ajuda.html" : "/ajuda_eng.html"; }

std::string_view exportHelpPath(Language l) { return l == Language::Portuguese ? "/salvar.html" : "/salvar_eng.html"; }

std::string_view promotionFrame(Language l) { return l == Language::Portuguese ? "pt" : "en"; }

std::string englishText(std::string_view path)
{
    for (const auto& entry : interfaceTexts()) {
        if (entry.path == path)
            return std::string(entry.english);
    }
    return {};
}

}

/*
 * Keeps the wording of the interface in five languages in one table fixed at compile time, and
 * answers a few lookups that depend on the language. Wording needed in several places is a Phrase,
 * which shared() joins to a field path to make a table row; other rows spell out their texts in
 * place. Callers walk the rows through interfaceTexts() and pick a language with TextEntry::in,
 * while englishText() searches the same rows by path. The help paths and the promotion frame are
 * worked out from the language alone, without the table. Nothing here changes at run time, so the
 * functions can be called in any order.
 */
#include "texts/Texts.h"

#include <array>

namespace orv::texts {

namespace {

// Texts that several fields show, written once.
constexpr Phrase kBack { "Back", "Voltar", "Volver", "Retour", "Zurück" };
// Stands under three different titles, those of telaNovo, telaAviso and telaSair, so the wording
// must not name the action: starting anew, opening a saved character and leaving all ask it. The
// strings are told apart only by position, in the order English, Portuguese, Spanish, French,
// German. Dropping the comma after one would still compile: the two neighbours would join into one
// text, the later ones would move up a language, and German would be left empty, which Phrase::in
// then shows as English.
constexpr Phrase kQuestion { "All unsaved information will be lost. Are you sure you want to proceed?",
    "Todas as informações não salvas serão perdidas. Tem certeza que deseja prosseguir?",
    "Se perderá todo lo que no hayas guardado. ¿Seguro que quieres continuar?",
    "Tout ce qui n'est pas enregistré sera perdu. Voulez-vous vraiment continuer ?",
    "Alles, was nicht gespeichert ist, geht verloren. Möchtest du wirklich fortfahren?" };
// Answers kQuestion on the same three screens, so the question has to remain one that yes or no
// can answer in each language.
constexpr Phrase kYes { "Yes", "Sim", "Sí", "Oui", "Ja" };
// English and Spanish are both "No", yet both are written out: an empty Spanish text would look
// the same on screen through the fallback to English, but Phrase::complete() would then return
// false.
constexpr Phrase kNo { "No", "Não", "No", "Non", "Nein" };
// Fills both telaModelos.label1 and telaModelos.label2. A row names a single field, so the same
// words in two fields take two rows.
constexpr Phrase kComingSoon { "Coming Soon", "Em Breve", "Próximamente", "Bientôt", "Demnächst" };
// The button label in the menu and on telaCarregar. The title of telaNovo is a separate text
// written in its own row, so rewording this phrase leaves that title as it was, even in French,
// where the two differ only by the question mark.
constexpr Phrase kNewCharacter { "New Character", "Novo Personagem", "Nuevo personaje", "Nouveau personnage", "Neuer Charakter" };
// Used for the menu button and for the label of telaCreditos, so the button and the screen it is
// named after change together. The list of names is a text of its own, kCreditsText.
constexpr Phrase kCredits { "Credits", "Créditos", "Créditos", "Crédits", "Mitwirkende" };

// The model screen's buttons and the load screen's picture name the six models alike.
constexpr Phrase kGuerreiroM { "Male Warrior", "Guerreiro", "Guerrero", "Guerrier", "Krieger" };
// English marks the sex with a separate word, while the other four languages change the noun
// itself (Guerrier, Guerrière; Krieger, Kriegerin). That is why each model has a whole phrase
// instead of one put together from a shared noun and a prefix.
constexpr Phrase kGuerreiroF { "Female Warrior", "Guerreira", "Guerrera", "Guerrière", "Kriegerin" };
// Portuguese and Spanish agree here and in the female form, but each keeps its own place: leaving
// one out would shift French and German into the wrong languages.
constexpr Phrase kMagoM { "Male Wizard", "Mago", "Mago", "Magicien", "Magier" };
constexpr Phrase kMagoF { "Female Wizard", "Maga", "Maga", "Magicienne", "Magierin" };
// The constant follows the Portuguese word, as do the paths it is used with. Rewording a
// translation therefore calls for no renaming, whereas changing a path would make its row point at
// another field.
constexpr Phrase kLadinoM { "Male Rogue", "Ladino", "Pícaro", "Roublard", "Schurke" };
constexpr Phrase kLadinoF { "Female Rogue", "Ladina", "Pícara", "Roublarde", "Schurkin" };

// The same six lines in every language.
constexpr std::string_view kCreditsText = "Programação:\n Ana Tolvane \n\n Arte:\n Bruno Vael \n Carla Mendes";

// Builds a table row from a path and a phrase used more than once. It is constexpr because kTexts
// is a constant and each of its rows must be computable at compile time. Use it only where all
// five languages agree: the row for btnCostas is also "Back" in English, but means the body part
// (Costas, Espalda, Dos, Rücken), so it has its own texts instead of kBack. For example,
// shared("menu.btnNovo.label", kNewCharacter) gives a row whose in(Language::French) is "Nouveau
// personnage".
constexpr TextEntry shared(std::string_view path, const Phrase& p)
{
    // The order must match the members of TextEntry, because all six are string views and a
    // swapped pair would compile and show the wrong language. Only the views are copied, not the
    // characters, so the path and the phrase's texts must outlive the row; the string literals
    // used here last for the whole program.
    return { path, p.english, p.portuguese, p.spanish, p.french, p.german };
}

// Screen by screen, in the order the texts are written: the path, then English,
// Portuguese, Spanish, French and German.
constexpr auto kTexts = std::to_array<TextEntry>({
    { "telaIniciar.titulo.titulo", "Orvandel", "Orvandel", "Orvandel", "Orvandel", "Orvandel" },
    { "telaIniciar.titulo.subtitulo", "Tolvane", "Tolvane", "Tolvane", "Tolvane", "Tolvane" },
    { "telaIniciar.btnIniciar.iniciar", "Touch \n to Start", "Toque \n para Iniciar", "Toca \n para empezar", "Touchez \n pour commencer",
        "Tippen \n zum Starten" },
    { "telaIniciar.btnContinuar.label", "Continue", "Continuar", "Continuar", "Continuer", "Weiter" },
    { "telaIniciar.creditos", "by Ana Tolvane", "por Ana Tolvane", "por Ana Tolvane", "par Ana Tolvane", "von Ana Tolvane" },

    { "telaModelos.instrucoes", "Select a pose to create your character.", "Selecione uma pose para criar seu personagem.",
        "Elige una pose para crear tu personaje.", "Choisissez une pose pour créer votre personnage.",
        "Wähle eine Pose, um deinen Charakter zu erschaffen." },
    shared("telaModelos.btnModeloGuerreiroM.label", kGuerreiroM),
    shared("telaModelos.btnModeloGuerreiroF.label", kGuerreiroF),
    shared("telaModelos.btnModeloMagoM.label", kMagoM),
    shared("telaModelos.btnModeloMagoF.label", kMagoF),
    shared("telaModelos.btnModeloLadinoM.label", kLadinoM),
    shared("telaModelos.btnModeloLadinoF.label", kLadinoF),
    shared("telaModelos.label1", kComingSoon),
    shared("telaModelos.label2", kComingSoon),
    shared("telaModelos.btnVoltar.label", kBack),

    shared("telaCarregar.btnModeloGuerreiroM.label", kGuerreiroM),
    shared("telaCarregar.btnModeloGuerreiroF.label", kGuerreiroF),
    shared("telaCarregar.btnModeloMagoM.label", kMagoM),
    shared("telaCarregar.btnModeloMagoF.label", kMagoF),
    shared("telaCarregar.btnModeloLadinoM.label", kLadinoM),
    shared("telaCarregar.btnModeloLadinoF.label", kLadinoF),
    shared("telaCarregar.btnNovo.label", kNewCharacter),
    { "telaCarregar.label2", "Open File:", "Abrir Arquivo:", "Abrir archivo:", "Ouvrir un fichier :", "Datei öffnen:" },
    shared("telaCarregar.btnVoltar.label", kBack),

    { "telaSalvar.instrucoes", "Select a slot to save your character.", "Selecione um espaço para salvar seu personagem.",
        "Elige un espacio para guardar tu personaje.", "Choisissez un emplacement pour enregistrer votre personnage.",
        "Wähle einen Platz, um deinen Charakter zu speichern." },
    shared("telaSalvar.btnVoltar.label", kBack),

    { "telaExportar.instrucoes",
        "Your character's image will be saved in the 'Images' folder inside your memory card, so be sure to "
        "enable the permissions on the storage in your phone settings:",
        "As imagens serão salvas na pasta 'Images' dentro do seu cartão de memória, por isso lembre-se de "
        "ativar as permissões no cartão de memória nas configurações do seu smartphone:",
        "La imagen de tu personaje se guardará en la carpeta 'Images' de tu tarjeta de memoria, así que "
        "activa el permiso de almacenamiento en los ajustes de tu teléfono:",
        "L'image de votre personnage sera enregistrée dans le dossier 'Images' de votre carte mémoire : "
        "autorisez l'accès au stockage dans les réglages de votre téléphone :",
        "Das Bild deines Charakters wird im Ordner 'Images' auf deiner Speicherkarte gespeichert. "
        "Erlaube dafür in den Einstellungen deines Handys den Zugriff auf den Speicher:" },
    { "telaExportar.txtExportar", "Storage", "Memória", "Almacenamiento", "Stockage", "Speicher" },
    { "telaExportar.btnExportarAjuda.label", "Image Help", "Ajuda com Imagem", "Ayuda de imagen", "Aide pour l'image", "Hilfe zum Bild" },
    { "telaExportar.btnRetrato.label", "Portrait", "Retrato", "Retrato", "Portrait", "Porträt" },
    { "telaExportar.btnToken.label", "Token", "Token", "Ficha", "Jeton", "Spielmarke" },
    shared("telaExportar.btnVoltar.label", kBack),

    shared("telaCreditos.label", kCredits),
    { "telaCreditos.txtCreditos", kCreditsText, kCreditsText, kCreditsText, kCreditsText, kCreditsText },
    shared("telaCreditos.btnVoltar.label", kBack),

    { "telaCodigo.instrucoes", "Enter the code or copy it to use later.", "Insira o código ou copie para utilizar depois.",
        "Introduce el código o cópialo para usarlo más tarde.", "Saisissez le code ou copiez-le pour plus tard.",
        "Gib den Code ein oder kopiere ihn für später." },
    { "telaCodigo.btnCopiarCodigo.label", "Copy", "Copiar", "Copiar", "Copier", "Kopieren" },
    { "telaCodigo.btnColarCodigo.label", "Paste", "Colar", "Pegar", "Coller", "Einfügen" },
    { "telaCodigo.btnUsarCodigo.label", "Use Code", "Usar Código", "Usar código", "Utiliser", "Code nutzen" },
    { "telaCodigo.txtQrCodigo", "Scan with another phone to bring this hero there. Tap the code to enlarge it.",
        "Escaneie com outro celular para levar este herói até lá. Toque no código para ampliá-lo.",
        "Escanéalo con otro teléfono para llevar allí a este héroe. Toca el código para ampliarlo.",
        "Scannez-le avec un autre téléphone pour y emmener ce héros. Touchez le code pour l'agrandir.",
        "Scanne ihn mit einem anderen Handy, um diesen Helden mitzunehmen. Tippe auf den Code, um ihn zu vergrößern." },
    { "telaCodigo.txtQrLongo", "This hero's code is too long for a QR code. Copy it to share it as text.",
        "O código deste herói é longo demais para um QR code. Copie-o para compartilhá-lo como texto.",
        "El código de este héroe es demasiado largo para un código QR. Cópialo para compartirlo como texto.",
        "Le code de ce héros est trop long pour un code QR. Copiez-le pour le partager en texte.",
        "Der Code dieses Helden ist zu lang für einen QR-Code. Kopiere ihn, um ihn als Text zu teilen." },
    { "telaCodigo.qrAmpliado.txtFecharQr", "Tap to close", "Toque para fechar", "Toca para cerrar", "Touchez pour fermer",
        "Zum Schließen tippen" },
    shared("telaCodigo.btnVoltar.label", kBack),

    { "telaNovo.titulo", "Start a new character?", "Começar um novo personagem?", "¿Empezar un personaje nuevo?",
        "Nouveau personnage ?", "Einen neuen Charakter beginnen?" },
    shared("telaNovo.instrucoes", kQuestion),
    shared("telaNovo.btnSim.label", kYes),
    shared("telaNovo.btnNao.label", kNo),
    { "telaAviso.titulo", "Open a saved character?", "Abrir um personagem salvo?", "¿Abrir un personaje guardado?",
        "Ouvrir un personnage ?", "Gespeicherten Charakter öffnen?" },
    shared("telaAviso.instrucoes", kQuestion),
    shared("telaAviso.btnSim.label", kYes),
    shared("telaAviso.btnNao.label", kNo),
    { "telaSair.titulo", "Exit to the start screen?", "Sair para a tela inicial?", "¿Salir a la pantalla de inicio?",
        "Revenir à l'écran d'accueil ?", "Zurück zum Startbildschirm?" },
    shared("telaSair.instrucoes", kQuestion),
    shared("telaSair.btnSim.label", kYes),
    shared("telaSair.btnNao.label", kNo),

    shared("menu.btnNovo.label", kNewCharacter),
    { "menu.btnSalvar.label", "Save Character", "Salvar Personagem", "Guardar personaje", "Enregistrer", "Charakter speichern" },
    { "menu.btnAviso.label", "Load Character", "Abrir Personagem", "Cargar personaje", "Charger", "Charakter laden" },
    { "menu.btnCodigo.label", "Password", "Código", "Código", "Code", "Code" },
    { "menu.btnExportar.label", "Export Image", "Exportar Imagem", "Exportar imagen", "Exporter l'image", "Bild exportieren" },
    { "menu.btnAjuda.label", "Help", "Ajuda", "Ayuda", "Aide", "Hilfe" },
    shared("menu.btnCreditos.label", kCredits),
    { "menu.btnSair.label", "Exit", "Sair", "Salir", "Quitter", "Beenden" },

    { "textName", "Name", "Nome", "Nombre", "Nom", "Name" },
    { "controles.label_cor", "Colors:", "Cores:", "Colores:", "Couleurs :", "Farben:" },
    { "controles.label_tamanho", "Size:", "Tamanho:", "Tamaño:", "Taille :", "Größe:" },
    { "label_itens", "Items:", "Itens:", "Objetos:", "Objets :", "Teile:" },

    { "menuGrupos.grupos.btnPele.label", "Skin", "Pele", "Piel", "Peau", "Haut" },
    { "menuGrupos.grupos.btnRosto.label", "Face", "Rosto", "Cara", "Visage", "Gesicht" },
    { "menuGrupos.grupos.btnSobrancelhas.label", "Eyebrows", "Sobrancelhas", "Cejas", "Sourcils", "Brauen" },
    { "menuGrupos.grupos.btnOlhos.label", "Eyes", "Olhos", "Ojos", "Yeux", "Augen" },
    { "menuGrupos.grupos.btnNariz.label", "Nose", "Nariz", "Nariz", "Nez", "Nase" },
    { "menuGrupos.grupos.btnBoca.label", "Mouth", "Boca", "Boca", "Bouche", "Mund" },
    { "menuGrupos.grupos.btnOrelhas.label", "Ears", "Orelhas", "Orejas", "Oreilles", "Ohren" },
    { "menuGrupos.grupos.btnTesta.label", "Forehead", "Testa", "Frente", "Front", "Stirn" },
    { "menuGrupos.grupos.btnCabelo.label", "Hair", "Cabelo", "Pelo", "Cheveux", "Haare" },
    { "menuGrupos.grupos.btnBigode.label", "Moustache", "Bigode", "Bigote", "Moustache", "Schnurrbart" },
    { "menuGrupos.grupos.btnBarba.label", "Beard", "Barba", "Barba", "Barbe", "Bart" },
    { "menuGrupos.grupos.btnMascara.label", "Mask", "Máscara", "Máscara", "Masque", "Maske" },
    { "menuGrupos.grupos.btnElmo.label", "Helmet", "Elmo", "Yelmo", "Heaume", "Helm" },
    { "menuGrupos.grupos.btnPescoco.label", "Neck", "Pescoço", "Cuello", "Cou", "Hals" },
    { "menuGrupos.grupos.btnOmbrod.label", "R. Shoulder", "Ombro D.", "Hombro D.", "Épaule D.", "Schulter R." },
    { "menuGrupos.grupos.btnOmbroe.label", "L. Shoulder", "Ombro E.", "Hombro I.", "Épaule G.", "Schulter L." },
    { "menuGrupos.grupos.btnOmbros.label", "Shoulders", "Ombros", "Hombros", "Épaules", "Schultern" },
    { "menuGrupos.grupos.btnCamisa.label", "Shirt", "Camisa", "Camisa", "Chemise", "Hemd" },
    { "menuGrupos.grupos.btnBracod.label", "Right Arm", "Braço D.", "Brazo D.", "Bras D.", "Arm R." },
    { "menuGrupos.grupos.btnBracoe.label", "Left Arm", "Braço E.", "Brazo I.", "Bras G.", "Arm L." },
    { "menuGrupos.grupos.btnBracos.label", "Arms", "Braços", "Brazos", "Bras", "Arme" },
    { "menuGrupos.grupos.btnPeitoral.label", "Chest", "Peitoral", "Peto", "Plastron", "Brustplatte" },
    { "menuGrupos.grupos.btnAnted.label", "R. Forearm", "Ante. D.", "Antebr. D.", "Av.-bras D.", "Unterarm R." },
    { "menuGrupos.grupos.btnAntee.label", "L. Forearm", "Ante. E.", "Antebr. I.", "Av.-bras G.", "Unterarm L." },
    { "menuGrupos.grupos.btnAntes.label", "Forearms", "Antebraços", "Antebrazos", "Avant-bras", "Unterarme" },
    { "menuGrupos.grupos.btnCotovelod.label", "R. Elbow", "Cotovelo D.", "Codo D.", "Coude D.", "Ellbogen R." },
    { "menuGrupos.grupos.btnCotoveloe.label", "L. Elbow", "Cotovelo E.", "Codo I.", "Coude G.", "Ellbogen L." },
    { "menuGrupos.grupos.btnCotovelos.label", "Elbows", "Cotovelos", "Codos", "Coudes", "Ellbogen" },
    { "menuGrupos.grupos.btnMaod.label", "R. Hand", "Mão D.", "Mano D.", "Main D.", "Hand R." },
    { "menuGrupos.grupos.btnMaoe.label", "L. Hand", "Mão E.", "Mano I.", "Main G.", "Hand L." },
    { "menuGrupos.grupos.btnMaos.label", "Hands", "Mãos", "Manos", "Mains", "Hände" },
    { "menuGrupos.grupos.btnCintura.label", "Waist", "Cintura", "Cintura", "Taille", "Gürtel" },
    { "menuGrupos.grupos.btnCalca.label", "Pants", "Calça", "Pantalón", "Pantalon", "Hose" },
    { "menuGrupos.grupos.btnCalcaf.label", "Overpants", "Calça F.", "Sobrefalda", "Surjupe", "Überrock" },
    { "menuGrupos.grupos.btnJoelhod.label", "R. Knee", "Joelho D.", "Rodilla D.", "Genou D.", "Knie R." },
    { "menuGrupos.grupos.btnJoelhoe.label", "L. Knee", "Joelho E.", "Rodilla I.", "Genou G.", "Knie L." },
    { "menuGrupos.grupos.btnJoelhos.label", "Knees", "Joelhos", "Rodillas", "Genoux", "Knie" },
    { "menuGrupos.grupos.btnPed.label", "R. Foot", "Pé D.", "Pie D.", "Pied D.", "Fuß R." },
    { "menuGrupos.grupos.btnPee.label", "L. Foot", "Pé E.", "Pie I.", "Pied G.", "Fuß L." },
    { "menuGrupos.grupos.btnPes.label", "Feet", "Pés", "Pies", "Pieds", "Füße" },
    { "menuGrupos.grupos.btnPedf.label", "R. Overfoot", "Canela D.", "Greba D.", "Jambière D.", "Schiene R." },
    { "menuGrupos.grupos.btnPeef.label", "L. Overfoot", "Canela E.", "Greba I.", "Jambière G.", "Schiene L." },
    { "menuGrupos.grupos.btnPesf.label", "Overfeet", "Canelas", "Grebas", "Jambières", "Beinschienen" },
    { "menuGrupos.grupos.btnCostas.label", "Back", "Costas", "Espalda", "Dos", "Rücken" },
    { "menuGrupos.grupos.btnAsas.label", "Wings", "Asas", "Alas", "Ailes", "Flügel" },
    { "menuGrupos.grupos.btnApendice.label", "Tail", "Apêndice", "Cola", "Queue", "Schwanz" },
    { "menuGrupos.grupos.btnItemd.label", "Right Item", "Item D.", "Objeto D.", "Objet D.", "Objekt R." },
    { "menuGrupos.grupos.btnIteme.label", "Left Item", "Item E.", "Objeto I.", "Objet G.", "Objekt L." },
    { "menuGrupos.grupos.btnCenario.label", "Background", "Cenário", "Fondo", "Décor", "Hintergrund" },
});

}

// The span looks straight into kTexts without copying. The table has static storage and is built
// at compile time, so the span and the views in its rows stay valid for the whole program and can
// be read even while other static objects are being set up. Its length follows the table, so a new
// row needs no count changed.
std::span<const TextEntry> interfaceTexts() { return kTexts; }

// Only Portuguese is tested for, so a language added later gets the English page without a change
// here.
std::string_view helpPath(Language l) { return l == Language::Portuguese ? "/ajuda.html" : "/ajuda_eng.html"; }

// Splits the languages just as helpPath() does; if another translated page is added, both
// conditions need looking at, since neither calls the other.
std::string_view exportHelpPath(Language l) { return l == Language::Portuguese ? "/salvar.html" : "/salvar_eng.html"; }

// The language code serves as the frame label unchanged, so altering what languageCode() returns
// also alters which frame is asked for.
std::string_view promotionFrame(Language l) { return languageCode(l); }

// Searches the rows from the top and returns the first match as a string of its own, which the
// caller may keep or change without touching the table. It reads the English field directly, as
// there is no fallback to apply: English is what the other languages fall back to.
std::string englishText(std::string_view path)
{
    // Going through the same table that callers receive keeps a layout's default text and the text
    // written later from drifting apart. The search is linear, so its cost grows with the table.
    for (const auto& entry : interfaceTexts()) {
        // The whole path has to match, character for character and in the same case.
        // "menu.btnSair.label" finds "Exit", but "menu.btnSair" finds nothing, because a parent
        // element is not taken to stand for its label.
        if (entry.path == path)
            return std::string(entry.english);
    }
    // An unknown path is an ordinary result and not an error. A row whose English text was empty
    // would give the same answer, so the caller cannot tell the two apart.
    return {};
}

}

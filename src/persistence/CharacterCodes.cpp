#include "persistence/CharacterCodes.h"

#include "ui/TextInput.h"

namespace orv::persistence {

CharacterCodes::CharacterCodes(catalogue::EditorState& state, catalogue::Figure& figure, engine::Node& palco,
    const engine::Timeline& timeline, ui::TextInput& textName, engine::TextField& textSaveCode, engine::TextField& textLoadCode,
    platform::Log& log, BuildFigure buildFigure)
    : m_state(state)
    , m_figure(figure)
    , m_palco(palco)
    , m_timeline(timeline)
    , m_textName(textName)
    , m_textSaveCode(textSaveCode)
    , m_textLoadCode(textLoadCode)
    , m_log(log)
    , m_buildFigure(std::move(buildFigure))
{
    // The code separates its fields with commas and has no escape.
    m_textName.setRefusedCharacters(U",");
}

catalogue::FigureDescription CharacterCodes::describeFigure() const
{
    // The editor, where codes are written, is only reached with a model chosen.
    auto model = m_state.model().value_or(catalogue::ModelId::GuerreiroM);
    auto d = catalogue::describe(m_figure, m_palco, m_textName.text(), model);
    d.stageScaleX = m_timeline.restingValue(m_palco, engine::Property::ScaleX);
    d.stageX = m_timeline.restingValue(m_palco, engine::Property::X);
    return d;
}

std::string CharacterCodes::code() const { return writeCode(describeFigure()); }

void CharacterCodes::saveCode() { m_textSaveCode.setText(code()); }

void CharacterCodes::loadData(Done done)
{
    std::string code = m_textLoadCode.text();
    auto model = modelOfCode(code);
    if (!model) {
        if (done)
            done(CodeOutcome::NotACode);
        return;
    }
    if (aboutToRead)
        aboutToRead();
    if (m_figure.model() != model && m_buildFigure) {
        // A code refused whatever its model's frames are is refused before the figure on
        // the stage is given up for that model's.
        auto reading = readCode(code, catalogue::FrameCounts {});
        if (reading.outcome != CodeOutcome::Read) {
            m_log.line("Refused a character code (field " + std::to_string(reading.badField) + ")");
            if (done)
                done(reading.outcome);
            return;
        }
        std::optional<catalogue::FigureDescription> before;
        if (m_figure.model())
            before = describeFigure();
        m_buildFigure(*model);
        m_figure.whenComplete([this, ticket = m_readTicket, code, done, before = std::move(before)] {
            if (ticket == m_readTicket)
                read(code, done, before);
        });
        return;
    }
    m_figure.whenComplete([this, ticket = m_readTicket, code, done] {
        if (ticket == m_readTicket)
            read(code, done, std::nullopt);
    });
}

void CharacterCodes::read(const std::string& code, const Done& done, const std::optional<catalogue::FigureDescription>& before)
{
    auto reading = readCode(code, catalogue::frameCounts(m_figure));
    if (reading.outcome == CodeOutcome::Read) {
        m_textName.setTextAsGiven(reading.figure.name);
        m_state.modeloTipo = std::string(catalogue::model(reading.figure.model).id);
        catalogue::apply(reading.figure, m_figure, m_palco);
        if (applied)
            applied();
    } else {
        m_log.line("Refused a character code (field " + std::to_string(reading.badField) + ")");
        if (before) {
            // A variant past the frames of the code's model shows only once that model is
            // built: the figure given up for it comes back as it was.
            m_buildFigure(before->model);
            m_figure.whenComplete([this, before = *before] { catalogue::apply(before, m_figure, m_palco); });
        }
    }
    if (done)
        done(reading.outcome);
}

}

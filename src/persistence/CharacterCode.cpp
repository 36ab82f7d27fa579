#include "persistence/CharacterCode.h"

#include "persistence/DecimalText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <initializer_list>
#include <optional>
#include <limits>
#include <span>

namespace orv::persistence {

namespace {

using catalogue::LayerDescription;
using catalogue::LayerId;
using L = LayerId;

enum class BlockKind : std::uint8_t { Full, VariantOnly };

// One layer block of the code: the main layer whose values it holds, and the companion layers
// that the reader dresses with the same values.
struct Block {
    int first;
    LayerId main;
    std::array<LayerId, 2> companionIds {};
    std::size_t companionCount { 0 };
    BlockKind kind { BlockKind::Full };

    constexpr Block(int firstField, LayerId mainLayer, std::initializer_list<LayerId> companions = {}, BlockKind k = BlockKind::Full)
        : first(firstField)
        , main(mainLayer)
        , kind(k)
    {
        for (LayerId id : companions)
            companionIds[companionCount++] = id;
    }
    constexpr std::span<const LayerId> companions() const { return { companionIds.data(), companionCount }; }
    constexpr int size() const { return kind == BlockKind::Full ? kBlockSize : 1; }

    static constexpr int kBlockSize = 10;
};

// The fields of a full block, from its first field.
constexpr int kVariantOffset = 0;
constexpr int kTintOffset = 1; // six tints, in SubLayer order
constexpr int kScaleOffset = 7;
constexpr int kXOffset = 8;
constexpr int kYOffset = 9;

constexpr int kNameField = 0;
constexpr int kModelField = 1;
constexpr int kStageScaleField = 2;
constexpr int kStageXField = 3;

// The block table, in ascending order of fields. The fields it leaves out after the header
// (4-9, 90-109, 381-389) stay empty.
constexpr std::array<Block, 41> kBlocks { {
    { 10, L::pele, { L::peled, L::pelee } },
    { 20, L::rosto },
    { 30, L::sobrancelhas },
    { 40, L::olhos },
    { 50, L::nariz },
    { 60, L::boca },
    { 70, L::orelhas },
    { 80, L::cabelo, { L::cabelof, L::cabelot } },
    { 110, L::bigode },
    { 120, L::barba },
    { 130, L::mascara },
    { 140, L::elmo, { L::elmot } },
    { 150, L::pescoco },
    { 160, L::ombrod, { L::ombrodt } },
    { 170, L::ombroe, { L::ombroet } },
    { 180, L::camisa },
    { 190, L::bracod },
    { 200, L::bracoe },
    { 210, L::peitoral },
    { 220, L::anted },
    { 230, L::antee },
    { 240, L::maod, { L::maodf } },
    { 250, L::maoe, { L::maoef } },
    { 260, L::cintura },
    { 270, L::calca },
    { 280, L::calcaf, { L::calcat } },
    { 290, L::joelhod },
    { 300, L::joelhoe },
    { 310, L::ped },
    { 320, L::pee },
    { 330, L::pedf },
    { 340, L::peef },
    { 350, L::costas },
    { 360, L::itemd, { L::itemdt, L::itemdf } },
    { 370, L::iteme, { L::itemef } },
    { 380, L::cenario, {}, BlockKind::VariantOnly },
    { 390, L::testa },
    { 400, L::asas },
    { 410, L::apendice },
    { 420, L::cotovelod },
    { 430, L::cotoveloe },
} };

// The table dresses each of the 54 layers exactly once, its blocks follow the header in order
// without overlapping, and the last one ends at the last field.
static_assert([] {
    std::array<int, catalogue::kLayerCount> seen {};
    int end = 10;
    for (auto& b : kBlocks) {
        if (b.first < end)
            return false;
        end = b.first + b.size();
        ++seen[std::size_t(b.main)];
        for (LayerId c : b.companions())
            ++seen[std::size_t(c)];
    }
    for (int n : seen) {
        if (n != 1)
            return false;
    }
    return end == int(kCodeFieldCount);
}());

// Appends fields one after another, with the comma before every field but the first.
class FieldWriter {
public:
    FieldWriter() { m_out.reserve(3072); }

    void empty() { next(); }
    void emptyUpTo(int field)
    {
        while (m_count < field)
            next();
    }
    void text(std::string_view value)
    {
        next();
        m_out += value;
    }
    void unsignedInteger(std::uint32_t value)
    {
        next();
        char buffer[16];
        auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
        m_out.append(buffer, result.ptr);
    }
    // The shortest fixed-point text that reads back to the same double, so integral values
    // carry no decimal point and no value is written with an exponent.
    void number(double value)
    {
        next();
        if (value == 0)
            value = 0; // no "-0"
        char buffer[400]; // the longest fixed-point double, the smallest subnormal, needs 326
        auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
        m_out.append(buffer, result.ptr);
    }
    std::string finish()
    {
        emptyUpTo(int(kCodeFieldCount));
        return std::move(m_out);
    }

private:
    void next()
    {
        if (m_count++ > 0)
            m_out += ',';
    }

    std::string m_out;
    int m_count { 0 };
};

// Every numeric field takes the one grammar of plainDecimal, which holds everything the
// writer writes; a variant or a tint must then be a whole number.
std::optional<double> numberIn(std::string_view field, double low, double high)
{
    auto value = plainDecimal(field);
    return value && *value >= low && *value <= high ? value : std::nullopt;
}

std::optional<long long> integerIn(std::string_view field, long long low, long long high)
{
    auto value = numberIn(field, double(low), double(high));
    return value && *value == std::floor(*value) ? std::optional<long long>(static_cast<long long>(*value)) : std::nullopt;
}

// Limits beyond which a value would ask the renderer for absurd textures.
constexpr double kMinScale = 0.05;
constexpr double kMaxScale = 20;
constexpr double kMaxPosition = 10000;
constexpr long long kMaxTint = 0xFFFFFF;

// Reads the fields of one code, remembering the first one refused.
class FieldReader {
public:
    explicit FieldReader(std::span<const std::string_view> fields)
        : m_fields(fields)
    {
    }

    bool failed() const { return m_bad >= 0; }
    int badField() const { return m_bad; }

    double scale(int field) { return real(field, kMinScale, kMaxScale, 1); }
    double position(int field) { return real(field, -kMaxPosition, kMaxPosition, 0); }
    int variant(int field, int frames)
    {
        long long high = frames > 0 ? frames : std::numeric_limits<int>::max();
        return int(check(field, integerIn(m_fields[std::size_t(field)], 1, high)).value_or(1));
    }
    // An empty tint field means no tint.
    std::optional<engine::Rgb> tint(int field)
    {
        std::string_view text = m_fields[std::size_t(field)];
        if (trimmed(text).empty())
            return std::nullopt;
        auto value = check(field, integerIn(text, 0, kMaxTint));
        return value ? std::optional<engine::Rgb>(engine::Rgb(*value)) : std::nullopt;
    }

private:
    double real(int field, double low, double high, double fallback)
    {
        return check(field, numberIn(m_fields[std::size_t(field)], low, high)).value_or(fallback);
    }
    template<typename T>
    std::optional<T> check(int field, std::optional<T> value)
    {
        if (!value && m_bad < 0)
            m_bad = field;
        return value;
    }

    std::span<const std::string_view> m_fields;
    int m_bad { -1 };
};

// The smallest frame count among the layers a block dresses that have an asset; 0 when none has.
int framesOf(const Block& block, const catalogue::FrameCounts& frames)
{
    int limit = 0;
    auto take = [&](LayerId id) {
        int n = frames[std::size_t(id)];
        if (n > 0)
            limit = limit > 0 ? std::min(limit, n) : n;
    };
    take(block.main);
    for (LayerId c : block.companions())
        take(c);
    return limit;
}

}

catalogue::LayerId blockLayerOf(catalogue::LayerId layer)
{
    for (auto& block : kBlocks) {
        if (std::ranges::find(block.companions(), layer) != block.companions().end())
            return block.main;
    }
    return layer;
}

std::string writeCode(const catalogue::FigureDescription& figure)
{
    FieldWriter out;
    std::string name = figure.name;
    std::ranges::replace(name, ',', ' ');
    out.text(name);
    out.text(catalogue::model(figure.model).id);
    out.number(figure.stageScaleX);
    out.number(figure.stageX);
    for (auto& block : kBlocks) {
        out.emptyUpTo(block.first);
        const LayerDescription& layer = figure.layer(block.main);
        out.unsignedInteger(std::uint32_t(std::max(layer.variant, 1)));
        if (block.kind == BlockKind::VariantOnly)
            continue;
        for (auto& tint : layer.tints) {
            if (tint)
                out.unsignedInteger(*tint & 0xFFFFFF);
            else
                out.empty();
        }
        out.number(layer.scale);
        out.number(layer.x);
        out.number(layer.y);
    }
    return out.finish();
}

std::optional<catalogue::ModelId> modelOfCode(std::string_view code)
{
    std::size_t first = code.find(',');
    if (first == std::string_view::npos)
        return std::nullopt;
    std::size_t second = code.find(',', first + 1);
    return catalogue::modelById(code.substr(first + 1, second == std::string_view::npos ? std::string_view::npos : second - first - 1));
}

CodeReading readCode(std::string_view code, const catalogue::FrameCounts& frames)
{
    // Splits at every comma without allocating; beyond the 440th field only the count goes on.
    std::array<std::string_view, kCodeFieldCount> fields;
    std::size_t count = 0;
    for (std::size_t start = 0;;) {
        std::size_t comma = code.find(',', start);
        std::size_t end = comma == std::string_view::npos ? code.size() : comma;
        if (count < kCodeFieldCount)
            fields[count] = code.substr(start, end - start);
        ++count;
        if (comma == std::string_view::npos)
            break;
        start = comma + 1;
    }

    CodeReading reading;
    auto model = count > std::size_t(kModelField) ? catalogue::modelById(fields[kModelField]) : std::nullopt;
    if (!model)
        return reading;
    reading.outcome = CodeOutcome::Malformed;
    if (count != kCodeFieldCount)
        return reading;

    catalogue::FigureDescription& figure = reading.figure;
    FieldReader in(fields);
    figure.name = std::string(fields[kNameField]);
    figure.model = *model;
    figure.stageScaleX = in.scale(kStageScaleField);
    figure.stageX = in.position(kStageXField);
    for (auto& block : kBlocks) {
        LayerDescription& layer = figure.layer(block.main);
        layer.variant = in.variant(block.first + kVariantOffset, framesOf(block, frames));
        if (block.kind == BlockKind::Full) {
            for (std::size_t s = 0; s < layer.tints.size(); ++s)
                layer.tints[s] = in.tint(block.first + kTintOffset + int(s));
            layer.scale = in.scale(block.first + kScaleOffset);
            layer.x = in.position(block.first + kXOffset);
            layer.y = in.position(block.first + kYOffset);
        }
        for (LayerId c : block.companions())
            figure.layer(c) = layer;
    }
    if (in.failed()) {
        reading.badField = in.badField();
        reading.figure = {};
        return reading;
    }
    reading.outcome = CodeOutcome::Read;
    return reading;
}

}

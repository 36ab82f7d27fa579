/*
 * Checks the QR form of a character code by a round trip: a code is encoded to a matrix, drawn as
 * a shape, rendered to pixels and read back by zbar, and the bytes must match. Synthetic codes of
 * up to 2795 bytes must come back whole, while one of 3062 bytes and an empty text must give no
 * matrix. The last test goes through the app and scans the pictures the code screen itself shows,
 * small and enlarged.
 */
#include "../app/AppHarness.h"

#include "persistence/CodeQr.h"
#include "persistence/CodeScreenLayout.h"
#include "ui/TextArea.h"

#include <zbar.h>

using namespace zbar;

#include <optional>
#include <string>

using namespace orv;
using catalogue::ModelId;

namespace {

// What a scanner reads from the picture drawn at `pixels` x `pixels`: nothing, or the one
// QR code's bytes.
std::optional<std::string> scan(const engine::Shape& shape, int pixels)
{
    // The shape is taken to be square, as its width alone sets the scale: a side of 600 units read
    // at 1200 pixels is drawn at scale 2.
    double side = shape.contentBounds().width;
    render::Image image = render::renderToImage(shape, pixels, pixels, engine::Affine::scaling(pixels / side, pixels / side));
    std::vector<unsigned char> grey(std::size_t(pixels) * std::size_t(pixels));
    for (int y = 0; y < pixels; ++y)
        for (int x = 0; x < pixels; ++x) {
            engine::Rgba p = image.pixel(x, y);
            // A pixel with nothing drawn on it counts as white whatever its colour channels hold,
            // so a clear margin does not read as dark modules.
            grey[std::size_t(y) * std::size_t(pixels) + std::size_t(x)] = p.a == 0 ? 255 : std::uint8_t((p.r + p.g + p.b) / 3);
        }
    zbar_image_scanner_t* scanner = zbar_image_scanner_create();
    // Switching off applies to all symbologies, so it has to come before QR is switched on; the
    // other way round nothing would be read.
    zbar_image_scanner_set_config(scanner, ZBAR_NONE, ZBAR_CFG_ENABLE, 0);
    zbar_image_scanner_set_config(scanner, ZBAR_QRCODE, ZBAR_CFG_ENABLE, 1);
    // The bytes as they were encoded, with no guess at their character set.
    zbar_image_scanner_set_config(scanner, ZBAR_QRCODE, ZBAR_CFG_BINARY, 1);
    zbar_image_t* zimage = zbar_image_create();
    zbar_image_set_format(zimage, zbar_fourcc('Y', '8', '0', '0'));
    zbar_image_set_size(zimage, unsigned(pixels), unsigned(pixels));
    zbar_image_set_data(zimage, grey.data(), grey.size(), nullptr);
    std::optional<std::string> text;
    if (zbar_scan_image(scanner, zimage) == 1) {
        const zbar_symbol_t* symbol = zbar_image_first_symbol(zimage);
        // The length is passed because binary data may hold zero bytes, and the copy is made
        // before the image that owns the symbol is destroyed.
        text = std::string(zbar_symbol_get_data(symbol), zbar_symbol_get_data_length(symbol));
    }
    zbar_image_destroy(zimage);
    zbar_image_scanner_destroy(scanner);
    return text;
}

// A code with every sub-layer of every layer tinted at the longest colour value, its other
// fields given; the longest of these are more than the largest QR code holds.
std::string tintedEverywhere(const std::string& name, const char* variant, const char* scale, const char* x, const char* y)
{
    std::vector<std::string> fields(440);
    fields[0] = name;
    fields[1] = "ladinoF";
    fields[2] = "1.978";
    fields[3] = "-259.5";
    for (int field = 10; field < 440; ++field) {
        if ((field >= 90 && field < 110) || (field > 380 && field < 390))
            continue;
        // From field 10 on each layer has ten fields, chosen here by the last digit: 230 gets the
        // variant, 231 to 236 the colour, 237 the scale, 238 x and 239 y. The skipped ranges stay
        // empty.
        const char* values[] = { variant, "16777215", "16777215", "16777215", "16777215", "16777215", "16777215", scale, x, y };
        fields[std::size_t(field)] = values[field % 10];
    }
    std::string code = fields[0];
    for (std::size_t i = 1; i < fields.size(); ++i)
        code += "," + fields[i];
    return code;
}
}

TEST(CodeQr, EveryKindOfCodeScansBackToItsExactBytes)
{
    test::AppHarness h;
    h.enterEditor(ModelId::GuerreiroM);
    h.type("textName", "Kestrel");
    h.app->codes().saveCode();
    const std::string figure = h.text("textSaveCode");
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        { "a fresh figure's code", figure },
        { "every part tinted", tintedEverywhere("Bob", "1", "1", "0", "0") },
        { "a name beyond ASCII, with a tab", tintedEverywhere("Ælfrída\tÑ 龍", "12", "1.1", "-30", "12") },
    };
    for (const auto& c : cases) {
        auto matrix = persistence::encodeQr(c.text);
        ASSERT_TRUE(matrix) << c.what;
        engine::Shape shape(persistence::qrPicture(*matrix, 600));
        EXPECT_EQ(scan(shape, 1200), c.text) << c.what;
    }
}

TEST(CodeQr, TextBeyondTheLargestCodeGivesNone)
{
    // Forty full layers of 65 characters, field 380, 21 characters of leading fields and 439
    // commas make 3062 bytes, past the 2953 a QR code can hold.
    EXPECT_FALSE(persistence::encodeQr(tintedEverywhere("Bob", "14", "0.95", "-12.5", "-30.25")));
    EXPECT_FALSE(persistence::encodeQr(""));
}

TEST(CodeQr, TheCodeScreenShowsTheFiguresCodeToScanAndEnlargesItOnATap)
{
    test::AppHarness h;
    h.enterEditor(ModelId::LadinoF);
    h.type("textName", "Ayla");
    h.menuEntry("btnCodigo");
    // These pointers serve all the openings below, so the screen must keep its nodes when it
    // closes and opens again.
    auto elements = persistence::CodeScreenElements::find(*h.node("telaCodigo").parent());
    std::string code = dynamic_cast<ui::TextArea&>(h.node("telaCodigo.imputCodigo")).text();
    ASSERT_TRUE(code.starts_with("Ayla,ladinoF,"));
    EXPECT_EQ(scan(*elements.qrCodigo, 880), code) << "the code on the screen scans";
    EXPECT_FALSE(elements.qrAmpliado->visible());

    h.tap("telaCodigo.btnQrCodigo");
    ASSERT_TRUE(elements.qrAmpliado->visible());
    EXPECT_EQ(scan(*elements.qrAmpliadoCodigo, 600), code) << "enlarged, one pixel a unit";
    h.tap("telaCodigo.qrAmpliado");
    EXPECT_FALSE(elements.qrAmpliado->visible());

    // Text typed over the code is not what the QR code shares: it shows the figure.
    h.tap("telaCodigo.btnVoltar");
    h.advance(1);
    h.type("textName", "Bryn");
    h.menuEntry("btnCodigo");
    EXPECT_EQ(scan(*elements.qrAmpliadoCodigo, 600)->substr(0, 5), "Bryn,");
    EXPECT_TRUE(elements.txtQrCodigo->visible());
    EXPECT_FALSE(elements.txtQrLongo->visible());

    // A code the largest QR code cannot hold is shared as text, and the screen says so.
    h.tap("telaCodigo.btnVoltar");
    h.advance(1);
    h.clipboard.setText(tintedEverywhere("Bob", "1", "0.95", "-12.5", "-30.25"));
    h.menuEntry("btnCodigo");
    h.tap("telaCodigo.btnColarCodigo");
    h.tap("telaCodigo.btnUsarCodigo");
    h.settle();
    h.menuEntry("btnCodigo");
    // The figure's own code must really be past the limit, or the hidden button would prove
    // nothing.
    ASSERT_GT(h.text("textSaveCode").size(), 2953u);
    EXPECT_FALSE(elements.btnQrCodigo->visible());
    EXPECT_FALSE(elements.txtQrCodigo->visible());
    EXPECT_TRUE(elements.txtQrLongo->visible());
}

// Export of the figure as an image, through the whole app on fake platform services: the
// pictures are drawn and encoded by the real renderer and encoder, the documents folder
// is in memory (one test uses the real folder on disk).
#include "app/AppHarness.h"

#include "platform/desktop/DesktopDocuments.h"
#include "catalogue/ZoomTable.h"
#include "persistence/ImageExport.h"
#include "render/Png.h"
#include "ui/Notice.h"

#include <spng.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <thread>

using namespace orv;
using orv::test::AppHarness;

namespace {

// The menu's export entry, tapped as a user does from the editor.
void exportImage(AppHarness& h)
{
    h.tap("btnMenuAbrir");
    // Gives the menu time to slide open before its entry is tapped.
    h.advance(1);
    h.tap("menu.btnExportar");
}

// Back on the export screen, then the export again.
void exportAgain(AppHarness& h)
{
    h.tap("telaExportar.btnVoltar");
    h.advance(1);
    exportImage(h);
}

// Puts the text straight into the field without typing. The cast throws if the node is not a
// TextInput.
void setName(AppHarness& h, const std::string& name) { dynamic_cast<ui::TextInput&>(h.node("textName")).setText(name); }

std::string outcome(AppHarness& h) { return dynamic_cast<engine::TextField&>(h.node("telaExportar.txtResultado")).text(); }

// The documents keep files as strings, so encoded bytes are converted before they are compared
// with them.
std::string bytesOf(const std::vector<std::uint8_t>& bytes) { return { bytes.begin(), bytes.end() }; }

// Pixels run row by row from the top, four bytes each in the order red, green, blue, alpha.
struct Decoded {
    std::uint32_t width { 0 };
    std::uint32_t height { 0 };
    std::vector<std::uint8_t> rgba;
};

// Gives nothing when the header or the pixels cannot be decoded, an empty text included, so a test
// can pass in a file that was not written and fail on the result. The decoder reads from the
// caller's string, which stays alive for the whole call.
std::optional<Decoded> decodePng(const std::string& png)
{
    spng_ctx* ctx = spng_ctx_new(0);
    spng_set_png_buffer(ctx, png.data(), png.size());
    spng_ihdr ihdr {};
    Decoded out;
    bool ok = spng_get_ihdr(ctx, &ihdr) == 0;
    if (ok) {
        out.width = ihdr.width;
        out.height = ihdr.height;
        // The width is widened before multiplying, so the product is not computed in 32 bits. A
        // picture of 640 by 960 takes 2457600 bytes.
        out.rgba.resize(std::size_t(ihdr.width) * ihdr.height * 4);
        // Asks for 8-bit RGBA whatever colour type the file uses, so the tests can index pixels in
        // one way.
        ok = spng_decode_image(ctx, out.rgba.data(), out.rgba.size(), SPNG_FMT_RGBA8, 0) == 0;
    }
    // Reached on success and failure alike, so the context is released either way.
    spng_ctx_free(ctx);
    return ok ? std::optional(out) : std::nullopt;
}

}

TEST(ImageExport, FirstExportWritesTheImageThenReadsItBackThenTheCounter)
{
    AppHarness h;
    h.enterEditor();
    setName(h, "Name");
    exportImage(h);
    // No counter file: the number is 0 at once and the picture is taken inside the tap.
    ASSERT_EQ(h.pictures.drawings().size(), 1u);
    EXPECT_EQ(h.pictures.drawings()[0].container, "palco");
    // A missing counter is noticed without a background read, which is why the picture was already
    // there before time moved on.
    EXPECT_TRUE(h.documents.readRequests().empty());
    h.advance(1);

    auto png = h.documents.file("Images/Name0.png");
    ASSERT_TRUE(png);
    // The picture as drawn, with the figure's code beside it.
    const auto& drawing = h.pictures.drawings()[0];
    ASSERT_EQ(drawing.texts.size(), 1u);
    // Encodes the drawn pixels and their text once more and compares the whole file, so a lost or
    // altered text entry would show as well as a wrong pixel.
    EXPECT_EQ(*png, bytesOf(render::encodePng({ 640, 960, drawing.image.rgba }, {}, { { drawing.texts[0].keyword, drawing.texts[0].text } })));
    EXPECT_EQ(h.documents.file("contagem.txt"), "count=1");
    // The image comes before the counter: the number is used up when its image is in place, not
    // earlier.
    ASSERT_EQ(h.documents.writes().size(), 2u);
    EXPECT_EQ(h.documents.writes()[0].path, "Images/Name0.png");
    EXPECT_EQ(h.documents.writes()[1].path, "contagem.txt");
    // The one file read is the image just written; the missing counter caused no request.
    EXPECT_EQ(h.documents.readRequests(), std::vector<std::string> { "Images/Name0.png" });

    // The screen is open, says where the image went, and the menu has closed after it.
    EXPECT_EQ(h.node("telaExportar").x(), 0);
    EXPECT_EQ(h.clip("telaExportar").currentLabel(), "aparece");
    EXPECT_EQ(outcome(h), "Saved as Images/Name0.png");
    auto& notice = dynamic_cast<ui::Notice&>(h.node("mensagem"));
    EXPECT_EQ(notice.text(), "Saved as Images/Name0.png");
    // A negative y means the menu has left its open position.
    EXPECT_LT(h.node("menu").y(), 0);

    // Back slides the screen out of view.
    h.tap("telaExportar.btnVoltar");
    h.advance(1);
    // The right edge is at or left of 0, so no part of the screen is visible.
    EXPECT_LE(h.node("telaExportar").x() + h.node("telaExportar").width(), 0);
}

TEST(ImageExport, NumbersFromTheCounterFileAndNeverReplaceAnImage)
{
    struct Case {
        const char* what;
        // Empty optional means there is no counter file, which is not the same as a file with
        // empty text: the latter is still read in the background.
        std::optional<std::string> counter;
        std::vector<std::string> images;
        std::string name;
        std::string expectedImage;
        std::string expectedCounter;
    };
    // Characters that would change the path become underscores one by one, so "../x" turns into
    // "___x". A number already taken under the same name is skipped, and the counter continues
    // from the number used: with count=4 and Bob4 and Bob5 present, the image is Bob6 and the
    // counter 7. Without a counter file the search starts at 0.
    const Case kCases[] = {
        { "count=7 with Bob", "count=7", {}, "Bob", "Images/Bob7.png", "count=8" },
        { "an empty name", "count=7", {}, "", "Images/7.png", "count=8" },
        { "a slash in the name", "count=3", {}, "Bo/b", "Images/Bo_b3.png", "count=4" },
        { "climbing out", "count=3", {}, "../x", "Images/___x3.png", "count=4" },
        { "a fraction is cut off", "count=3.9", {}, "Bob", "Images/Bob3.png", "count=4" },
        { "other pairs around the count", "x=1&count=12&y=2", {}, "Bob", "Images/Bob12.png", "count=13" },
        { "not a number", "count=many", {}, "Bob", "Images/Bob0.png", "count=1" },
        { "no count at all", "nothing here", {}, "Bob", "Images/Bob0.png", "count=1" },
        { "broken escapes", "count=%G1", {}, "Bob", "Images/Bob0.png", "count=1" },
        { "an empty file", "", {}, "Bob", "Images/Bob0.png", "count=1" },
        { "negative", "count=-2", {}, "Bob", "Images/Bob-2.png", "count=-1" },
        { "the largest number", "count=2147483647", {}, "Bob", "Images/Bob2147483647.png", "count=0" },
        { "counter file removed, older images there", std::nullopt, { "Images/Bob0.png", "Images/Bob1.png" }, "Bob",
            "Images/Bob2.png", "count=3" },
        { "another image has the number", "count=4", { "Images/Bob4.png", "Images/Bob5.png" }, "Bob", "Images/Bob6.png",
            "count=7" },
        { "another name's image does not", "count=4", { "Images/Ann4.png" }, "Bob", "Images/Bob4.png", "count=5" },
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        AppHarness h;
        h.enterEditor();
        if (c.counter)
            h.documents.putFile("contagem.txt", *c.counter);
        // The content names its own path, so an image that was overwritten or swapped is
        // recognised below.
        for (const auto& image : c.images)
            h.documents.putFile(image, "older image " + image);
        setName(h, c.name);
        exportImage(h);
        // With a counter file the picture waits for the background read.
        EXPECT_EQ(h.pictures.drawings().size(), c.counter ? 0u : 1u);
        h.advance(1);

        EXPECT_EQ(h.documents.file("contagem.txt"), c.expectedCounter);
        // A missing file becomes an empty text and fails the check instead of throwing. The prefix
        // is the start of the PNG signature.
        EXPECT_TRUE(h.documents.file(c.expectedImage).value_or("").starts_with("\x89PNG"));
        for (const auto& image : c.images)
            EXPECT_TRUE(h.documents.file(image) == "older image " + image) << image << " was replaced";
        EXPECT_EQ(outcome(h), "Saved as " + c.expectedImage);
    }
}

TEST(ImageExport, ExportsInARowTakeConsecutiveNumbers)
{
    AppHarness h;
    h.enterEditor();
    setName(h, "Bob");
    exportImage(h);
    h.advance(1);
    // This time a counter file exists, holding 1 from the first export, and the number comes from
    // there.
    exportAgain(h);
    h.advance(1);
    EXPECT_TRUE(h.documents.file("Images/Bob0.png"));
    EXPECT_TRUE(h.documents.file("Images/Bob1.png"));
    EXPECT_EQ(h.documents.file("contagem.txt"), "count=2");
    EXPECT_EQ(outcome(h), "Saved as Images/Bob1.png");
}

TEST(ImageExport, AnExportAskedForDuringAnotherWaitsAndTakesTheNextNumber)
{
    AppHarness h;
    h.enterEditor();
    setName(h, "Bob");
    // With a counter file present, the export has to read it first, so the read requests show how
    // far an export has come.
    h.documents.putFile("contagem.txt", "count=5");
    // The first export is held at its picture, as a slow encoder would hold it.
    h.pictures.setDelivery(platform::FakePictures::Delivery::Manual);
    exportImage(h);
    h.advance(1);
    ASSERT_EQ(h.pictures.drawings().size(), 1u);
    exportAgain(h);
    h.advance(1);
    // The second one has not even read the counter yet.
    EXPECT_EQ(h.documents.readRequests().size(), 1u);
    EXPECT_EQ(h.pictures.drawings().size(), 1u);
    EXPECT_TRUE(h.documents.writes().empty());

    // Lets the held picture of the first export go. Delivery stays manual, so the second export's
    // picture is held in turn and needs a release of its own.
    h.pictures.release();
    h.advance(1);
    EXPECT_TRUE(h.documents.file("Images/Bob5.png"));
    EXPECT_EQ(h.documents.file("contagem.txt"), "count=6");
    // Now the second reads the counter the first wrote.
    ASSERT_EQ(h.pictures.drawings().size(), 2u);
    h.pictures.release();
    h.advance(1);
    EXPECT_TRUE(h.documents.file("Images/Bob6.png"));
    EXPECT_EQ(h.documents.file("contagem.txt"), "count=7");
    EXPECT_EQ(outcome(h), "Saved as Images/Bob6.png");
    // After both exports nothing may be left waiting in the queue.
    EXPECT_FALSE(h.app->imageExport().busy());
}

TEST(ImageExport, ThePictureIsTheStageContainerAloneAtTheDesignSize)
{
    AppHarness h;
    h.enterEditor();
    setName(h, "Bob");
    exportImage(h);
    h.advance(1);
    // A missing file decodes to nothing, and the assertion stops the test before the pixels are
    // touched.
    auto png = decodePng(h.documents.file("Images/Bob0.png").value_or(""));
    ASSERT_TRUE(png);
    EXPECT_EQ(png->width, 640u);
    EXPECT_EQ(png->height, 960u);
    // The fourth byte of a pixel: for (30, 50) the index is (50 * 640 + 30) * 4 + 3 = 128123.
    auto alpha = [&](int x, int y) { return png->rgba[(std::size_t(y) * 640 + std::size_t(x)) * 4 + 3]; };
    // The synthetic layers are opaque squares on a grid from (20, 40); the name field,
    // the menu button, the controls along the bottom and the export screen over it all
    // lie outside the container and leave no trace.
    EXPECT_EQ(alpha(30, 50), 255);
    // The first element spells out std::pair to fix the type for the braces after it. (65, 50) is
    // level with the opaque pixel at (30, 50), so the stage between layers must be transparent
    // too.
    for (auto [x, y] : { std::pair { 5, 5 }, { 200, 30 }, { 320, 700 }, { 320, 900 }, { 639, 959 }, { 65, 50 } }) {
        SCOPED_TRACE(testing::Message() << x << ", " << y);
        EXPECT_EQ(alpha(x, y), 0);
    }
}

TEST(ImageExport, TheZoomDoesNotReachThePicture)
{
    AppHarness h;
    h.enterEditor();
    setName(h, "Bob");
    exportImage(h);
    h.advance(1);
    // Zoomed to the head while the menu is open, then exported.
    h.tap("telaExportar.btnVoltar");
    h.advance(1);
    h.tap("btnMenuAbrir");
    h.advance(1);
    h.app->zoom().zoomIn();
    h.advance(1);
    // Without a real zoom the equal pictures below would prove nothing.
    ASSERT_GT(h.node("palco").scaleX(), 1.01);
    // The menu is already open here, so the entry is tapped directly instead of through
    // exportImage().
    h.tap("menu.btnExportar");
    h.advance(1);
    ASSERT_EQ(h.pictures.drawings().size(), 2u);
    // Compares the pixels handed to the encoder; the decoded files are compared separately below.
    EXPECT_EQ(h.pictures.drawings()[0].image.rgba, h.pictures.drawings()[1].image.rgba);
    // The same pixels (the code beside them holds the zoom, as the code screen's does).
    auto first = decodePng(*h.documents.file("Images/Bob0.png"));
    auto second = decodePng(*h.documents.file("Images/Bob1.png"));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->rgba, second->rgba);
}

// Breaks the export at different stages: reading the counter, encoding the picture and writing the
// image. In each case the number 7 must remain unused, so a later export can take it.
TEST(ImageExport, AFailureWritesNothingKeepsTheCounterAndSaysSo)
{
    struct Case {
        const char* what;
        const char* language;
        std::function<void(AppHarness&)> breakIt;
        std::string said;
    };
    // One case runs in Portuguese, so the failure text is checked in a second language as well.
    const Case kCases[] = {
        { "the images folder refuses writes", "en", [](AppHarness& h) { h.documents.failPath("Images"); },
            "Could not save the image." },
        { "the image file refuses writes", "pt", [](AppHarness& h) { h.documents.failPath("Images/Bob7.png"); },
            "Não foi possível salvar a imagem." },
        { "the counter file cannot be read", "en", [](AppHarness& h) { h.documents.failPath("contagem.txt"); },
            "Could not save the image." },
        { "the encoder gives nothing", "en",
            [](AppHarness& h) { h.pictures.setEncoding(platform::FakePictures::Outcome::Fails); }, "Could not save the image." },
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        AppHarness h(c.language);
        h.enterEditor();
        h.documents.putFile("contagem.txt", "count=7");
        setName(h, "Bob");
        // The fault is set after the counter file is in place and right before the export, so it
        // strikes the export and not the preparation.
        c.breakIt(h);
        exportImage(h);
        h.advance(1);
        EXPECT_FALSE(h.documents.file("Images/Bob7.png"));
        EXPECT_EQ(h.documents.file("contagem.txt"), "count=7");
        // A refused write is still recorded, so the list may have entries; what matters is that
        // none of them succeeded.
        for (const auto& w : h.documents.writes())
            EXPECT_FALSE(w.succeeded) << w.path;
        EXPECT_EQ(outcome(h), c.said);
        auto& notice = dynamic_cast<ui::Notice&>(h.node("mensagem"));
        EXPECT_EQ(notice.tone(), ui::Notice::Tone::Alert);
        // A failed export has to give up its place, or later ones would wait behind it.
        EXPECT_FALSE(h.app->imageExport().busy());
    }
}

TEST(ImageExport, SpeaksTheInterfaceLanguage)
{
    AppHarness h("pt");
    h.enterEditor();
    setName(h, "Bob");
    exportImage(h);
    h.advance(1);
    EXPECT_EQ(outcome(h), "Salvo como Images/Bob0.png");
}

TEST(ImageExport, IntoTheRealDocumentsFolder)
{
    auto folder = std::filesystem::temp_directory_path() / ("orv-export-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    {
        platform::FakeLog log;
        platform::DesktopDocuments documents(log, (folder / "Documents").string());
        AppHarness h("en", {}, &documents);
        h.enterEditor();
        setName(h, "Bob");
        // The real folder writes on a worker in real time: each export is waited for.
        exportImage(h);
        h.settle();
        exportAgain(h);
        h.settle();
        EXPECT_EQ(outcome(h), "Saved as Images/Bob1.png");
    }
    auto read = [&](const std::string& name) {
        std::ifstream in(folder / "Documents" / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    EXPECT_EQ(read("contagem.txt"), "count=2");
    auto png = decodePng(read("Images/Bob1.png"));
    ASSERT_TRUE(png);
    EXPECT_EQ(png->width, 640u);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder / "Documents" / "Images"))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string> { "Bob0.png", "Bob1.png" }));
    std::filesystem::remove_all(folder);
}

// What a link or a FIFO planted in the documents folder does to an export: it fails at once
// with the export's own message, writes nothing outside, and a later export still answers.
TEST(ImageExport, APlantedLinkOrFifoFailsTheExportAtOnce)
{
    namespace fs = std::filesystem;
    struct Case {
        const char* what;
        std::function<void(const fs::path& documents, const fs::path& outside)> plant;
    };
    const Case cases[] = {
        { "the counter is a FIFO", [](const fs::path& d, const fs::path&) { ::mkfifo((d / "contagem.txt").c_str(), 0600); } },
        { "the counter links to /dev/zero", [](const fs::path& d, const fs::path&) { fs::create_symlink("/dev/zero", d / "contagem.txt"); } },
        { "the images folder links elsewhere", [](const fs::path& d, const fs::path& o) { fs::create_directory_symlink(o, d / "Images"); } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto folder = fs::temp_directory_path() / ("orv-planted-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder / "Documents");
        fs::create_directories(folder / "outside");
        c.plant(folder / "Documents", folder / "outside");
        {
            platform::FakeLog log;
            platform::DesktopDocuments documents(log, (folder / "Documents").string());
            AppHarness h("en", {}, &documents);
            h.enterEditor();
            setName(h, "Bob");
            for (int attempt = 0; attempt < 2; ++attempt) {
                if (attempt == 0)
                    exportImage(h);
                else
                    exportAgain(h);
                auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
                while (h.app->busy() && std::chrono::steady_clock::now() < deadline) {
                    h.advance(0.02);
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
                EXPECT_FALSE(h.app->busy()) << "attempt " << attempt;
                EXPECT_EQ(outcome(h), "Could not save the image.") << "attempt " << attempt;
            }
            EXPECT_FALSE(log.lines().empty());
            // A reader still waiting on the FIFO (the fault itself) is let go, so the test ends.
            if (int fd = ::open((folder / "Documents/contagem.txt").c_str(), O_WRONLY | O_NONBLOCK); fd >= 0)
                ::close(fd);
        }
        EXPECT_TRUE(fs::is_empty(folder / "outside"));
        fs::remove_all(folder);
    }
}

TEST(ImageExport, ThePortraitAndTheTokenAreTheHeroesHeadAndShouldersSquareAndRound)
{
    AppHarness h;
    h.enterEditor(catalogue::ModelId::GuerreiroF);
    setName(h, "Bob");
    exportImage(h);
    h.advance(1);
    h.tap("telaExportar.btnRetrato");
    h.advance(1);
    EXPECT_EQ(outcome(h), "Saved as Images/Bob1-portrait.png");
    h.tap("telaExportar.btnToken");
    h.tap("telaExportar.btnRetrato");
    h.advance(1);
    EXPECT_EQ(outcome(h), "Saved as Images/Bob3-portrait.png") << "asked for together, each waits for the one before";
    EXPECT_EQ(h.documents.file("contagem.txt"), "count=4");

    // The head and shoulders, as the slots' portraits frame them, drawn large.
    auto figure = h.app->codes().describeFigure();
    const auto& head = figure.layer(catalogue::LayerId::rosto);
    engine::Rect frame = catalogue::headAndShoulders(figure.model, { head.x, head.y }, 640, 960);
    render::Image expected = render::renderToImage(h.node("palco"), 1024, 1024, platform::pictureTransform(frame, 1024, 1024));
    const std::string code = h.app->codes().code();

    for (const char* path : { "Images/Bob1-portrait.png", "Images/Bob2-token.png", "Images/Bob3-portrait.png" }) {
        SCOPED_TRACE(path);
        auto file = h.documents.file(path);
        ASSERT_TRUE(file);
        auto png = decodePng(*file);
        ASSERT_TRUE(png);
        ASSERT_EQ(png->width, 1024u);
        ASSERT_EQ(png->height, 1024u);
        auto carried = render::readPngText(std::span(reinterpret_cast<const std::uint8_t*>(file->data()), file->size()), persistence::kPictureCodeKeyword);
        EXPECT_EQ(carried.text, code) << "it carries the hero, as the export does";
        bool token = std::string(path).ends_with("-token.png");
        auto at = [&](int x, int y) { return &png->rgba[(std::size_t(y) * 1024 + std::size_t(x)) * 4]; };
        auto wanted = [&](int x, int y) { return &expected.rgba[(std::size_t(y) * 1024 + std::size_t(x)) * 4]; };
        // The middle is the figure as drawn; a corner is the figure's in the portrait and
        // clear in the token; the token's edge is its ring, opaque all round.
        EXPECT_TRUE(std::equal(at(512, 512), at(512, 512) + 4, wanted(512, 512)));
        EXPECT_EQ(at(4, 4)[3], token ? 0 : wanted(4, 4)[3]);
        EXPECT_EQ(at(1019, 1019)[3], token ? 0 : wanted(1019, 1019)[3]);
        if (token) {
            for (auto [x, y] : { std::pair { 512, 8 }, { 8, 512 }, { 1015, 512 }, { 512, 1015 } })
                EXPECT_EQ(at(x, y)[3], 255) << x << "," << y;
        }
    }
    EXPECT_FALSE(h.documents.file("Images/Bob1.png")) << "the figure's own export is untouched by them";
    EXPECT_TRUE(h.documents.file("Images/Bob0.png"));
}

TEST(ImageExport, TheStorageLineIsPlainText)
{
    // It names the settings entry of the instruction and does nothing: no shape but the
    // screen's backdrop lies behind it, so it cannot pass for a button.
    test::AppHarness h;
    auto& screen = h.node("telaExportar");
    auto& storage = h.node("telaExportar.txtExportar");
    EXPECT_EQ(storage.parent(), &screen);
    engine::Rect line = storage.bounds();
    bool behind = true;
    for (auto& child : screen.children()) {
        if (child.get() == &storage) {
            behind = false;
        } else if (behind && child.get() != screen.children().front().get() && child->visible()
            && dynamic_cast<engine::Shape*>(child.get())) {
            EXPECT_FALSE(child->bounds().intersects(line)) << "drawn behind the line: " << child->name();
        }
    }
}

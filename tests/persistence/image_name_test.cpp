#include "persistence/ImageName.h"

#include "platform/DocumentPath.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using namespace orv;
using namespace orv::persistence;

namespace {

std::string repeated(std::string_view piece, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

// What holds of every image path, whatever the name: one file directly inside Images, which
// the documents folder accepts, whose name part is at most 100 bytes and safe already.
void expectSafe(std::string_view name, std::int32_t number)
{
    std::string path = imagePath(name, number);
    SCOPED_TRACE(testing::PrintToString(std::string(name.substr(0, 60))) + " -> " + testing::PrintToString(path));
    ASSERT_TRUE(platform::DocumentPath::valid(path));
    auto parts = platform::DocumentPath::parts(path);
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0], "Images");
    const std::string& file = parts[1];
    std::string tail = std::to_string(number) + ".png";
    ASSERT_TRUE(file.ends_with(tail));
    std::string safe = file.substr(0, file.size() - tail.size());
    EXPECT_LE(safe.size(), kMaxImageNameBytes);
    EXPECT_FALSE(safe.starts_with('.'));
    EXPECT_EQ(safeImageName(safe), safe) << "nothing unsafe is left";
    EXPECT_EQ(file.find_first_of(std::string_view("<>:\"/\\|?*\x7f", 10)), std::string::npos);
}

}

TEST(ImageName, HostileNamesLandInsideImages)
{
    struct Case {
        std::string name;
        std::int32_t number;
        std::string file;
    };
    const Case kCases[] = {
        { "Bob", 7, "Bob7.png" },
        { "Name", 0, "Name0.png" },
        { "", 7, "7.png" },
        { "Ana Ção 🐉", 2, "Ana Ção 🐉2.png" },
        { "Bob", -3, "Bob-3.png" },
        // Separators and climbing.
        { "a/b", 1, "a_b1.png" },
        { "../../etc/passwd", 1, "___.._etc_passwd1.png" },
        { "..\\..\\win", 2, "___.._win2.png" },
        { "..", 3, "__3.png" },
        { ".", 3, "_3.png" },
        { ".hidden", 4, "_hidden4.png" },
        { "/", 5, "_5.png" },
        // Control characters: C0 with NUL, DEL, C1.
        { std::string("a\0b", 3), 1, "a_b1.png" },
        { "tab\there\nnew\r", 1, "tab_here_new_1.png" },
        { "del\x7f", 1, "del_1.png" },
        { "x\xC2\x85y\xC2\x9F", 1, "x_y_1.png" },
        // What Windows and macOS refuse.
        { "<>:\"|?*", 1, "_______1.png" },
        { "C:\\x", 1, "C__x1.png" },
        // Right-to-left and other bidirectional controls.
        { "evil\u202Egnp.exe", 1, "evil_gnp.exe1.png" },
        { "a\u200Eb\u200Fc\u061Cd\u2066e\u2069", 1, "a_b_c_d_e_1.png" },
        { "\u202A\u202B\u202C\u202D\u2067\u2068", 1, "______1.png" },
        // Trailing spaces and dots; leading spaces stay.
        { "Bob. ", 1, "Bob__1.png" },
        { "Bob...", 1, "Bob___1.png" },
        { "  Bob  ", 1, "  Bob__1.png" },
        // Names Windows takes for devices, with the number and the extension in place.
        { "COM", 1, "_COM1.png" },
        { "lpt", 9, "_lpt9.png" },
        { "con.txt", 5, "_con.txt5.png" },
        { "Prn.tar.gz", 0, "_Prn.tar.gz0.png" },
        { "aux .x", 2, "_aux .x2.png" },
        { "CON", 7, "CON7.png" },
        { "COM", 0, "COM0.png" },
        { "NUL ", 1, "NUL_1.png" },
        { "CONSOLE", 1, "CONSOLE1.png" },
        // Bytes that are not UTF-8: stray, overlong (a slash in disguise), surrogate, beyond
        // U+10FFFF, cut short.
        { "\xFF\xFE", 1, "__1.png" },
        { "\xC0\xAF", 1, "__1.png" },
        { "\xED\xA0\x80", 1, "___1.png" },
        { "\xF4\x90\x80\x80", 1, "____1.png" },
        { "ab\xE2\x82", 1, "ab__1.png" },
        // Long names are cut at 100 bytes, never inside a character.
        { repeated("a", 10000), 7, repeated("a", 100) + "7.png" },
        { repeated("🐉", 30), 1, repeated("🐉", 25) + "1.png" },
        { "a" + repeated("é", 60), 1, "a" + repeated("é", 49) + "1.png" },
        { repeated("a", 99) + " b", 1, repeated("a", 99) + "_1.png" },
        { repeated("/", 10000), 1, repeated("_", 100) + "1.png" },
        { "com1" + repeated("x", 200), 1, "com1" + repeated("x", 96) + "1.png" },
        { "com1." + repeated("x", 200), 1, "_com1." + repeated("x", 94) + "1.png" },
    };
    for (auto& c : kCases) {
        EXPECT_EQ(imagePath(c.name, c.number), "Images/" + c.file) << testing::PrintToString(c.name.substr(0, 40));
        expectSafe(c.name, c.number);
    }
}

TEST(ImageName, AnyBytesGiveASafeFile)
{
    std::mt19937 random(1312);
    // Bytes drawn mostly from the troublesome ones.
    static constexpr char kTroublesome[] = "./\\:*?\"<>| \x01\x1f\x7f\0aZ9";
    const std::string alphabet = std::string(kTroublesome, sizeof kTroublesome - 1) + "\xC2\x85\xE2\x80\xAE\xF0\x9F\x90\x89\xFF\xC0";
    for (int i = 0; i < 2000; ++i) {
        std::string name;
        for (int n = std::uniform_int_distribution(0, 130)(random); n > 0; --n)
            name += alphabet[std::uniform_int_distribution<std::size_t>(0, alphabet.size() - 1)(random)];
        expectSafe(name, std::uniform_int_distribution(-5, 50)(random));
        if (testing::Test::HasFailure())
            return;
    }
}

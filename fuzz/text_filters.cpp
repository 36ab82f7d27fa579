// The text fields' input filters on arbitrary bytes. The input is a small header (maximum
// length, which characters the fields refuse) and then chunks split at 0xFF bytes (never
// part of UTF-8), each one edit: set, typed, pasted, composed, a selection, a deletion. After
// every edit a single-line and a multi-line field must hold valid UTF-8 without control
// characters (a line break and a tab in the multi-line one only), without a refused
// character, no longer than the maximum, with the caret and the anchor on character
// boundaries. The UTF-8 walks are checked on the raw bytes too.

#include "engine/Events.h"
#include "platform/FakeClipboard.h"
#include "ui/TextArea.h"
#include "ui/TextInput.h"
#include "ui/Utf8.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace utf8 = orv::ui::utf8;

void require(bool condition)
{
    if (!condition)
        std::abort();
}

void checkWalks(std::string_view bytes)
{
    std::size_t count = 0;
    for (std::size_t i = 0; i < bytes.size(); i = utf8::next(bytes, i)) {
        std::size_t next = utf8::next(bytes, i);
        require(next > i && next <= bytes.size());
        require(utf8::previous(bytes, next) == i);
        require(utf8::floorBoundary(bytes, i) == i);
        for (std::size_t inside = i + 1; inside < next; ++inside)
            require(utf8::floorBoundary(bytes, inside) == i);
        ++count;
    }
    require(utf8::countCodePoints(bytes) == count);
    require(utf8::advance(bytes, 0, count) == bytes.size());
}

bool isControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0); }

void checkField(const orv::ui::EditableText& field, bool multiLine, std::size_t maxLength, const std::u32string& refused)
{
    const std::string& text = field.text();
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t length = 1;
        char32_t c = utf8::decode(text, i, &length);
        // The replacement character is fine when it was written as one.
        require(c != utf8::kReplacement || text.compare(i, 3, "\xEF\xBF\xBD") == 0);
        bool allowedControl = multiLine && (c == U'\n' || c == U'\t');
        require(!isControl(c) || allowedControl);
        require(refused.find(c) == std::u32string::npos);
        i += length;
        ++count;
    }
    require(maxLength == 0 || count <= maxLength);
    for (std::size_t offset : { field.caret(), field.anchor() }) {
        require(offset <= text.size());
        require(utf8::floorBoundary(text, offset) == offset);
    }
}

}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    checkWalks(bytes);
    if (size < 2)
        return 0;
    // Every rule at stake shows within a few hundred bytes; longer edits only cost more
    // layout per step, and fewer executions.
    bytes = bytes.substr(0, 256);

    std::size_t maxLength = data[0] % 40;
    std::u32string refused;
    if (data[1] & 1)
        refused += U"0123456789";
    if (data[1] & 2)
        refused += U",;";
    if (data[1] & 4)
        refused += U"\u00e9\u200f\U0001F600";
    if (data[1] & 8)
        refused += U"\n\t ";

    // Made once: building the fields would cost more than the edits that are fuzzed.
    static orv::platform::FakeClipboard clipboard;
    static orv::ui::TextInput single("single", 300, 56, &clipboard);
    static orv::ui::TextArea multi("multi", 300, 200, &clipboard);
    static const std::vector<orv::ui::EditableText*> fields { &single, &multi };
    for (auto* field : fields) {
        field->setMaxLength(0);
        field->setRefusedCharacters({});
        field->setText({});
        field->setMaxLength(maxLength);
        field->setRefusedCharacters(refused);
        field->focusChanged(true);
    }

    std::string_view rest = bytes.substr(2);
    for (int step = 0; !rest.empty() || step == 0; ++step) {
        std::size_t cut = rest.find('\xFF');
        std::string_view chunk = rest.substr(0, cut);
        rest = cut == std::string_view::npos ? std::string_view {} : rest.substr(cut + 1);
        for (auto* field : fields) {
            switch (step % 6) {
            case 0:
                field->setText(chunk);
                break;
            case 1: {
                orv::engine::TextInputEvent typed { orv::engine::TextInputEvent::Kind::Commit, std::string(chunk) };
                field->handleTextInput(typed);
                break;
            }
            case 2: {
                clipboard.put(std::string(chunk));
                orv::engine::KeyEvent paste { orv::engine::Key::V, orv::engine::ModCtrl };
                field->handleKey(paste);
                break;
            }
            case 3: {
                orv::engine::TextInputEvent composing { orv::engine::TextInputEvent::Kind::Composition, std::string(chunk) };
                field->handleTextInput(composing);
                break;
            }
            case 4: {
                // Offsets anywhere, inside characters and past the end included.
                std::size_t a = chunk.empty() ? 0 : std::uint8_t(chunk[0]);
                std::size_t b = chunk.size() < 2 ? a : std::uint8_t(chunk[1]);
                field->setSelection(a, b);
                break;
            }
            default: {
                orv::engine::KeyEvent erase { chunk.size() % 2 ? orv::engine::Key::Backspace : orv::engine::Key::Delete, orv::engine::ModNone };
                field->handleKey(erase);
                break;
            }
            }
        }
        checkField(single, false, maxLength, refused);
        checkField(multi, true, maxLength, refused);
        if (step > 12)
            break;
    }
    return 0;
}

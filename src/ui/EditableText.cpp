/*
 * Edits a UTF-8 text held in a flow layout and draws the part of it in view. Keys, typed text,
 * paste and presses end up in replaceRange, which changes the text, or in moveTo, which moves the
 * caret; both scroll the caret into view first and then call refresh, which brings the child nodes
 * in line with the state. Caret and anchor are byte offsets into the flow's text, while the length
 * limit counts code points, kept as a running total beside it. build() makes the nodes, and until
 * then the setters only store their values, with m_box as the sign that it has run. While the flow
 * is not settled, advance() continues its layout a slice per frame and keeps the view steady on
 * the same text.
 */
#include "ui/EditableText.h"

#include "platform/Services.h"
#include "ui/Looks.h"
#include "ui/Theme.h"
#include "ui/Utf8.h"

#include <algorithm>
#include <cmath>

namespace orv::ui {

namespace {

// The caret blinks for a while after the last input and then stays lit, so that a field
// left focused does not keep the app drawing frames for ever.
constexpr double kBlinkPeriod = 1.06;
constexpr double kBlinkFor = 10;
// A selected line break shows as a sliver of highlight past the line's end.
constexpr double kBreakMark = 0.35;

// Covers the C0 controls, DEL and the C1 range up to 0x9F. Tab and the line breaks fall inside it,
// so a caller that wants to keep them has to deal with them before asking.
bool isControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0); }

}

EditableText::EditableText(std::string name, Lines lines, double width, double height, platform::Clipboard* clipboard, engine::TextStyle style)
    : Node(std::move(name))
    , m_lines(lines)
    , m_size { width, height }
    , m_clipboard(clipboard)
{
    // A single line must not wrap whatever the given style says; setStyle enforces the same rule
    // for later styles.
    if (lines == Lines::Single)
        style.wrap = false;
    m_flow.setStyle(std::move(style));
}

EditableText::~EditableText() = default;

void EditableText::build()
{
    m_box = &add<engine::Shape>(nullptr, "box");
    m_viewport = &add<engine::Node>("view");
    m_placeholder = &m_viewport->add<engine::TextField>("placeholder");
    m_content = &m_viewport->add<engine::Node>("content");
    m_selection = &m_content->add<engine::Shape>(nullptr, "selection");
    m_runs = &m_content->add<engine::Node>("text");
    m_underline = &m_content->add<engine::Shape>(nullptr, "composition");
    m_caretShape = &m_content->add<engine::Shape>(nullptr, "caret");
    m_front = &add<engine::Node>("decorations");
    m_remaining = &m_front->add<engine::TextField>("remaining");
    m_remaining->setVisible(false);
    // The field is the target of every press inside it; what it is drawn with never needs
    // a hit test of its own.
    for (Node* part : { static_cast<Node*>(m_box), m_viewport, m_front })
        part->setTappable(false);
    relayoutFlow();
    drawChrome(*m_box);
    refresh();
}

void EditableText::setInsets(Insets insets)
{
    m_insets = insets;
    if (m_box) {
        relayoutFlow();
        refresh();
    }
}

// Where the text is shown, in the field's own coordinates. A single line ignores the top and
// bottom insets: in a box 48 high with a line height of 20 it starts at 14. Insets wider than the
// box give a width of 0, not a negative one.
engine::Rect EditableText::textRect() const
{
    double w = std::max(0.0, m_size.width - m_insets.left - m_insets.right);
    double h = std::max(0.0, m_size.height - m_insets.top - m_insets.bottom);
    if (m_lines == Lines::Single) {
        // One line, centred in the box whatever its height.
        double line = m_flow.lineHeight();
        return { m_insets.left, (m_size.height - line) / 2, w, line };
    }
    return { m_insets.left, m_insets.top, w, h };
}

// A wrap width of 0 goes with the single line, which does not wrap. Several lines wrap at the text
// rectangle's width, so this has to run after a change of size or insets and before refresh reads
// the runs.
void EditableText::relayoutFlow()
{
    m_flow.setWrapWidth(m_lines == Lines::Multiple ? textRect().width : 0);
}

void EditableText::setStyle(engine::TextStyle style)
{
    if (m_lines == Lines::Single)
        style.wrap = false;
    m_flow.setStyle(std::move(style));
    // A new style can move the places where a caret may stand, so both ends of the selection are
    // snapped again. The caret's affinity, which belonged to the old line breaks, goes back to
    // Downstream.
    m_caret = snapped(m_caret.index);
    m_anchor = snapped(m_anchor).index;
    if (m_box) {
        relayoutFlow();
        refresh();
    }
}

void EditableText::setSize(double width, double height)
{
    m_size = { width, height };
    if (m_box) {
        relayoutFlow();
        drawChrome(*m_box);
        refresh();
    }
}

// 0 means no limit. Text already in the field is not shortened; the limit is applied by the next
// setText, insert or paste.
void EditableText::setMaxLength(std::size_t codePoints) { m_maxLength = codePoints; }

void EditableText::setRemainingShownFrom(std::size_t left)
{
    m_remainingFrom = left;
    if (m_box)
        refresh();
}

// The filter returns true for a character to refuse. It is asked about new input only, so text
// already in the field stays as it is.
void EditableText::setFilter(Filter refuse) { m_refuse = std::move(refuse); }

void EditableText::setRefusedCharacters(std::u32string_view characters)
{
    // The characters are copied into the filter, which outlives the caller's view. An empty list
    // gives an empty filter, so clean() has nothing to call.
    std::u32string refused(characters);
    setFilter(refused.empty() ? Filter {} : Filter([refused](char32_t c) { return refused.find(c) != std::u32string::npos; }));
}

void EditableText::setPlaceholder(std::string text)
{
    m_placeholderText = std::move(text);
    if (m_box)
        refresh();
}

void EditableText::setValidity(Validity validity)
{
    if (validity == m_validity)
        return;
    m_validity = validity;
    if (m_box)
        drawChrome(*m_box);
}

// Turns input into what this field may hold. CR, LF, CR LF and the Unicode line and paragraph
// separators each become one '\n' in a field of several lines and vanish in a single line; a tab
// is kept in the former only. So "a\r\nb\tc" stays as "a\nb\tc" in the first kind and becomes
// "abc" in the second. The filter is asked about the '\n', not about the break as it was written.
std::string EditableText::clean(std::string_view input) const
{
    std::string out;
    out.reserve(input.size());
    for (std::size_t i = 0; i < input.size();) {
        std::size_t length = 1;
        char32_t c = utf8::decode(input, i, &length);
        i += length;
        bool lineBreak = c == U'\n' || c == U'\r' || c == 0x2028 || c == 0x2029;
        if (c == U'\r' && i < input.size() && input[i] == '\n')
            ++i;
        if (lineBreak) {
            if (m_lines == Lines::Multiple && !(m_refuse && m_refuse(U'\n')))
                out += '\n';
            continue;
        }
        if (c == U'\t' && m_lines == Lines::Multiple) {
            if (!(m_refuse && m_refuse(c)))
                out += '\t';
            continue;
        }
        if (isControl(c) || (m_refuse && m_refuse(c)))
            continue;
        utf8::append(out, c);
    }
    return out;
}

void EditableText::setText(std::string_view text)
{
    std::string cleaned = clean(text);
    // The limit is in code points and resize takes bytes, so advance converts one to the other and
    // no character is cut in half: a limit of 2 on "aéb" keeps 3 bytes, "aé".
    if (m_maxLength > 0)
        cleaned.resize(utf8::advance(cleaned, 0, m_maxLength));
    replaceAll(std::move(cleaned));
}

// Skips the filter, the control character check and the length limit, and only re-encodes each
// decoded code point. The text can therefore be longer than the limit, which is why insert and the
// remaining counter both guard against a negative difference.
void EditableText::setTextAsGiven(std::string_view text)
{
    std::string valid;
    valid.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        std::size_t length = 1;
        utf8::append(valid, utf8::decode(text, i, &length));
        i += length;
    }
    replaceAll(std::move(valid));
}

void EditableText::replaceAll(std::string text)
{
    // Counted first, because the text is moved into the flow two lines further on. onChange is not
    // called from here: it reports edits made through replaceRange.
    m_codePoints = utf8::countCodePoints(text);
    m_composition.clear();
    m_flow.setText(std::move(text));
    m_caret = { m_flow.text().size(), Affinity::Downstream };
    m_anchor = m_caret.index;
    m_goalX.reset();
    if (m_box) {
        revealCaret();
        refresh();
    }
}

std::string EditableText::selectedText() const { return text().substr(selectionStart(), selectionEnd() - selectionStart()); }

// Brings any byte offset to a place where the caret may stand. With stops at 0, 3 and 4, offset 2
// goes forward to 3 and back to 0. The end of the text is returned as it is, since there is no
// stop beyond it to come back from.
TextPosition EditableText::snapped(std::size_t index) const
{
    index = std::min(index, text().size());
    if (index == text().size())
        return { index, Affinity::Downstream };
    // One stop forward and one back lands on the stop at or before the offset.
    return { m_flow.previousStop(m_flow.nextStop(utf8::floorBoundary(text(), index))), Affinity::Downstream };
}

void EditableText::setSelection(std::size_t anchor, std::size_t caret)
{
    m_anchor = snapped(anchor).index;
    m_caret = snapped(caret);
    m_goalX.reset();
    if (m_box) {
        revealCaret();
        refresh();
    }
}

void EditableText::selectAll() { setSelection(0, text().size()); }

// Expects byte offsets on character boundaries with from not after to, and the nodes made by
// build(). The removed part is a view into the flow's text, so it is counted before the flow
// changes. Updating the total by the difference saves counting the whole text: 10 code points less
// 3 removed plus 1 added makes 8. onChange comes last, so that its handler finds text, caret and
// view already up to date.
void EditableText::replaceRange(std::size_t from, std::size_t to, std::string_view with)
{
    std::string_view removed = std::string_view(text()).substr(from, to - from);
    m_codePoints = m_codePoints - utf8::countCodePoints(removed) + utf8::countCodePoints(with);
    m_flow.replace(from, to, with);
    m_caret = { from + with.size(), Affinity::Downstream };
    m_anchor = m_caret.index;
    m_goalX.reset();
    revealCaret();
    refresh();
    if (onChange)
        onChange();
}

// The selection is about to be replaced, so it does not use up room: with a limit of 10, 9 code
// points in the field and 2 of them selected, 7 are kept and the first 3 of the input fit. A
// result of false means that nothing was changed or redrawn.
bool EditableText::insert(std::string_view input)
{
    std::string cleaned = clean(input);
    std::size_t from = selectionStart(), to = selectionEnd();
    if (m_maxLength > 0) {
        std::size_t kept = m_codePoints - utf8::countCodePoints(std::string_view(text()).substr(from, to - from));
        std::size_t room = kept >= m_maxLength ? 0 : m_maxLength - kept;
        cleaned.resize(utf8::advance(cleaned, 0, room));
    }
    if (cleaned.empty() && from == to)
        return false;
    replaceRange(from, to, cleaned);
    return true;
}

// An empty range does nothing and does not call onChange.
void EditableText::erase(std::size_t from, std::size_t to)
{
    if (from < to)
        replaceRange(from, to, {});
}

// Extend leaves the anchor where it is, so the selection grows or shrinks between it and the
// caret. The scroll position has to be settled before refresh, which picks the runs to draw from
// it.
void EditableText::moveTo(TextPosition to, Select select)
{
    m_caret = to;
    if (select == Select::Move)
        m_anchor = to.index;
    revealCaret();
    refresh();
}

void EditableText::moveVertically(double lines, Select select)
{
    engine::Rect at = m_flow.caretRect(m_caret);
    // The x at which vertical movement began is kept across the steps that follow, so that passing
    // through a short line does not pull the caret to the left for good.
    if (!m_goalX)
        m_goalX = at.x;
    // Aims at the middle of the target line, away from the borders between lines: a caret at 40 in
    // lines of 20 moves one down to y 70, inside the line from 60 to 80. Above the first line it
    // goes to the start of the text, below the last one to its end.
    double y = at.y + at.height / 2 + lines * m_flow.lineHeight();
    TextPosition to;
    if (y < 0)
        to = { 0, Affinity::Downstream };
    else if (y >= double(m_flow.lineCount()) * m_flow.lineHeight())
        to = { text().size(), Affinity::Downstream };
    else
        to = m_flow.positionAt({ *m_goalX, y });
    double goal = *m_goalX;
    moveTo(to, select);
    m_goalX = goal;
}

void EditableText::copy()
{
    if (m_clipboard && hasSelection())
        m_clipboard->setText(selectedText());
}

void EditableText::cut()
{
    // Nothing is lost when the clipboard cannot take the text.
    if (m_clipboard && hasSelection() && m_clipboard->setText(selectedText()))
        erase(selectionStart(), selectionEnd());
}

void EditableText::paste()
{
    if (!m_clipboard)
        return;
    std::string pasted = m_clipboard->text();
    if (pasted.empty())
        return;
    // With a handler a paste that does not fit is refused whole and reported; without one insert
    // cuts it to the room left. With a limit of 100 and 95 code points kept, a paste of 6 is
    // refused.
    if (onPasteTooLong && m_maxLength > 0) {
        std::size_t from = selectionStart(), to = selectionEnd();
        std::size_t kept = m_codePoints - utf8::countCodePoints(std::string_view(text()).substr(from, to - from));
        // A text of more bytes than the room has code points at four bytes each is too long
        // before it is counted.
        if (pasted.size() > 4 * m_maxLength || kept + utf8::countCodePoints(clean(pasted)) > m_maxLength) {
            onPasteTooLong();
            return;
        }
    }
    insert(pasted);
}

void EditableText::handleKey(engine::KeyEvent& event)
{
    // While the input method composes, the keys are its own.
    if (!m_composition.empty())
        return;
    using engine::Key;
    const bool shortcut = event.has(engine::ModCtrl) || event.has(engine::ModSuper);
    const Select select = event.has(engine::ModShift) ? Select::Extend : Select::Move;
    const bool multiLine = m_lines == Lines::Multiple;
    const std::size_t caret = m_caret.index;
    // One line less than fits whole, so that a line of the old page stays in view: a text area 205
    // high with lines of 20 shows 10 whole lines and moves by 9. A very low field still moves by
    // 1.
    const double page = std::max(1.0, std::floor(textRect().height / m_flow.lineHeight()) - 1);
    bool handled = true;
    restartBlink();
    switch (event.key) {
    case Key::Left:
        // With a selection, a plain arrow only collapses it to the end on that side and does not
        // step beyond it.
        if (hasSelection() && select == Select::Move)
            moveTo({ selectionStart() }, Select::Move);
        else
            moveTo({ m_flow.previousStop(caret) }, select);
        break;
    case Key::Right:
        if (hasSelection() && select == Select::Move)
            moveTo({ selectionEnd() }, Select::Move);
        else
            moveTo({ m_flow.nextStop(caret) }, select);
        break;
    case Key::Up:
    case Key::Down:
        // Left unhandled in a single line, so that the key remains free for whatever surrounds the
        // field.
        if (!multiLine) {
            handled = false;
            break;
        }
        moveVertically(event.key == Key::Up ? -1 : 1, select);
        break;
    case Key::PageUp:
    case Key::PageDown: {
        if (!multiLine) {
            handled = false;
            break;
        }
        // The page moves with the caret, so the caret keeps its place in the view.
        double lines = event.key == Key::PageUp ? -page : page;
        setScrollPosition({ m_scroll.x, m_scroll.y + lines * m_flow.lineHeight() });
        moveVertically(lines, select);
        break;
    }
    case Key::Home:
        moveTo(shortcut ? TextPosition {} : TextPosition { m_flow.lineStart(m_flow.lineOf(m_caret)) }, select);
        break;
    case Key::End:
        // At a soft wrap the end of one line and the start of the next are the same offset.
        // lineEnd therefore supplies a whole position, affinity included, and not just an index.
        moveTo(shortcut ? TextPosition { text().size() } : m_flow.lineEnd(m_flow.lineOf(m_caret)), select);
        break;
    case Key::Backspace:
        if (hasSelection())
            erase(selectionStart(), selectionEnd());
        else
            erase(m_flow.previousStop(caret), caret);
        break;
    case Key::Delete:
        if (hasSelection())
            erase(selectionStart(), selectionEnd());
        else
            erase(caret, m_flow.nextStop(caret));
        break;
    case Key::Enter:
        if (multiLine)
            insert("\n");
        else
            submit();
        break;
    case Key::A:
    case Key::C:
    case Key::X:
    case Key::V:
        // Plain letters arrive as text input; only the shortcuts are keys.
        handled = shortcut;
        if (!shortcut)
            break;
        if (event.key == Key::A)
            selectAll();
        else if (event.key == Key::C)
            copy();
        else if (event.key == Key::X)
            cut();
        else
            paste();
        break;
    default:
        handled = false;
        break;
    }
    if (handled)
        event.handled = true;
}

void EditableText::handleTextInput(engine::TextInputEvent& event)
{
    restartBlink();
    event.handled = true;
    if (event.kind == engine::TextInputEvent::Kind::Composition) {
        // Shown as it would be typed into a single line; nothing enters the text yet.
        std::string shown;
        for (std::size_t i = 0; i < event.text.size();) {
            std::size_t length = 1;
            char32_t c = utf8::decode(event.text, i, &length);
            i += length;
            if (!isControl(c))
                utf8::append(shown, c);
        }
        // The composition is kept outside the flow, so neither the code point count nor onChange
        // is affected; refresh merely draws it at the caret.
        m_composition = std::move(shown);
        revealCaret();
        refresh();
        return;
    }
    bool wasComposing = !m_composition.empty();
    m_composition.clear();
    // A successful insert has redrawn the field already. When nothing went in, the composition
    // just cleared would stay on screen without this refresh.
    if (!insert(event.text) && wasComposing)
        refresh();
}

// Undoes the offsets that refresh gives the view and its content: a press at local x 50, with a
// left inset of 6 and a scroll of 100, lies at 144 in the flow.
engine::Point EditableText::toContent(engine::Point stagePoint) const
{
    engine::Point local = toLocal(stagePoint);
    engine::Rect r = textRect();
    return { local.x - r.x + m_scroll.x, local.y - r.y + m_scroll.y };
}

void EditableText::handlePointer(engine::PointerEvent& event)
{
    switch (event.phase) {
    case engine::PointerPhase::Down:
        // Taken here, so that a pane around the field does not scroll while text is selected.
        event.handled = true;
        // The first press after a focus that selected everything must not collapse that selection.
        // Breaking out here also leaves m_selecting false, so a drag of the same press does not
        // alter it either.
        if (m_keepSelectionOnPress) {
            m_keepSelectionOnPress = false;
            break;
        }
        m_selecting = true;
        restartBlink();
        m_goalX.reset();
        moveTo(m_flow.positionAt(toContent(event.stagePoint)), Select::Move);
        break;
    case engine::PointerPhase::Move:
        if (m_selecting) {
            event.handled = true;
            moveTo(m_flow.positionAt(toContent(event.stagePoint)), Select::Extend);
        }
        break;
    case engine::PointerPhase::Up:
    case engine::PointerPhase::Cancel:
        m_selecting = false;
        break;
    }
}

bool EditableText::hitsSelf(engine::Point local) const { return contentBounds().contains(local); }

// Losing focus drops an unfinished composition without entering it. The keep flag is cleared
// before selectAll may set it again, and onBlur comes last, after the field has been redrawn in
// its unfocused look.
void EditableText::focusChanged(bool focused)
{
    m_focused = focused;
    m_selecting = false;
    m_keepSelectionOnPress = false;
    if (!focused)
        m_composition.clear();
    if (focused && selectsAllOnFocus && selectsAllOnFocus()) {
        selectAll();
        m_keepSelectionOnPress = true;
    }
    restartBlink();
    if (m_box) {
        drawChrome(*m_box);
        refresh();
    }
    if (!focused && onBlur)
        onBlur();
}

void EditableText::restartBlink()
{
    m_blinkClock = 0;
    if (m_caretShape)
        updateCaretVisibility();
}

void EditableText::updateCaretVisibility()
{
    // Lit for the first half of each period: at 0.3 it shows, at 0.7 it does not, at 1.2 it shows
    // again. Once the clock reaches kBlinkFor it stays lit.
    bool lit = m_blinkClock >= kBlinkFor || std::fmod(m_blinkClock, kBlinkPeriod) < kBlinkPeriod / 2;
    bool show = m_focused && !hasSelection() && lit;
    // Only a real change asks for a redraw, so the frames between two blinks cost nothing here.
    if (show != m_caretShape->visible()) {
        m_caretShape->setVisible(show);
        touch();
    }
}

void EditableText::advance(double dt)
{
    if (!m_flow.settled())
        settleSlice();
    if (!m_focused || m_blinkClock >= kBlinkFor)
        return;
    m_blinkClock += dt;
    updateCaretVisibility();
}

// Has to name the same conditions under which advance() still has work: unsettled layout whether
// focused or not, and blinking only with the focus.
bool EditableText::animating() const { return !m_flow.settled() || (m_focused && m_blinkClock < kBlinkFor); }

void EditableText::settleSlice()
{
    // Laying out text above the view changes the lines' numbers, not what the view shows:
    // the view keeps the caret where it stands in it when it shows the caret, and its top
    // left corner's character otherwise.
    engine::Rect view = textRect();
    engine::Rect caret = m_flow.caretRect(m_caret);
    const bool caretShows = caret.bottom() > m_scroll.y && caret.y < m_scroll.y + view.height && caret.x >= m_scroll.x
        && caret.x <= m_scroll.x + view.width;
    TextPosition anchor = caretShows ? m_caret : m_flow.positionAt(m_scroll);
    engine::Rect before = caretShows ? caret : m_flow.caretRect(anchor);
    // The anchor is a place in the text, so it survives the layout while its coordinates move.
    // With the caret at y 500 and the scroll at 450 the offset is 50; if three lines of 20 appear
    // above, the caret is at 560 and the scroll becomes 510. Limits are applied by the refresh
    // below.
    engine::Point offset { before.x - m_scroll.x, before.y - m_scroll.y };
    m_flow.settle();
    engine::Rect after = m_flow.caretRect(anchor);
    m_scroll = { after.x - offset.x, after.y - offset.y };
    if (m_box)
        refresh();
}

engine::Size EditableText::maxScroll() const
{
    engine::Rect view = textRect();
    engine::Size content = m_flow.contentSize();
    // A single line keeps room for the caret after its last character.
    double caretRoom = m_lines == Lines::Single ? 3 : 0;
    return { std::max(0.0, content.width + caretRoom - view.width), std::max(0.0, content.height - view.height) };
}

void EditableText::setScrollPosition(engine::Point scroll)
{
    engine::Size limit = maxScroll();
    scroll.x = std::clamp(scroll.x, 0.0, limit.width);
    scroll.y = std::clamp(scroll.y, 0.0, limit.height);
    if (scroll == m_scroll)
        return;
    m_scroll = scroll;
    if (m_box)
        refresh();
}

// Only changes m_scroll; the caller follows with refresh. During a composition the caret counts as
// standing after it, where refresh draws it.
void EditableText::revealCaret()
{
    engine::Rect view = textRect();
    engine::Rect caret = m_flow.caretRect(m_caret);
    if (!m_composition.empty())
        caret.x += m_flow.layoutOf(m_composition)->size().width;
    engine::Point scroll = m_scroll;
    // Some context stays in view beside the caret when the text runs on.
    double margin = std::min(view.width / 4, m_flow.lineHeight());
    if (caret.x < scroll.x + margin)
        scroll.x = caret.x - margin;
    else if (caret.x > scroll.x + view.width - margin)
        scroll.x = caret.x - view.width + margin;
    if (caret.y < scroll.y)
        scroll.y = caret.y;
    else if (caret.bottom() > scroll.y + view.height)
        scroll.y = caret.bottom() - view.height;
    engine::Size limit = maxScroll();
    scroll.x = std::clamp(scroll.x, 0.0, limit.width);
    scroll.y = std::clamp(scroll.y, 0.0, limit.height);
    m_scroll = scroll;
}

void EditableText::refresh()
{
    engine::Rect view = textRect();
    // A little wider than the text so that a caret at either edge is drawn whole.
    m_viewport->setPosition(view.x, view.y);
    m_viewport->setClipRect(engine::Rect { -2, -1, view.width + 4, view.height + 2 });
    // The text may have shrunk under the view since it last moved.
    engine::Size limit = maxScroll();
    m_scroll.x = std::clamp(m_scroll.x, 0.0, limit.width);
    m_scroll.y = std::clamp(m_scroll.y, 0.0, limit.height);
    // Out of focus, a single line too long for the field shows its start and an ellipsis,
    // as a label would; the focus brings the whole line back to scroll through.
    const bool cutShort = m_lines == Lines::Single && !m_focused && m_composition.empty() && limit.width > 0;
    // Has to come before the content is placed and the runs are fetched, as both read the scroll
    // position.
    if (cutShort)
        m_scroll = {};
    m_content->setPosition(-m_scroll.x, -m_scroll.y);

    auto runs = m_flow.runsIn({ m_scroll.x, m_scroll.y, view.width, view.height });
    TextFlow::RunView caretRun = m_flow.runAt(m_caret);
    const bool composing = !m_composition.empty();
    double compositionWidth = composing ? m_flow.layoutOf(m_composition)->size().width : 0;

    std::string shown;
    std::size_t used = 0;
    // Text fields are reused in order, one for each visible run, and new ones are made only when
    // more runs show than before. Those left over are hidden, not removed, ready for the next
    // refresh.
    for (const auto& run : runs) {
        if (used == m_fields.size())
            m_fields.push_back(&m_runs->add<engine::TextField>());
        engine::TextField& field = *m_fields[used++];
        shown.assign(text(), run.start, run.end - run.start);
        double x = run.origin.x;
        // The composition is spliced into the caret's run, and runs further right on the same line
        // move over by its width; the lines are not wrapped anew for it. In a run of bytes 10 to
        // 20 with the caret at 14 it goes in at 4.
        if (composing && run.start == caretRun.start)
            shown.insert(std::min(m_caret.index, run.end) - run.start, m_composition);
        else if (composing && run.origin.y == caretRun.origin.y && run.origin.x > caretRun.origin.x)
            x += compositionWidth;
        if (field.style() != m_flow.runStyle())
            field.setStyle(m_flow.runStyle());
        field.setText(shown);
        field.setOverflow(cutShort ? engine::TextField::Overflow::Ellipsis : engine::TextField::Overflow::RunOn);
        field.setBox(cutShort ? view.width : 0, 0);
        if (cutShort)
            x = 0;
        field.setPosition(x, run.origin.y);
        field.setVisible(true);
    }
    for (std::size_t i = used; i < m_fields.size(); ++i)
        m_fields[i]->setVisible(false);

    drawSelection(runs);

    engine::Rect caret = m_flow.caretRect(m_caret);
    if (composing) {
        double start = caret.x;
        double end = start + compositionWidth;
        engine::Path line;
        line.moveTo(start, caret.y + caret.height - 3).lineTo(end, caret.y + caret.height - 3);
        m_underline->setPicture(engine::PictureBuilder().stroke(line, theme::kIndigo, 1.5).build());
        m_underline->setVisible(true);
        caret.x = end;
    } else {
        m_underline->setVisible(false);
    }
    // The bar's picture depends on the height alone, so it is rebuilt only when that changes. It
    // takes 0.9 of the line and is set 0.05 down: 18 high and 1 from the top in a line of 20.
    if (m_caretHeight != caret.height) {
        m_caretHeight = caret.height;
        m_caretShape->setPicture(looks::caretBar(caret.height * 0.9));
    }
    m_caretShape->setPosition(caret.x, caret.y + caret.height * 0.05);
    updateCaretVisibility();

    bool showPlaceholder = text().empty() && !composing && !m_placeholderText.empty();
    m_placeholder->setVisible(showPlaceholder);
    if (showPlaceholder) {
        engine::TextStyle faded = m_flow.runStyle();
        faded.color = theme::kInkSoft.withAlpha(150);
        faded.italic = true;
        if (m_placeholder->style() != faded)
            m_placeholder->setStyle(faded);
        m_placeholder->setText(m_placeholderText);
    }
    // Written as a sum because the counts are unsigned and a difference would wrap for a text over
    // the limit. With a limit of 100 and a threshold of 20 the counter appears at 80 code points;
    // a threshold of 0 turns it off.
    bool near = m_focused && m_maxLength > 0 && m_remainingFrom > 0 && m_codePoints + m_remainingFrom >= m_maxLength;
    m_remaining->setVisible(near);
    if (near) {
        engine::TextStyle small = m_flow.runStyle();
        small.size = std::max(12.0, small.size * 0.55);
        small.bold = true;
        small.italic = false;
        small.align = engine::TextAlign::Right;
        small.color = m_codePoints >= m_maxLength ? theme::kAlert : theme::kInkSoft;
        if (m_remaining->style() != small)
            m_remaining->setStyle(small);
        m_remaining->setText(std::to_string(m_maxLength > m_codePoints ? m_maxLength - m_codePoints : 0));
        // The counter is squeezed into the right inset, beside the text and not over it when the
        // inset has the space, but gets at least 8.
        double room = std::max(8.0, m_insets.right - 3);
        m_remaining->setBox(room, size().height);
        m_remaining->setCentreVertically(true);
        m_remaining->setPosition(size().width - room - 3, 0);
    }
    touch();
    viewChanged();
}

void EditableText::drawSelection(const std::vector<TextFlow::RunView>& runs)
{
    if (!hasSelection()) {
        m_selection->setVisible(false);
        return;
    }
    const engine::Rgba colour = m_focused ? theme::kSelection : theme::kSelectionInactive;
    const std::size_t from = selectionStart(), to = selectionEnd();
    const double pitch = m_flow.lineHeight();
    engine::PictureBuilder picture;
    bool any = false;
    for (const auto& run : runs) {
        // The run's bytes run on to its line break, which is selectable too.
        std::size_t runEnd = run.end < text().size() && text()[run.end] == '\n' ? run.end + 1 : run.end;
        if (to <= run.start || from >= runEnd)
            continue;
        auto layout = m_flow.layoutOf(std::string_view(text()).substr(run.start, run.end - run.start));
        double x0 = layout->caretRect(std::max(from, run.start) - run.start).x;
        // A selection going on past the run covers its full width, plus the sliver for a selected
        // line break. For "hello" at bytes 0 to 5 before a break, selecting 2 to 6 runs from the
        // third letter to the width plus 7 in lines of 20. An empty line shows the sliver alone.
        double x1 = to <= run.end ? layout->caretRect(to - run.start).x : layout->size().width + (runEnd > run.end ? pitch * kBreakMark : 0);
        // In right-to-left text the later offset can lie further left, and the rectangle needs a
        // positive width.
        if (x1 < x0)
            std::swap(x0, x1);
        if (x1 <= x0)
            continue;
        picture.fillRect(run.origin.x + x0, run.origin.y, x1 - x0, pitch, colour);
        any = true;
    }
    m_selection->setVisible(any);
    if (any)
        m_selection->setPicture(picture.build());
}

}

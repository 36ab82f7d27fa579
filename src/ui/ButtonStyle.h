#pragma once

namespace orv::ui {

enum class ButtonTone {
    // Deep indigo with a gold rim: the action a screen leads to.
    Primary,
    // Parchment with a bronze rim: everything else.
    Secondary,
    // Crimson with a gold rim: actions that discard or overwrite.
    Danger,
};

struct ButtonStyle {
    ButtonTone tone { ButtonTone::Primary };
    double width { 220 };
    double height { 64 };
    double cornerRadius { 16 };
    double fontSize { 26 };
};

}

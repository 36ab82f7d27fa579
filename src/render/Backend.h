#pragma once

namespace orv::render {

// Installs this layer's text engine (pango) and coverage tester (the alpha test of taps)
// into the engine. Both live for the rest of the process; installing again installs the
// same ones. Call it on the app thread before building any text field.
void installDefaultBackend();

}

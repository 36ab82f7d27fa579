#pragma once

#include <string>

namespace orv::platform {

// The per-user data folder of the app (the save slots, the log, the launch image),
// created when missing, with a trailing "/"; empty when the system names none.
std::string dataFolder();

}

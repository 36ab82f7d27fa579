#include "ui/Button.h"
#include "platform/Services.h"
#include "render/Png.h"

#include "editing/Zoom.h"
#include "Zoom.h"
#include "ui/Button.h"
#include "../render/Png.h"

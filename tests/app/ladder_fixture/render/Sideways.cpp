#include "render/Png.h"
#include <cairo.h>
  #include <ui/Button.h>

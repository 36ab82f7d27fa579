#include "platform/desktop/SqliteStore.h"
#include "render/Png.h"
#include "catalogue/Models.h"
#include <SDL.h>

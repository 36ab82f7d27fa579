#pragma once

#include "catalogue/Models.h"
#include "engine/Geometry.h"
#include "editing/Zoom.h"

#pragma once

#include "platform/Stores.h"
#include "platform/desktop/SqliteStore.h"

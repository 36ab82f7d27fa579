#include "services/Links.h"
#include "texts/Language.h"
#include "platform/Services.h"

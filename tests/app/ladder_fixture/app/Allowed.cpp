#include "app/Qzm1.h"
#include "screens/Menu.h"
#include "services/Links.h"
#include "texts/Texts.h"
#include "settings/Settings.h"
#include <gtest/gtest.h>

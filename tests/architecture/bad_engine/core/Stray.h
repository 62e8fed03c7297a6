// A header that reaches into the game: the include check must refuse this folder.
#pragma once

#include "engine/core/Component.h"
#   include "game/core/GameManager.h"

#include "game/population/AIItem.h"

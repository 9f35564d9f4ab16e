#include "game/activities/CuttingChair.h"

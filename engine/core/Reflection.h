#pragma once
// Reflection: type records (TypeInfo), their registry, declaring fields and methods
// (Reflector, SC_OBJECT) and the supported field kinds (FieldTraits).
#include "engine/core/FieldTraits.h"
#include "engine/core/Message.h"
#include "engine/core/Reflector.h"
#include "engine/core/TypeInfo.h"

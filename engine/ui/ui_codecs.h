#pragma once
// Codecs of the value types that UI fields use: the scene's (vectors, colours, handles, call
// lists) and enumerations by name.
#include "engine/scene/codecs.h"
#include "engine/serial/fields.h"
#include "engine/serial/named_enum.h"

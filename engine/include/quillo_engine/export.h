// What the engine library shows to its users: the rest of it is hidden, so that its
// surface stays small enough to keep stable.
#pragma once

#define QUILLO_ENGINE_EXPORT __attribute__((visibility("default")))

// The engine library, bound by name at run time: each function is looked up at its first
// call and kept. A library or function that cannot be found is an Error raised by the
// call that needed it, with one of the numbers below and the loader's description.
#pragma once

#include <string>

namespace quillo {

// The engine library cannot be loaded.
inline constexpr int kEngineLibraryError = 48;
// The engine library lacks a function.
inline constexpr int kEngineFunctionError = 453;

// Names another engine library file (tests point it at a missing or incomplete one).
inline constexpr const char* kEngineLibraryVariable = "QUILLO_ENGINE_LIBRARY";
// Found through the program's run path: beside it in the build tree, ../lib installed.
inline constexpr const char* kEngineLibraryName = "libquillo_engine.so";

// The address of an engine function, looked up now; throws Error when it cannot be had.
// Callers keep what it returns (see ter_functions.cpp), so each function is looked up once.
void* EngineFunction(const char* name);

// Casts the looked-up address to the function's type once per call site.
template <typename Function>
Function* BoundEngineFunction(const char* name) {
  return reinterpret_cast<Function*>(EngineFunction(name));
}

}  // namespace quillo

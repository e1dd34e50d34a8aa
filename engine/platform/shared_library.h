#pragma once
// Libraries opened at run time (through SDL's loader) instead of linked at start, so that a
// run that never needs one never loads it, nor what it brings.
#include <initializer_list>
#include <string>

namespace engine::shared_library {

// The first of `names` that loads; nullptr (and the loader's reason) when none does. What is
// opened is never closed: its objects may live until the process ends.
void* Open(std::initializer_list<const char*> names, std::string& error);

// The address of a symbol of the library; nullptr (and the reason) when it has none.
void* Symbol(void* library, const char* name, std::string& error);

// Fills `function` from the library; false (and the reason) when it lacks the symbol.
template <class F>
bool Find(void* library, const char* name, F& function, std::string& error) {
  function = reinterpret_cast<F>(Symbol(library, name, error));
  return function != nullptr;
}

}  // namespace engine::shared_library

#pragma once
// The errors that the NMT test's core and loader raise for bad input. Callers catch NmtError
// to handle every kind at once.
#include <stdexcept>
#include <string>

namespace NmtTest::Core {

class NmtError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A required argument was absent; ParamName() tells which one.
class NullArgumentError : public NmtError {
 public:
  explicit NullArgumentError(std::string paramName)
      : NmtError("Value cannot be null: " + paramName), _paramName(std::move(paramName)) {}
  const std::string& ParamName() const { return _paramName; }

 private:
  std::string _paramName;
};

// An argument was present but unusable ("Quiz file name is empty.").
class InvalidArgumentError : public NmtError {
 public:
  using NmtError::NmtError;
};

// Anything else that stops an operation (a quiz file that is missing or unreadable).
class GeneralError : public NmtError {
 public:
  using NmtError::NmtError;
};

}  // namespace NmtTest::Core

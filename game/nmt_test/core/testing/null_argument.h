#pragma once
// Which parameter a call rejects as missing.
#include <gtest/gtest.h>

#include <string>

#include "game/nmt_test/core/nmt_errors.h"

namespace NmtTest::Core::testing {

// The parameter named by the NullArgumentError that `call` raises; "" when it raises none. The
// message must name it too, since callers log only the message.
template <class Call>
std::string NullArgumentOf(Call&& call) {
  try {
    call();
  } catch (const NullArgumentError& e) {
    const NmtError& caught = e;
    EXPECT_NE(std::string(caught.what()).find(e.ParamName()), std::string::npos) << caught.what();
    return e.ParamName();
  }
  return "";
}

}  // namespace NmtTest::Core::testing

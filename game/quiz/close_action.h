#pragma once
// What a close button does when it finds a quiz runner above it. Files name the values
// ("AlwaysAcceptToMap") or give their numbers. Header-only, like the runner contract.
#include <cstdint>

#include "engine/serial/named_enum.h"

namespace UICommon {

enum class CloseAction : std::int32_t {
  Auto = 0,  // abort the quiz
  AlwaysAbortToMap = 1,
  AlwaysAcceptToMap = 2,
  ClosePanelOnly = 3,  // hide the button's target panel and leave the quiz alone
};

}  // namespace UICommon

namespace engine {
NMT_NAMED_ENUM(UICommon::CloseAction,
               {{UICommon::CloseAction::Auto, "Auto"},
                {UICommon::CloseAction::AlwaysAbortToMap, "AlwaysAbortToMap"},
                {UICommon::CloseAction::AlwaysAcceptToMap, "AlwaysAcceptToMap"},
                {UICommon::CloseAction::ClosePanelOnly, "ClosePanelOnly"}});
}  // namespace engine

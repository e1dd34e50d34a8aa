#pragma once
// Question types and the four question kinds a test is planned by ("type:subtype").
#include <string>
#include <string_view>

#include "game/nmt_test/core/quiz_records.h"

namespace NmtTest::Core {

inline constexpr std::string_view kSingleChoiceType = "SingleChoice";
inline constexpr std::string_view kMatchingMatrixType = "MatchingMatrix";

inline constexpr std::string_view kKind1of4 = "SingleChoice:1of4";
inline constexpr std::string_view kKind1of5Letters = "SingleChoice:1of5_letters";
inline constexpr std::string_view kKind1of5Shapes = "SingleChoice:1of5_shapes";
inline constexpr std::string_view kKindMatchMatrix4x5 = "MatchingMatrix:4x5";

inline std::string QuestionKindKey(const QuestionDto& q) { return q.type + ":" + q.subtype; }

}  // namespace NmtTest::Core

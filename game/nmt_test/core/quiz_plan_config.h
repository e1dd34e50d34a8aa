#pragma once
// How many questions of each kind one NMT-style test takes. A plain record, so it can be a
// field set in a scene file; the difficulty setting overwrites it before every test.
#include "engine/serial/fields.h"

namespace NmtTest::Core {

struct QuizPlanConfig {
  int count_1of4 = 4;
  int count_1of5_letters = 4;
  int count_1of5_shapes = 2;
  int count_match_matrix_4x5 = 2;

  static void DescribeFields(engine::FieldList<QuizPlanConfig>& f) {
    f.Field("count_1of4", &QuizPlanConfig::count_1of4)
        .Field("count_1of5_letters", &QuizPlanConfig::count_1of5_letters)
        .Field("count_1of5_shapes", &QuizPlanConfig::count_1of5_shapes)
        .Field("count_match_matrix_4x5", &QuizPlanConfig::count_match_matrix_4x5);
  }
};

}  // namespace NmtTest::Core

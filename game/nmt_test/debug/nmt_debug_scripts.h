#pragma once
// Scene components that try the NMT test's parts one at a time on a quiz file and write what
// they find to the log, once, in their first frame. Each builds the services it needs itself
// (quizzes from "Quizzes", no difficulty applied); an error on the way (a missing file, a
// question without id) ends its run and reaches the log with its name.
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/serial/fields.h"
#include "engine/serial/methods.h"
#include "game/nmt_test/core/quiz_plan_config.h"
#include "game/nmt_test/nmt_test_controller.h"

// Starts a test on the controller and finishes it 1.5 s of game time later.
class NmtTestControllerDebug : public engine::Component {
 public:
  engine::Handle<NmtTest::NmtTestController> controller;
  std::string quizFileName = "104.2";

  static void DescribeFields(engine::FieldList<NmtTestControllerDebug>& f);
  static void DescribeMethods(engine::MethodList<NmtTestControllerDebug>& m);

 protected:
  void OnFirstFrame() override;

 private:
  void Finish();
};

// The file's title, its number of questions and how many there are of each kind.
class QuizLoaderDebug : public engine::Component {
 public:
  std::string quizFileName = "101";
  static void DescribeFields(engine::FieldList<QuizLoaderDebug>& f);

 protected:
  void OnFirstFrame() override;
};

// What the picker takes from the file for the plan, in order and by kind.
class QuizPickerDebug : public engine::Component {
 public:
  std::string quizFileName = "104";
  // Plan
  NmtTest::Core::QuizPlanConfig plan;
  // Optional deterministic seed (same session = same selection)
  bool useSeed = false;
  int seed = 12345;
  static void DescribeFields(engine::FieldList<QuizPickerDebug>& f);

 protected:
  void OnFirstFrame() override;
};

// A session over a pick: one answer saved, a step forward and back, every question's status.
class QuizSessionDebug : public engine::Component {
 public:
  std::string quizFileName = "104.2";
  NmtTest::Core::QuizPlanConfig plan{3, 2, 0, 1};
  static void DescribeFields(engine::FieldList<QuizSessionDebug>& f);

 protected:
  void OnFirstFrame() override;
};

// Grades a pick answered "A" everywhere (matrices: the first two rows right) and converts it.
class QuizGradeDebug : public engine::Component {
 public:
  std::string quizFileName = "104.2";
  NmtTest::Core::QuizPlanConfig plan{3, 2, 0, 1};
  static void DescribeFields(engine::FieldList<QuizGradeDebug>& f);

 protected:
  void OnFirstFrame() override;
};

// The time budget of a pick.
class QuizTimeDebug : public engine::Component {
 public:
  std::string quizFileName = "104.2";
  // Plan (set small/realistic counts for your file)
  NmtTest::Core::QuizPlanConfig plan{4, 4, 0, 2};
  bool useSeed = false;
  int seed = 12345;
  static void DescribeFields(engine::FieldList<QuizTimeDebug>& f);

 protected:
  void OnFirstFrame() override;
};

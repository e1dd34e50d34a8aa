/*
 * Loads scenes and templates from the testdata directory or from inline JSON text, then checks the
 * built objects, their references and the exact error lines. The components declared first give
 * those files something to name: they are registered under their type names, and their described
 * fields and methods are what files may set and bind. Each test builds through the runtime,
 * Instantiate, Clone or Parse, then reads results from the scene roots and the captured log. Error
 * records accumulate within a test, so tests that check several failures clear the log between
 * them.
 */
#include "engine/scene/scene_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "engine/scene/codecs.h"
#include "engine/scene/layers.h"
#include "engine/scene/registry.h"
#include "engine/scene/runtime.h"
#include "engine/scene/template.h"
#include "engine/scene/testing/engine_test.h"

namespace engine {
namespace {

// Has no Component base, so a Handle<Openable> can only be filled by finding a component that
// implements it and converting the pointer to this base.
class Openable {
 public:
  virtual ~Openable() = default;
  virtual void Open() = 0;
};

// The interface comes first, so that the component is not at the start of the object.
class TestLock : public Openable, public Component {
 public:
  // Both a file field and a call counter, so expected counts start from the loaded or copied
  // value: a cloned lock holding 3 reads 4 after one call.
  int opened = 0;
  // Not in DescribeFields, as with the string below, so files cannot set it; a change here means a
  // bound call delivered its argument.
  float amount = 0;
  std::string said;
  void Open() override { ++opened; }
  void Add(float a) { amount += a; }
  void Say(std::string word) { said = std::move(word); }
  // Throws on purpose, to show that one failing call does not stop the rest of a CallList.
  void Jam() { throw std::runtime_error("jammed"); }
  static void DescribeFields(FieldList<TestLock>& f) { f.Field("opened", &TestLock::opened); }
  static void DescribeMethods(MethodList<TestLock>& m) {
    // These strings are what a call's "method" is looked up by. A C++ method missing from this
    // list cannot be bound, and a name that is not here, such as 'Shut', gives an error line.
    m.Method("Open", &TestLock::Open)
        .Method("Add", &TestLock::Add)
        .Method("Say", &TestLock::Say)
        .Method("Jam", &TestLock::Jam);
  }
};

class TestDoor : public Component {
 public:
  std::string label = "door";
  int code = 0;
  // The nonzero z shows whether a value giving only x and y keeps the default: the Hall test
  // expects (4, 5, 9).
  Vec3 offset{0, 0, 9};
  Color tint;
  Handle<Entity> target;
  // The same lock can be reached by its concrete type here and by its interface in the next field,
  // which takes a different pointer conversion.
  Handle<TestLock> lock;
  Handle<Openable> openable;
  std::vector<Handle<Entity>> extras;
  std::shared_ptr<const TextAsset> note;
  std::shared_ptr<const Template> spawn;
  CallList onOpen;
  // Written by OnCreate and not described as a field, so neither a file nor a clone can supply it.
  std::string seenAtCreate;

  void OnCreate() override {
    // Records which fields were already set when the creation callback ran. An unresolved handle
    // prints as "none", so running callbacks before the field pass would change the text instead
    // of crashing.
    seenAtCreate = label + " -> " + (target ? target->Name() : "none") + " / " +
                   (lock ? lock->GetEntity().Name() : "none");
  }
  static void DescribeFields(FieldList<TestDoor>& f) {
    f.Field("label", &TestDoor::label)
        .Field("code", &TestDoor::code)
        .Field("offset", &TestDoor::offset)
        .Field("tint", &TestDoor::tint)
        .Field("target", &TestDoor::target)
        .Field("lock", &TestDoor::lock)
        .Field("openable", &TestDoor::openable)
        .Field("extras", &TestDoor::extras)
        .Field("note", &TestDoor::note)
        .Field("spawn", &TestDoor::spawn)
        .Field("onOpen", &TestDoor::onOpen);
  }
};

class TestRect : public Component {
 public:
  Vec2 anchorMin;
  // A default other than zero, so a "testRect" value that leaves this field out can be told from
  // one that resets it.
  Vec2 anchorMax{1, 1};
  static void DescribeFields(FieldList<TestRect>& f) {
    f.Field("anchorMin", &TestRect::anchorMin).Field("anchorMax", &TestRect::anchorMax);
  }
};

// Deliberately has no registration below: Clone has no description to copy it by, so it must log
// one error and leave the component out.
class Unregistered : public Component {};

class TestCounted : public Component {
 public:
  // Shared by the whole process and never reset by the class, so a test must zero it before
  // counting.
  static inline int created = 0;
  void OnCreate() override { ++created; }
};

class TestExploding : public Component {
 public:
  // Fails while objects and components are still being made, before any field is read; the
  // exception's text ends up in the error line.
  TestExploding() { throw std::runtime_error("cannot be made"); }
};

NMT_REGISTER_COMPONENT(TestLock);
NMT_REGISTER_COMPONENT(TestDoor);
NMT_REGISTER_COMPONENT(TestRect);
NMT_REGISTER_COMPONENT(TestCounted);
NMT_REGISTER_COMPONENT(TestExploding);
// Runs during static initialisation, before any test. The key's value is an object of TestRect
// fields, and the component is added when the object lacks one.
NMT_OBJECT_KEY("testRect", "TestRect");
// Names a field, so the key's value is the call list itself rather than an object of TestDoor
// fields.
NMT_OBJECT_KEY_FIELD("testOnOpen", "TestDoor", "onOpen");

class SceneFileTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Assets::SetRoot(std::filesystem::path(NMT_SOURCE_DIR) / "engine/scene/testdata");
    // Drops what was cached before, so each test reads its assets from the root set above.
    Assets::ClearCache();
  }
  // Looks at roots only, not at children, and returns the first match. Tests also use the nullptr
  // result to show that an object was left out.
  Entity* Root(std::string_view name) {
    for (Entity* e : runtime().SceneRoots())
      if (e->Name() == name) return e;
    return nullptr;
  }
  // Returns message copies in log order, without lower levels. Whatever was logged since the last
  // Clear counts, including errors from earlier steps of the same test.
  std::vector<std::string> Errors() const {
    std::vector<std::string> out;
    for (const auto& r : log->Records())
      if (r.level == LogLevel::Error) out.push_back(r.message);
    return out;
  }
  // Joined into one string so that a failed comparison with "" prints the unexpected lines
  // themselves.
  std::string AllErrors() const {
    std::string out;
    for (const auto& e : Errors()) out += e + "\n";
    return out;
  }
};

TEST_F(SceneFileTest, SceneBuildsObjectsFieldsAndForwardReferencesBeforeCreation) {
  ASSERT_TRUE(runtime().LoadSceneNow("Hall")) << AllErrors();
  EXPECT_EQ(AllErrors(), "");
  Entity* entrance = Root("Entrance");
  Entity* lamp = Root("Lamp");
  ASSERT_TRUE(entrance && lamp);
  EXPECT_EQ(entrance->Tag(), "Finish");
  EXPECT_EQ(entrance->Layer(), Layers::Index("UI"));
  EXPECT_TRUE(entrance->ActiveSelf());
  EXPECT_FALSE(lamp->ActiveSelf());
  const Transform& t = entrance->GetTransform();
  EXPECT_EQ(t.LocalPosition(), Vec3(1.5f, -2, 3));
  EXPECT_NEAR(t.LocalEuler().z, 90, 1e-3);
  EXPECT_EQ(t.LocalScale(), Vec3(2, 3, 1)) << "[x, y] leaves the scale's z at 1";

  auto* door = entrance->GetComponent<TestDoor>();
  ASSERT_TRUE(door);
  EXPECT_EQ(door->label, "Вхід");
  EXPECT_EQ(door->code, -3);
  EXPECT_EQ(door->offset, Vec3(4, 5, 9));
  // Channels are eighths of a byte scale, not fractions: 128 reads as 128/255, about 0.502, rather
  // than 0.5.
  EXPECT_EQ(door->tint, Color(1, 128 / 255.0f, 0, 128 / 255.0f));
  EXPECT_EQ(door->target.Get(), lamp) << "a reference to an object further down the file";
  EXPECT_EQ(door->lock.Get(), lamp->GetComponent<TestLock>());
  ASSERT_EQ(door->extras.size(), 3u);
  EXPECT_EQ(door->extras[0].Get(), lamp);
  // An empty entry keeps its place in the list; dropping it would shift the entrance from index 2
  // to 1.
  EXPECT_FALSE(door->extras[1]);
  EXPECT_EQ(door->extras[2].Get(), entrance);
  EXPECT_EQ(door->seenAtCreate, "Вхід -> Lamp / Lamp") << "fields are set before creation";
  EXPECT_EQ(lamp->GetComponent<TestLock>()->opened, 2);

  // Assets are the shared instances.
  ASSERT_TRUE(door->note);
  EXPECT_EQ(door->note.get(), Assets::Load<TextAsset>("Notes/welcome").get());
  EXPECT_EQ(door->spawn.get(), Assets::Load<Template>("Templates/DoorWithLock").get());

  // The registered key became the component's fields.
  auto* rect = entrance->GetComponent<TestRect>();
  ASSERT_TRUE(rect);
  EXPECT_EQ(rect->anchorMin, Vec2(0, 0.5f));
  EXPECT_EQ(rect->anchorMax, Vec2(1, 1));

  // The greeting can only arrive through the bound call, so this covers the stored target, method
  // and string argument together.
  door->onOpen.Invoke();
  EXPECT_EQ(lamp->GetComponent<TestLock>()->said, "привіт");
}

TEST_F(SceneFileTest, TemplateInstancesRemapInnerReferencesAndTakeOverrides) {
  ASSERT_TRUE(runtime().LoadSceneNow("Hall")) << AllErrors();
  Entity* entrance = Root("Entrance");
  Entity* lamp = Root("Lamp");
  Entity* front = entrance->FindChild("FrontDoor");
  ASSERT_TRUE(front);
  EXPECT_EQ(front->GetTransform().LocalPosition(), Vec3(0, 10, 0)) << "the instance's placement";
  auto* door = front->GetComponent<TestDoor>();
  Entity* lockObj = front->FindChild("LockObj");
  ASSERT_TRUE(door && lockObj);
  EXPECT_EQ(door->label, "Головні");
  EXPECT_EQ(door->code, 7) << "what the instance does not set comes from the template";
  EXPECT_EQ(lockObj->GetComponent<TestLock>()->opened, 5);
  // An override written in the scene names the scene's objects; the rest stay inside the copy.
  EXPECT_EQ(door->target.Get(), lamp);
  EXPECT_EQ(door->lock.Get(), lockObj->GetComponent<TestLock>());
  // The handle must hold the address of the lock's Openable part. With two bases, that differs
  // from the address of its Component part.
  EXPECT_EQ(door->openable.Get(), static_cast<Openable*>(lockObj->GetComponent<TestLock>()));

  // A template inside a template, set from both levels; the outer file wins.
  Entity* inner = entrance->FindChild("Gate/InnerDoor");
  ASSERT_TRUE(inner);
  EXPECT_EQ(inner->GetComponent<TestDoor>()->label, "gate door");
  EXPECT_EQ(inner->FindChild("LockObj")->GetComponent<TestLock>()->opened, 9);
  // FrontDoor has a LockObj of its own too, so this shows that ids were resolved within the
  // innermost copy.
  EXPECT_EQ(inner->GetComponent<TestDoor>()->lock->GetEntity().Parent(), inner);
}

TEST_F(SceneFileTest, EachInstantiationIsItsOwnCopy) {
  auto source = Assets::Load<Template>("Templates/DoorWithLock");
  ASSERT_TRUE(source);
  Entity* parent = Make("Parent");
  Entity* a = Instantiate(source, parent);
  Entity* b = Instantiate(source, parent);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(AllErrors(), "");
  EXPECT_EQ(a->Parent(), parent);
  EXPECT_EQ(a->Name(), "Door");
  EXPECT_EQ(a->GetTransform().LocalPosition(), Vec3(1, 2, 0));
  // Each door must call its own lock: if b's calls were bound to a's lock, b's count would still
  // be 0 here.
  for (Entity* copy : {a, b}) {
    auto* door = copy->GetComponent<TestDoor>();
    auto* lock = copy->FindChild("LockObj")->GetComponent<TestLock>();
    EXPECT_EQ(door->target.Get(), copy->FindChild("LockObj"));
    EXPECT_EQ(door->lock.Get(), lock);
    EXPECT_EQ(door->seenAtCreate, "plain -> LockObj / LockObj");
    door->onOpen.Invoke();
    EXPECT_EQ(lock->opened, 1) << "the copy's own lock, once";
    EXPECT_EQ(lock->amount, 2.0f) << "an int argument to a float method";
  }
  // Objects are copied for each instance, but assets are shared between the copies.
  EXPECT_EQ(a->GetComponent<TestDoor>()->note.get(), b->GetComponent<TestDoor>()->note.get());
}

// Root > Shelf > Book becomes Root > Shelf > (Book, copy of Root > Shelf > Book). The source must
// be captured before the copy is attached; otherwise the walk would meet the copy inside the tree
// it is copying.
TEST_F(SceneFileTest, CloneUnderItsOwnDescendantCopiesTheTreeAsItWas) {
  Entity* root = Make("Root");
  Entity* shelf = Make("Shelf", root);
  Make("Book", shelf);
  Entity* copy = Clone(*root, shelf);
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->Parent(), shelf);
  ASSERT_EQ(copy->ChildCount(), 1);
  EXPECT_EQ(copy->Child(0)->Name(), "Shelf");
  EXPECT_EQ(copy->Child(0)->ChildCount(), 1);
  EXPECT_EQ(shelf->ChildCount(), 2);
}

TEST_F(SceneFileTest, CloneRemapsInnerReferencesAndKeepsOuterOnes) {
  Entity* outside = Make("Outside");
  auto* outsideLock = outside->AddComponent<TestLock>();
  Entity* root = Make("Root");
  Entity* child = Make("Child", root);
  auto* innerLock = child->AddComponent<TestLock>();
  innerLock->opened = 3;
  // Enabled state is not among the described fields, so Clone has to carry it separately.
  innerLock->SetEnabled(false);
  auto* door = root->AddComponent<TestDoor>();
  door->label = "original";
  door->target = outside;
  door->lock = innerLock;
  door->openable = outsideLock;
  // Mixes a child, the cloned root itself and an outsider: the first two must be remapped to the
  // copy, the last kept, in the same order.
  door->extras = {child, root, outside};
  door->note = std::make_shared<TextAsset>();  // made in code: no path to write
  door->onOpen.Add(*innerLock, "Open");
  door->onOpen.Add(*outsideLock, "Say", std::string("hi"));
  root->AddComponent<Unregistered>();
  root->GetTransform().SetLocalPosition({3, 4, 5});

  Entity* copy = Clone(*root);
  ASSERT_TRUE(copy);
  auto* copied = copy->GetComponent<TestDoor>();
  Entity* copiedChild = copy->FindChild("Child");
  ASSERT_TRUE(copied && copiedChild);
  auto* copiedLock = copiedChild->GetComponent<TestLock>();
  ASSERT_TRUE(copiedLock);
  EXPECT_NE(copiedLock, innerLock);
  EXPECT_EQ(copiedLock->opened, 3);
  EXPECT_FALSE(copiedLock->Enabled());
  EXPECT_EQ(copied->label, "original");
  EXPECT_EQ(copy->GetTransform().LocalPosition(), Vec3(3, 4, 5));
  EXPECT_EQ(copied->target.Get(), outside);
  EXPECT_EQ(copied->lock.Get(), copiedLock);
  EXPECT_EQ(copied->openable.Get(), static_cast<Openable*>(outsideLock));
  ASSERT_EQ(copied->extras.size(), 3u);
  EXPECT_EQ(copied->extras[0].Get(), copiedChild);
  EXPECT_EQ(copied->extras[1].Get(), copy);
  EXPECT_EQ(copied->extras[2].Get(), outside);
  // With no path to load it from again, the asset can only reach the copy as the same shared
  // pointer.
  EXPECT_EQ(copied->note.get(), door->note.get());
  EXPECT_EQ(copied->seenAtCreate, "original -> Outside / Child");

  copied->onOpen.Invoke();
  // 3 copied plus one call makes 4; the original staying at 3 shows that the copied call was bound
  // to the copied lock.
  EXPECT_EQ(copiedLock->opened, 4);
  EXPECT_EQ(innerLock->opened, 3);
  EXPECT_EQ(outsideLock->said, "hi");

  EXPECT_FALSE(copy->GetComponent<Unregistered>());
  ASSERT_EQ(Errors().size(), 1u) << AllErrors();
  EXPECT_NE(Errors()[0].find("Unregistered"), std::string::npos) << Errors()[0];
}

TEST_F(SceneFileTest, ErrorsNameTheFileAndTheThingAndTheRestIsBuilt) {
  ASSERT_TRUE(runtime().LoadSceneNow("Errors")) << AllErrors();
  const std::string f = "[SceneFile] Scenes/Errors.json: ";
  // A line gives the file, the object, the component in parentheses, then the field or list entry.
  // The Loop line names the template's file instead of the scene's, because the faulty reference
  // is written there.
  const std::string expected[] = {
      f + "A: unknown key 'colour'",
      f + "A: unknown component type 'NoSuchType'",
      f + "A (TestDoor): unknown field 'lable'",
      f + "A (TestDoor): code: expected integer",
      f + "A (TestDoor): target: no object with id 'nobody'",
      f + "A (TestDoor): lock: object 'b' has no TestDoor that is a TestLock",
      f + "A (TestDoor): note: asset 'Notes/absent': not found",
      f + "A (TestDoor): onOpen[0]: no bindable method 'Shut' on TestLock",
      f + "A (TestDoor): onOpen[1]: TestLock.Add takes a float",
      f + "B2: duplicate id 'b'",
      f + "B2: position: expected [x, y] or [x, y, z]",
      f + "B2: rotation: expected an angle or [x, y, z] degrees",
      f + "m: template 'Templates/Missing': not found",
      "[SceneFile] Templates/Loop.json: Loop/Templates/Loop: template 'Templates/Loop' "
      "contains itself",
      f + "Door: set \"Nowhere/TestLock.opened\": no child 'Nowhere'",
      f + "Door: set \"TestDoor.nothing\": TestDoor has no field 'nothing'",
      f + "Door: set \"TestDoor\": expected \"Child/Path/Type.field\"",
      f + "Door: set \"LockObj/TestDoor.label\": 'LockObj' has no TestDoor",
      f + "Door: set \"TestDoor.code\": code: expected integer",
  };
  auto errors = Errors();
  // One match per line plus an equal total means that no other error was logged, without fixing
  // the order in which they appear.
  for (const auto& line : expected)
    EXPECT_EQ(std::count(errors.begin(), errors.end(), line), 1) << line << "\nin\n"
                                                                 << AllErrors();
  EXPECT_EQ(errors.size(), std::size(expected)) << AllErrors();

  // What could be read was read, and the scene was entered.
  EXPECT_EQ(runtime().ActiveSceneName(), "Errors");
  auto* door = Root("A")->GetComponent<TestDoor>();
  ASSERT_TRUE(door);
  EXPECT_EQ(door->label, "kept");
  EXPECT_EQ(door->code, 0);
  // Only the two unreadable calls were dropped; the remaining one is kept and still works.
  ASSERT_EQ(door->onOpen.Calls().size(), 1u);
  door->onOpen.Invoke();
  EXPECT_EQ(Root("B")->GetComponent<TestLock>()->opened, 1);
  EXPECT_TRUE(Root("Loop")) << "the loop's outer object stays, its inner copy does not";
  // A missing template leaves no object at all, unlike a loop, where only the inner instance is
  // left out.
  EXPECT_FALSE(Root("m"));
}

TEST_F(SceneFileTest, ATemplateInstancingItselfIsALoopNamedInItsErrorHoweverItIsReached) {
  struct Case {
    const char* from;   // the template instanced
    const char* error;  // the one error line
  };
  const Case cases[] = {
      {"Templates/Loop", "[SceneFile] Templates/Loop.json: Loop/Templates/Loop: template "
                         "'Templates/Loop' contains itself"},
      // A ring of three: found where it closes, with the templates it went through.
      {"Templates/RingA", "[SceneFile] Templates/RingC.json: RingC/Templates/RingA: template "
                          "'Templates/RingA' contains itself through 'Templates/RingB', "
                          "'Templates/RingC'"},
      // The same file by another spelling of its path, three times in one object.
      {"Templates/Spelled", "[SceneFile] Templates/Spelled.json: Spelled/Templates/Spelled.json: "
                            "template 'Templates/Spelled.json' contains itself"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    log->Clear();
    auto source = Assets::Load<Template>(c.from);
    ASSERT_TRUE(source);
    Entity* copy = Instantiate(source);
    ASSERT_TRUE(copy) << "the outer object stays";
    const auto errors = Errors();
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors.front(), c.error) << AllErrors();
    // A loop may be met several times in one object, as in the Spelled case, so the line may
    // repeat; what matters is that no other error appears.
    EXPECT_TRUE(std::all_of(errors.begin(), errors.end(),
                            [&](const std::string& e) { return e == c.error; }))
        << AllErrors();
  }
}

TEST_F(SceneFileTest, RefusedSceneIsNotEnteredAndNothingOfItIsBuilt) {
  ASSERT_TRUE(runtime().LoadSceneNow("Hall"));
  // Holds the entity pointers, so equality later shows that Hall was never torn down and rebuilt
  // while a load was refused.
  const auto before = runtime().SceneRoots();
  struct Case {
    const char* scene;
    const char* reason;
  };
  // The last name would lead back to the Hall file loaded above if it were joined as a plain path;
  // a name that steps out of the folder is reported as not found.
  const Case cases[] = {
      {"Broken", "Scenes/Broken.json: [json.exception.parse_error"},
      {"BadShape", "Scenes/BadShape.json: Parent/Odd: \"active\" must be true or false"},
      {"Absent", "Scenes/Absent.json: not found"},
      {"../Scenes/Hall", "not found"},
  };
  for (const auto& c : cases) {
    log->Clear();
    EXPECT_FALSE(runtime().LoadSceneNow(c.scene)) << c.scene;
    ASSERT_EQ(Errors().size(), 1u) << AllErrors();
    EXPECT_NE(Errors()[0].find(c.reason), std::string::npos) << Errors()[0];
    EXPECT_EQ(runtime().ActiveSceneName(), "Hall");
    EXPECT_EQ(runtime().SceneRoots(), before);
  }
  EXPECT_FALSE(Root("Fine"));
}

TEST_F(SceneFileTest, ShapeErrorsNameThePathDownToTheObjectAtFault) {
  struct Case {
    const char* text;
    const char* error;
  };
  // Objects are named by their name, else id, else template, else their place in the list.
  const Case cases[] = {
      {R"({"objects": [{"tag": 3}]})", "[0]: \"tag\" must be a string"},
      {R"({"objects": [{"name": "A", "children": [{"id": "b", "children": [{"active": 1}]}]}]})",
       "A/b/[0]: \"active\" must be true or false"},
      {R"({"objects": [{"name": "A"},
                       {"template": "Templates/T", "children": [{}, {"name": 5}]}]})",
       "Templates/T/[1]: \"name\" must be a string"},
      {R"({"objects": [{"name": "", "children": [{"children": [{"set": []}]}]}]})",
       "[0]/[0]: \"set\" must be an object of \"Child/Type.field\": value"},
  };
  for (const auto& c : cases) {
    std::string error;
    // The reason comes back without the file name that Parse was given; the logged lines in the
    // refused-scene test carry it in front.
    EXPECT_FALSE(SceneFile::Parse(c.text, "Scenes/S.json", &error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
  std::string error;
  EXPECT_FALSE(Template::Parse(R"({"name": "Root", "children": [{"name": "X", "children": {}}]})",
                               "Templates/Bad", &error));
  EXPECT_EQ(error, "X: \"children\" must be a list") << "a template's root is not named";
}

TEST_F(SceneFileTest, BoundCallsSkipDestroyedTargetsAndSurviveAThrowingOne) {
  Entity* e = Make("Box");
  auto* lock = e->AddComponent<TestLock>();
  Entity* other = Make("Other");
  auto* gone = other->AddComponent<TestLock>();
  CallList calls;
  // Add checks the method name and argument type at binding time and returns false without storing
  // anything, so six attempts leave three calls.
  EXPECT_TRUE(calls.Add(*lock, "Jam"));
  EXPECT_TRUE(calls.Add(*gone, "Open"));
  EXPECT_TRUE(calls.Add(*lock, "Add", 1.5f));
  EXPECT_FALSE(calls.Add(*lock, "Say", 3)) << "a string method given an int";
  EXPECT_FALSE(calls.Add(*lock, "Open", 3)) << "a method without an argument given one";
  EXPECT_FALSE(calls.Add(*lock, "Missing"));
  EXPECT_EQ(calls.Calls().size(), 3u);
  // No Step follows before Invoke, so the target must count as gone from the moment Destroy is
  // called.
  runtime().Destroy(other);
  // Leaves the throwing call's error as the first record, which the context check below relies on.
  log->Clear();
  calls.Invoke();
  EXPECT_EQ(gone->opened, 0);
  EXPECT_EQ(lock->amount, 1.5f) << "the call after the one that threw still runs";
  ASSERT_EQ(Errors().size(), 1u) << AllErrors();
  EXPECT_NE(Errors()[0].find("jammed"), std::string::npos);
  // The object and component are in the record's context, separate from its message.
  EXPECT_NE(log->Records()[0].context.find("Box (TestLock)"), std::string::npos);
}

TEST_F(SceneFileTest, ObjectKeyNamingAFieldAndTemplateFromText) {
  std::string error;
  // The root's call names 'panel-lock' before the child with that id appears, so it resolves only
  // because fields are read after the whole tree exists.
  auto t = Template::Parse(R"({
      "name": "Panel", "layer": "UI",
      "testOnOpen": [{ "ref": "panel-lock", "component": "TestLock", "method": "Open" }],
      "children": [{ "id": "panel-lock", "name": "L", "components": [{ "type": "TestLock" }] }]
    })",
                           "Templates/Panel", &error);
  ASSERT_TRUE(t) << error;
  Entity* panel = Instantiate(*t);
  ASSERT_TRUE(panel);
  EXPECT_EQ(AllErrors(), "");
  EXPECT_EQ(panel->Layer(), Layers::Index("UI"));
  auto* door = panel->GetComponent<TestDoor>();
  ASSERT_TRUE(door) << "the key added the component it names";
  door->onOpen.Invoke();
  EXPECT_EQ(panel->FindChild("L")->GetComponent<TestLock>()->opened, 1);

  EXPECT_FALSE(Template::Parse(R"({"children": {}})", "Templates/Bad", &error));
  // A fault in the template's root has no object path in front of it.
  EXPECT_EQ(error, "\"children\" must be a list");
  EXPECT_FALSE(Template::Parse(R"({"components": [{"label": "x"}]})", "Templates/Bad", &error));
  EXPECT_EQ(error, "components[0] must be an object with a \"type\"");
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST_F(SceneFileTest, AFailureMidwayLeavesNothingHalfBuilt) {
  std::string error;
  auto t = Template::Parse(R"({
      "name": "Half", "components": [{ "type": "TestCounted" }],
      "children": [{ "name": "Fine", "components": [{ "type": "TestCounted" }] },
                   { "name": "Bad", "components": [{ "type": "TestExploding" }] }]
    })",
                           "Templates/Half", &error);
  ASSERT_TRUE(t) << error;
  TestCounted::created = 0;
  EXPECT_EQ(Instantiate(*t), nullptr);
  ASSERT_EQ(Errors().size(), 1u) << AllErrors();
  EXPECT_EQ(Errors()[0], "[SceneFile] Templates/Half.json: cannot be built: cannot be made");
  // Half and Fine carry counters and come before Bad, yet their OnCreate never ran: callbacks wait
  // until the whole tree has been built.
  EXPECT_EQ(TestCounted::created, 0) << "nothing of it was created or enabled";
  // Abandoned objects are destroyed deferred, so the roots are checked only after a step has let
  // that happen.
  Step();
  EXPECT_TRUE(runtime().SceneRoots().empty());
}

}  // namespace
}  // namespace engine

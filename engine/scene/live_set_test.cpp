// The live set: what a walk sees when members come and go during it, destroyed members, and
// the runtime's reset emptying it.
#include "engine/scene/live_set.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/runtime.h"
#include "engine/scene/testing/engine_test.h"

namespace engine {
namespace {

class Member : public Component {};

// The runtime owns the members and the fixture owns the set, so a test can end a member's life
// without telling the set.
class LiveSetTest : public testing::EngineTest {
 public:
  Member* Join(const std::string& name) {
    auto* m = Make(name)->AddComponent<Member>();
    set.Add(m);
    return m;
  }
  // Collects names through ForEach, so the result shows both which members are left and their
  // order.
  std::vector<std::string> Walked() const {
    std::vector<std::string> out;
    set.ForEach([&](Member& m) { out.push_back(m.GetEntity().Name()); });
    return out;
  }

  LiveSet<Member> set;
};

using NameList = std::vector<std::string>;

TEST_F(LiveSetTest, AWalkSeesTheSetAsItWasWhenItBegan) {
  struct Case {
    std::string name;
    // Called for each member the walk reaches; a, b and c are the members.
    std::function<void(LiveSetTest&, Member& reached, Member* a, Member* b, Member* c)> act;
    // What the walk reaches while act runs, then what a fresh walk finds once it has ended.
    NameList walked;
    NameList after;
  };
  const std::vector<Case> cases = {
      {"a member removes a later one: skipped",
       [](LiveSetTest& t, Member& m, Member* a, Member*, Member* c) {
         // The walk is at index 0, so c's handle at index 2 is emptied in place and reads as null
         // when the index gets there.
         if (&m == a) t.set.Remove(c);
       },
       {"A", "B"},
       {"A", "B"}},
      {"a member removes itself",
       [](LiveSetTest& t, Member& m, Member*, Member* b, Member*) {
         if (&m == b) t.set.Remove(b);
       },
       {"A", "B", "C"},
       {"A", "C"}},
      {"a member destroys a later one: skipped at once",
       [](LiveSetTest&, Member& m, Member* a, Member* b, Member*) {
         // Nothing calls Remove here: b's handle reads empty from the destroy request on, though
         // its memory is still there.
         if (&m == a) Destroy(&b->GetEntity());
       },
       {"A", "C"},
       {"A", "C"}},
      {"a member added meanwhile waits for the next walk",
       [](LiveSetTest& t, Member& m, Member* a, Member*, Member*) {
         // The walk fixed its count at 3, so D at index 3 is out of its reach, even if adding it
         // moved the storage.
         if (&m == a) t.Join("D");
       },
       {"A", "B", "C"},
       {"A", "B", "C", "D"}},
      {"removed and added again during the walk: at the end, not seen twice",
       [](LiveSetTest& t, Member& m, Member* a, Member*, Member*) {
         if (&m != a) return;
         // Remove empties slot 0 but leaves it in place during the walk. Add then no longer finds
         // a and appends it at index 3, past the count of 3. Pruning slot 0 at the end leaves B,
         // C, A.
         t.set.Remove(a);
         t.set.Add(a);
       },
       {"A", "B", "C"},
       {"B", "C", "A"}},
      {"cleared during the walk",
       [](LiveSetTest& t, Member&, Member*, Member*, Member*) { t.set.Clear(); },
       {"A"},
       {}},
      {"a nested walk removes what the outer one has not reached",
       [](LiveSetTest& t, Member& m, Member* a, Member*, Member* c) {
         // The inner walk raises the walk count to 2 and its end brings it back to 1, so nothing
         // is pruned yet and the outer walk's indexes still fit.
         if (&m == a) t.set.ForEach([&](Member& inner) {
           if (&inner == c) t.set.Remove(c);
         });
       },
       {"A", "B"},
       {"A", "B"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // Each case needs living members of its own, as an earlier one may have destroyed or removed
    // some.
    Runtime::Reset();
    set.Clear();
    Member* a = Join("A");
    Member* b = Join("B");
    Member* c = Join("C");
    NameList walked;
    set.ForEach([&](Member& m) {
      walked.push_back(m.GetEntity().Name());
      k.act(*this, m, a, b, c);
    });
    EXPECT_EQ(walked, k.walked);
    EXPECT_EQ(Walked(), k.after);
  }
}

TEST_F(LiveSetTest, ADestroyedMemberIsGoneBeforeItCouldLeave) {
  Member* a = Join("A");
  Member* b = Join("B");
  Destroy(&a->GetEntity());  // deferred: its memory stays until the removal step
  // Contains compares with what the handle gives, which is null by now, so even the old address no
  // longer matches.
  EXPECT_FALSE(set.Contains(a));
  EXPECT_EQ(set.First(), b);
  EXPECT_EQ(Walked(), (NameList{"B"}));
  // Never removed by hand and its memory freed: the set does not touch it.
  runtime().DestroyImmediate(&b->GetEntity());
  EXPECT_TRUE(set.Empty());
  EXPECT_EQ(set.Last(), nullptr);
  EXPECT_TRUE(set.Members().empty());
}

TEST_F(LiveSetTest, EmptiesWithTheRuntimeAndTakesNewMembersAfter) {
  Join("A");
  Join("B");
  Runtime::Reset();
  EXPECT_TRUE(set.Empty());
  EXPECT_TRUE(Walked().empty());
  Member* c = Join("C");
  EXPECT_EQ(set.Members(), (std::vector<Member*>{c}));
}

TEST_F(LiveSetTest, AddingTwiceKeepsThePlaceAndTheFirstAddRunsOnce) {
  int installs = 0;
  LiveSet<Member> hooked([&] { ++installs; });
  Member* a = Make("A")->AddComponent<Member>();
  Member* b = Make("B")->AddComponent<Member>();
  EXPECT_EQ(installs, 0);
  hooked.Add(a);
  hooked.Add(b);
  // A second Add of a returns early and leaves it in front of b.
  hooked.Add(a);
  // Removing b and adding it again puts it at the end, which is where it was. The hook was taken
  // out of the set by the first Add, so installs stays at 1.
  hooked.Remove(b);
  hooked.Add(b);
  EXPECT_EQ(installs, 1);
  EXPECT_EQ(hooked.Members(), (std::vector<Member*>{a, b}));
  EXPECT_EQ(hooked.Last(), b);
}

}  // namespace
}  // namespace engine

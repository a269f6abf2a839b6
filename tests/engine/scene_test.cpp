/*
 * Pins down the order in which a scene calls its components, and what happens when objects appear
 * or vanish in the middle of a pass. Probe components append each call to a journal shared by the
 * whole test, and the tests compare that journal with the exact expected sequence, often clearing
 * it first to drop the setup calls. A hook in Probe lets a test create or destroy objects from
 * inside a running Tick. The last test uses a silent component instead, because writing a journal
 * would itself allocate.
 */
#include "engine/scene.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/clock.h"
#include "tests/support/alloc_counter.h"

using engine::Component;
using engine::GameObject;
using engine::Scene;

namespace {

// Writes "<name>.<call>" to a shared journal; optional hooks act inside the calls.
class Probe : public Component {
 public:
  // Keeps a reference to the journal, which must outlive the component: Destroy is still noted
  // while the scene is being torn down. The tests therefore declare the journal before the scene.
  Probe(std::vector<std::string>& journal, std::string name)
      : journal_(journal), name_(std::move(name)) {}
  void Awake() override { Note("Awake"); }
  void Start() override { Note("Start"); }
  void FixedUpdate() override {
    // Noted before the hook runs, so the component's own Tick line precedes whatever the hook
    // adds.
    Note("Tick");
    if (onTick) onTick();
  }
  void Update() override { Note("Frame"); }
  void OnDestroy() override { Note("Destroy"); }

  // Empty unless a test sets it; FixedUpdate checks first because calling an empty std::function
  // throws.
  std::function<void()> onTick;

 private:
  void Note(const char* call) { journal_.push_back(name_ + "." + call); }
  std::vector<std::string>& journal_;
  std::string name_;
};

class Idle : public Component {
 public:
  void FixedUpdate() override { ++ticks; }
  int ticks = 0;
};

}  // namespace

TEST(Scene, CallsRunInCreationOrderWithStartBeforeTheFirstCall) {
  std::vector<std::string> journal;
  {
    // The inner block ends the scene while the journal is still alive to be inspected.
    Scene scene;
    GameObject& root = scene.CreateObject("root");
    root.AddComponent<Probe>(journal, "a");
    root.AddComponent<Probe>(journal, "b");
    scene.CreateObject("other").AddComponent<Probe>(journal, "c");
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Awake", "b.Awake", "c.Awake"}));
    journal.clear();

    // Frame comes first here, so it triggers Start. Each component gets Start directly followed by
    // its own Frame, rather than all Starts first, and the later Ticks do not repeat Start.
    scene.Frame();
    scene.Tick();
    scene.Tick();
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Start", "a.Frame", "b.Start", "b.Frame",
                                                 "c.Start", "c.Frame", "a.Tick", "b.Tick", "c.Tick",
                                                 "a.Tick", "b.Tick", "c.Tick"}));
    journal.clear();
  }
  // The scene's end destroys everything in creation order.
  EXPECT_EQ(journal, (std::vector<std::string>{"a.Destroy", "b.Destroy", "c.Destroy"}));
}

TEST(Scene, LookupAndInactiveObjects) {
  std::vector<std::string> journal;
  Scene scene;
  GameObject& obj = scene.CreateObject("MainScript");
  Probe& probe = obj.AddComponent<Probe>(journal, "p");
  EXPECT_EQ(obj.GetComponent<Probe>(), &probe);
  // Asking for the base class finds a derived component too.
  EXPECT_EQ(obj.GetComponent<Component>(), &probe);
  EXPECT_EQ(obj.GetComponent<Idle>(), nullptr);
  EXPECT_EQ(&probe.gameObject(), &obj);
  EXPECT_EQ(scene.Find("MainScript"), &obj);
  EXPECT_EQ(scene.Find("nothing"), nullptr);

  journal.clear();
  // Start is held back while the object is inactive, not lost: the first Tick after reactivation
  // delivers it.
  obj.SetActive(false);
  scene.Tick();
  EXPECT_TRUE(journal.empty());  // not even Start
  obj.SetActive(true);
  scene.Tick();
  EXPECT_EQ(journal, (std::vector<std::string>{"p.Start", "p.Tick"}));
}

TEST(Scene, ObjectsMadeOrDestroyedDuringACallAreDeferred) {
  std::vector<std::string> journal;
  Scene scene;
  GameObject& first = scene.CreateObject("first");
  GameObject& victim = scene.CreateObject("victim");
  victim.AddComponent<Probe>(journal, "victim");
  Probe& spawner = first.AddComponent<Probe>(journal, "spawner");
  scene.Tick();  // starts both
  journal.clear();
  // Makes the hook act once. The second Tick below runs it again, when the victim is already gone
  // and its reference no longer usable.
  bool spawned = false;
  spawner.onTick = [&] {
    if (spawned) return;
    spawned = true;
    scene.CreateObject("child").AddComponent<Probe>(journal, "child");
    scene.Destroy(victim);
    // The reference is still good here because removal waits for the end of the pass, yet Find
    // already hides the object.
    EXPECT_TRUE(victim.IsDestroyed());
    EXPECT_EQ(scene.Find("victim"), nullptr);
  };
  scene.Tick();
  // The victim's Tick is skipped at once and it is told when the pass ends; the child is
  // awake at once but joins the calls from the next pass.
  EXPECT_EQ(journal, (std::vector<std::string>{"spawner.Tick", "child.Awake", "victim.Destroy"}));
  // The spawner's object and the child remain; the victim has been removed.
  EXPECT_EQ(scene.ObjectCount(), 2u);
  journal.clear();
  scene.Tick();
  EXPECT_EQ(journal, (std::vector<std::string>{"spawner.Tick", "child.Start", "child.Tick"}));
}

TEST(Scene, AnObjectCanDestroyItselfInItsOwnCall) {
  std::vector<std::string> journal;
  Scene scene;
  GameObject& obj = scene.CreateObject("self");
  Probe& a = obj.AddComponent<Probe>(journal, "a");
  obj.AddComponent<Probe>(journal, "b");
  // Destroying the object during a's Tick keeps b from ever getting Start or Tick, though b was
  // awake and so still gets Destroy.
  a.onTick = [&] { scene.Destroy(obj); };
  scene.Tick();
  EXPECT_EQ(journal, (std::vector<std::string>{"a.Awake", "b.Awake", "a.Start", "a.Tick",
                                               "a.Destroy", "b.Destroy"}));
  EXPECT_EQ(scene.ObjectCount(), 0u);
  scene.Tick();
  EXPECT_EQ(journal.size(), 6u);
}

TEST(Scene, TickOfIdleComponentsAllocatesNothing) {
  Scene scene;
  std::vector<Idle*> idle;
  for (int i = 0; i < 20; ++i) idle.push_back(&scene.CreateObject("o").AddComponent<Idle>());
  engine::Clock clock;
  clock.SetTimeScale(4.5f);
  scene.Tick();  // first pass starts the components
  scene.Frame();

  // Counting begins after the warm-up Tick and Frame, so setup and first-pass work stay outside
  // the measurement.
  testsupport::AllocationScope scope;
  for (int frame = 0; frame < 100; ++frame) {
    // BeginFrame says how many ticks this frame owes, and OnTick reports each one back after it
    // has run. Over 400 ticks in 100 frames means more than four per frame on average.
    const int due = clock.BeginFrame(1.0 / 60);
    for (int t = 0; t < due; ++t) {
      scene.Tick();
      clock.OnTick();
    }
    scene.Frame();
  }
  EXPECT_EQ(scope.Count(), 0u);
  EXPECT_GT(clock.Ticks(), 400);
  // The extra one is the warm-up Tick, which the clock was never told about.
  EXPECT_EQ(idle.front()->ticks, clock.Ticks() + 1);
}

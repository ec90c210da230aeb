// Room scripts and the save record: conditions, actions, triggers, the room chain limit and
// what is written to "nook.save".
#include "room/room_scripts.h"

#include <stdexcept>

#include <gtest/gtest.h>

#include "tests/support/memory_host.h"

namespace nook {
namespace {

using testing::MemoryHost;

// Helpers that build script parts: a LocalText from plain text, a say action that carries it, an
// action of any kind naming an id, and a condition on an id.
LocalText line(std::string text) { return LocalText{std::move(text), {}}; }
ScriptAction say(std::string text) { return {ActionKind::say, line(std::move(text)), {}}; }
ScriptAction act(ActionKind kind, std::string id) { return {kind, {}, std::move(id)}; }
ScriptCondition when(ConditionKind kind, std::string id) { return {kind, std::move(id)}; }

// A room with only an id and scripts set, everything else left at its default.
RoomDefinition roomWith(std::string id, std::vector<RoomScript> scripts) {
  RoomDefinition room;
  room.id = std::move(id);
  room.scripts = std::move(scripts);
  return room;
}

TEST(RunScripts, ClickScriptsAnswerOnlyTheirTarget) {
  const RoomDefinition room = roomWith("nook", {{ScriptEvent::click, "lamp", {}, {act(ActionKind::set, "lit")}}});
  // A click on desk runs nothing, so the lamp script's flag is never set.
  EXPECT_TRUE(runScripts(room, Trigger::click("desk"), freshSave("nook")).save.flags.empty());
  EXPECT_EQ(runScripts(room, Trigger::click("lamp"), freshSave("nook")).save.flags, std::vector<std::string>{"lit"});
}

TEST(RunScripts, EnterScriptsRunWhateverTargetTheyName) {
  // The loader drops an enter script's target; a stray one must not stop the script either.
  const RoomDefinition room = roomWith("nook", {{ScriptEvent::enter, "lamp", {}, {say("hello")}}});
  const ScriptRun run = runScripts(room, Trigger::enter(), freshSave("nook"));
  ASSERT_EQ(run.events.size(), 1u);
  EXPECT_EQ(run.events[0].text.plain, "hello");
}

TEST(RunScripts, LaterScriptsSeeTheEffectsOfEarlierOnes) {
  const RoomDefinition room = roomWith(
      "nook", {{ScriptEvent::click,
                "door",
                {when(ConditionKind::notFlag, "seen")},
                {say("Hello there."), act(ActionKind::set, "seen")}},
               {ScriptEvent::click, "door", {when(ConditionKind::flag, "seen")}, {act(ActionKind::give, "key")}}});
  // One click runs both scripts in order: the first sets seen, so the second's flag condition
  // already holds and it gives the key; set and give produce no output event, so the greeting is
  // the only one.
  const ScriptRun run = runScripts(room, Trigger::click("door"), freshSave("nook"));
  ASSERT_EQ(run.events.size(), 1u);
  EXPECT_EQ(run.events[0].kind, ScriptOutput::Kind::say);
  EXPECT_EQ(run.save.flags, std::vector<std::string>{"seen"});
  EXPECT_EQ(run.save.items, std::vector<std::string>{"key"});

  // The second tap: the greeting no longer holds, the key is not given twice.
  const ScriptRun again = runScripts(room, Trigger::click("door"), run.save);
  EXPECT_TRUE(again.events.empty());
  EXPECT_EQ(again.save.items, std::vector<std::string>{"key"});
}

TEST(RunScripts, ActionsKeepListsFreeOfDuplicatesAndIgnoreAbsentIds) {
  struct Case {
    ScriptAction action;
    std::vector<std::string> flags, items;
  };
  const Case cases[] = {
      {act(ActionKind::set, "a"), {"a", "b"}, {"x"}},       // already set: unchanged
      {act(ActionKind::set, "c"), {"a", "b", "c"}, {"x"}},  // appended at the end
      {act(ActionKind::unset, "z"), {"a", "b"}, {"x"}},     // absent: unchanged
      {act(ActionKind::unset, "a"), {"b"}, {"x"}},          {act(ActionKind::give, "x"), {"a", "b"}, {"x"}},
      {act(ActionKind::give, "y"), {"a", "b"}, {"x", "y"}}, {act(ActionKind::take, "x"), {"a", "b"}, {}},
      {act(ActionKind::take, "q"), {"a", "b"}, {"x"}},
  };
  for (const Case& c : cases) {
    const RoomDefinition room = roomWith("nook", {{ScriptEvent::enter, {}, {}, {c.action}}});
    // Every case starts from flags a, b and items x, so each row shows one action's result on the
    // same lists.
    const ScriptRun run = runScripts(room, Trigger::enter(), SaveState{1, "nook", {"a", "b"}, {"x"}});
    EXPECT_EQ(run.save.flags, c.flags) << c.action.id;
    EXPECT_EQ(run.save.items, c.items) << c.action.id;
  }
}

TEST(RunScripts, ItemConditionAndGotoEvent) {
  const RoomDefinition room = roomWith(
      "nook", {{ScriptEvent::click, "door", {when(ConditionKind::has, "key")}, {act(ActionKind::gotoRoom, "hall")}}});
  // Without the key the goto never runs and the save stays in nook; with it the room changes and a
  // gotoRoom event names the target.
  EXPECT_EQ(runScripts(room, Trigger::click("door"), freshSave("nook")).save.room, "nook");
  const ScriptRun run = runScripts(room, Trigger::click("door"), SaveState{1, "nook", {}, {"key"}});
  EXPECT_EQ(run.save.room, "hall");
  ASSERT_EQ(run.events.size(), 1u);
  EXPECT_EQ(run.events[0].kind, ScriptOutput::Kind::gotoRoom);
  EXPECT_EQ(run.events[0].room, "hall");
}

TEST(LoadSave, AcceptsOnlyAWholeVersionOneRecordOfAKnownRoom) {
  const std::vector<std::string> rooms{"nook", "hall"};
  struct Case {
    const char* stored;
    SaveState expected;
  };
  const SaveState fresh = freshSave("nook");
  // Only the first record is taken whole; the others fail on version 2, a string version, an
  // unknown room, flags as an object, missing items, a top-level array and cut-off text, and each
  // gives the fresh save; the last keeps flag a and drops the number and the null.
  const Case cases[] = {
      {R"({"version":1,"room":"hall","flags":["a"],"items":["k"]})", {1, "hall", {"a"}, {"k"}}},
      {R"({"version":2,"room":"hall","flags":[],"items":[]})", fresh},
      {R"({"version":"1","room":"hall","flags":[],"items":[]})", fresh},
      {R"({"version":1,"room":"attic","flags":[],"items":[]})", fresh},
      {R"({"version":1,"room":"hall","flags":{},"items":[]})", fresh},
      {R"({"version":1,"room":"hall","flags":[]})", fresh},
      {R"([1,2])", fresh},
      {R"({"version":1,)", fresh},
      {R"({"version":1,"room":"hall","flags":["a",3,null],"items":[]})", {1, "hall", {"a"}, {}}},
  };
  for (const Case& c : cases) {
    // Each case uses its own host with only nook.save stored.
    MemoryHost host;
    host.memory.values["nook.save"] = c.stored;
    EXPECT_EQ(loadSave(host, "nook", rooms), c.expected) << c.stored;
  }
  MemoryHost empty;
  // With nothing stored, the fresh save is answered.
  EXPECT_EQ(loadSave(empty, "nook", rooms), fresh);
}

// Records what the RoomScripts hooks pass out (lines said, rooms opened and signals sent), with a
// MemoryHost holding the stored save.
struct ScriptsHarness {
  MemoryHost host;
  OrderedMap<RoomDefinition> rooms;
  std::vector<std::string> said, opened;
  std::vector<Signal> signals;

  RoomScripts make(SaveState save) {
    return RoomScripts(rooms, host, std::move(save),
                       RoomScriptHooks{[this](const LocalText& text) { said.push_back(text.plain); },
                                       [this](const std::string& room) { opened.push_back(room); },
                                       [this](Signal signal) { signals.push_back(std::move(signal)); }});
  }
};

TEST(HandleTrigger, ATapWithoutScriptsStillWritesTheSave) {
  ScriptsHarness h;
  h.rooms.emplace_back("nook", roomWith("nook", {}));
  RoomScripts scripts = h.make(freshSave("nook"));
  scripts.handle(Trigger::click("lamp"));
  // Even a click that no script answers writes the save, with keys in the order version, room,
  // flags, items, and sends a saved signal that carries only flags and items.
  EXPECT_EQ(h.host.memory.values.at("nook.save"), R"({"version":1,"room":"nook","flags":[],"items":[]})");
  ASSERT_EQ(h.signals.size(), 1u);
  EXPECT_EQ(h.signals[0].dump(), R"({"kind":"saved","flags":[],"items":[]})");
}

TEST(HandleTrigger, EveryLineIsSaidInOrderAndAFailedWriteSendsNoSaved) {
  ScriptsHarness h;
  h.rooms.emplace_back(
      "nook",
      roomWith("nook", {{ScriptEvent::click, "cat", {}, {say("one"), say("two"), act(ActionKind::set, "met")}}}));
  // With writes failing, both lines are still said in order, but no saved signal is sent, while
  // the in-memory save keeps the flag.
  h.host.memory.failWrites = true;
  RoomScripts scripts = h.make(freshSave("nook"));
  scripts.handle(Trigger::click("cat"));
  EXPECT_EQ(h.said, (std::vector<std::string>{"one", "two"}));
  EXPECT_TRUE(h.signals.empty());
  EXPECT_EQ(scripts.save().flags, std::vector<std::string>{"met"}) << "the save in memory goes on";

  h.host.memory.failWrites = false;
  // Once writes work again, the next handle writes the flag kept from the failed run and sends
  // saved with it.
  scripts.handle(Trigger::click("nothing"));
  EXPECT_EQ(h.host.memory.values.at("nook.save"), R"({"version":1,"room":"nook","flags":["met"],"items":[]})");
  ASSERT_EQ(h.signals.size(), 1u);
  EXPECT_EQ(h.signals[0]["flags"], Signal::array({"met"}));
}

TEST(HandleTrigger, GotoOpensTheRoomAndRunsItsEnterScripts) {
  ScriptsHarness h;
  h.rooms.emplace_back("nook",
                       roomWith("nook", {{ScriptEvent::click, "door", {}, {act(ActionKind::gotoRoom, "hall")}}}));
  h.rooms.emplace_back("hall", roomWith("hall", {{ScriptEvent::enter, {}, {}, {say("A long hall.")}}}));
  RoomScripts scripts = h.make(freshSave("nook"));
  // The click's goto opens hall through the hook, and hall's enter script runs within the same
  // handle call.
  scripts.handle(Trigger::click("door"));
  EXPECT_EQ(h.opened, std::vector<std::string>{"hall"});
  EXPECT_EQ(h.said, std::vector<std::string>{"A long hall."});
  EXPECT_EQ(scripts.save().room, "hall");
  EXPECT_EQ(h.signals.size(), 2u) << "the click and the enter each write the save";
}

TEST(HandleTrigger, GotoAMissingRoomIsRefusedAndChangesNothing) {
  ScriptsHarness h;
  h.rooms.emplace_back(
      "nook", roomWith("nook", {{ScriptEvent::click, "door", {}, {say("Off we go."), act(ActionKind::set, "left")}},
                                {ScriptEvent::click, "door", {}, {act(ActionKind::gotoRoom, "attic")}}}));
  const SaveState before{1, "nook", {"met"}, {"key"}};
  h.host.memory.values["nook.save"] = saveText(before);
  RoomScripts scripts = h.make(before);
  // The goto to attic, a room the content lacks, throws with a message naming both rooms; the
  // earlier script's line and flag are not applied, and neither the stored text nor the in-memory
  // save changes.
  try {
    scripts.handle(Trigger::click("door"));
    FAIL() << "the goto was not refused";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), R"(a script of room "nook" goes to the room "attic", which the content does not have)");
  }
  EXPECT_TRUE(h.opened.empty());
  EXPECT_TRUE(h.said.empty()) << "the refused run has no effect at all";
  EXPECT_EQ(scripts.save(), before);
  EXPECT_EQ(h.host.memory.values.at("nook.save"), saveText(before));
  EXPECT_TRUE(h.signals.empty());

  // The player is still in a room that answers taps.
  scripts.handle(Trigger::click("lamp"));
  // A later click is handled normally in nook and sends one saved signal.
  EXPECT_EQ(h.signals.size(), 1u);
  EXPECT_EQ(scripts.save().room, "nook");
}

TEST(HandleTrigger, AStoredSaveInAnUnknownRoomHandlesNothing) {
  ScriptsHarness h;
  h.rooms.emplace_back("nook", roomWith("nook", {}));
  // A save naming a room the content lacks makes handle send no signal.
  RoomScripts scripts = h.make(SaveState{1, "attic", {}, {}});
  scripts.handle(Trigger::click("door"));
  EXPECT_TRUE(h.signals.empty());
}

TEST(HandleTrigger, ARoomChainStopsAfterTheEighthEnterRun) {
  // Two rooms whose enter scripts send the player back and forth for ever.
  ScriptsHarness h;
  h.rooms.emplace_back(
      "ping", roomWith("ping", {{ScriptEvent::enter, {}, {}, {say("ping"), act(ActionKind::gotoRoom, "pong")}}}));
  h.rooms.emplace_back(
      "pong", roomWith("pong", {{ScriptEvent::enter, {}, {}, {say("pong"), act(ActionKind::gotoRoom, "ping")}}}));
  h.rooms.emplace_back("nook",
                       roomWith("nook", {{ScriptEvent::click, "door", {}, {act(ActionKind::gotoRoom, "ping")}}}));
  RoomScripts scripts = h.make(freshSave("nook"));
  // The click opens ping; each of eight enter runs says its line and opens the next room, so nine
  // rooms are opened and nine saves signalled, while the ninth room's enter scripts do not run.
  scripts.handle(Trigger::click("door"));
  EXPECT_EQ(h.said.size(), 8u);
  EXPECT_EQ(h.opened.size(), 9u) << "the click's change and the eight enter runs' changes";
  EXPECT_EQ(h.signals.size(), 9u);
}

}  // namespace
}  // namespace nook

// Working on a schedule room by room on the small engine catalogue: a change
// in the model reaches the room as that one field, a pick pins and the first
// solution unpins, and the list operations keep tags unique and the room
// worked on in view.

#include "../engine/EngineCatalogue.h"

#include "engine/SelectionModel.h"
#include "schedule/ScheduleEditor.h"

#include <gtest/gtest.h>

namespace aw::schedule {
namespace {

// Only the tag and the supply are set; every other field is left to the schedule defaults.
CTScheduleRoom Room(std::string szTag, double supply_ls)
{
  CTScheduleRoom room;
  room.szTag = std::move(szTag);
  room.inputs.TotalSupply_ls = supply_ls;
  return room;
}

class ScheduleEditorTest : public ::testing::Test
{
protected:
  // Each test starts from rooms A, B and C, with defaults of family 0 and a supply ESP of 100.
  // Open must succeed before anything else runs.
  void SetUp() override
  {
    ASSERT_TRUE(db.Connected());
    CTSchedule s;
    s.defaults.Family = 0;
    s.defaults.EspSupply_Pa = 100;
    s.rooms = {Room("A", 60), Room("B", 100), Room("C", 80)};
    ASSERT_TRUE(editor.Open(s));
  }

  // Members are built in declaration order, so db exists before the editor and the model take the
  // address of its factory.
  test::EngineCatalogue db{test::BuildCatalogue(test::SmallCatalogueUnits())};
  CTScheduleEditor editor{&db.factory};
  CTSelectionModel model{&db.factory};
};

TEST_F(ScheduleEditorTest, AChangeInTheModelReachesTheRoomAsThatFieldAndItsResultFollows)
{
  // Room B has no ESP of its own, so the model shows the default of 100.
  editor.LoadRoom(1, model);
  ASSERT_TRUE(model.CurrentBrisa());
  EXPECT_EQ(model.DesignSupplyESP().GetVal(), 100); // the default fills the room's empty field
  EXPECT_EQ(model.CurrentBrisa()->GetName(), editor.Results()[1].figures->szUnit);

  model.TotalSupply().SetVal(120);
  model.CapacityCallBack();
  // SelectionEdited writes back only what changed in the model, here the supply, and then reruns
  // that room.
  editor.SelectionEdited(model);
  const CTScheduleRoom& room = editor.Schedule().rooms[1];
  EXPECT_EQ(room.inputs.TotalSupply_ls, 120);
  // Untouched fields keep leaving their values to the defaults.
  EXPECT_FALSE(room.inputs.EspSupply_Pa);
  EXPECT_FALSE(room.inputs.Family);
  EXPECT_FALSE(room.inputs.Altitude_m);
  EXPECT_FALSE(room.pinned);
  // Running the room alone with the same defaults must give the figures the editor holds, which
  // shows its result was recomputed.
  const CTRoomResult alone = CTScheduleRunner(&db.factory).RunRoom(room, editor.Schedule().defaults);
  ASSERT_TRUE(editor.Results()[1].figures);
  EXPECT_EQ(editor.Results()[1].figures, alone.figures);
  EXPECT_DOUBLE_EQ(editor.Results()[1].figures->RequiredSupply_ls, 120);
}

TEST_F(ScheduleEditorTest, PickingAnotherSolutionPinsItAndTheFirstSolutionUnpins)
{
  editor.LoadRoom(0, model);
  // There must be at least two solutions, so that picking the last one differs from the first.
  ASSERT_GT(static_cast<int>(model.Solutions().size()), 1);
  model.Pick(static_cast<int>(model.Solutions().size()) - 1);
  editor.SelectionEdited(model);
  // PickedSolution turns the model's current pick into the pinned solution it stands for.
  const std::optional<CTPinnedSolution> picked = PickedSolution(model);
  EXPECT_EQ(editor.Schedule().rooms[0].pinned, picked);
  EXPECT_EQ(editor.Results()[0].figures->szUnit, picked->szUnit);

  // Loading again shows the pinned solution, and a later input change keeps it pinned.
  editor.LoadRoom(2, model);
  // Loading room C and then A again must bring the pinned solution back from the room.
  editor.LoadRoom(0, model);
  EXPECT_EQ(PickedSolution(model), picked);
  model.DesignSupplyESP().SetVal(120);
  model.CapacityCallBack();
  editor.SelectionEdited(model);
  EXPECT_TRUE(editor.Schedule().rooms[0].pinned);

  // Going back to the first solution clears the pin and selects row 0.
  editor.UseFirstSolution(model);
  EXPECT_FALSE(editor.Schedule().rooms[0].pinned);
  EXPECT_EQ(model.SelectedRow(), 0);
  EXPECT_EQ(editor.Results()[0].figures->szUnit, model.CurrentBrisa()->GetName());
}

TEST_F(ScheduleEditorTest, ListOperationsKeepTagsUniqueAndFollowTheRoomWorkedOn)
{
  editor.LoadRoom(1, model); // B
  const auto tags = [&] {
    std::string out;
    for (const CTScheduleRoom& r : editor.Schedule().rooms)
      out += r.szTag + " ";
    return out;
  };
  const auto current = [&] { return editor.Schedule().rooms[*editor.Current()].szTag; };

  // The copy of A goes in right after it at index 1 and gets the tag A-2. B shifts from index 1 to
  // 2 but stays current.
  EXPECT_EQ(editor.DuplicateRoom(0), 1u);
  EXPECT_EQ(tags(), "A A-2 B C ");
  EXPECT_EQ(current(), "B");
  // AddRoom appends. An empty tag becomes R and the room's 1-based position, here R5, and a taken
  // tag C becomes C-2.
  EXPECT_EQ(editor.AddRoom(Room("", 90)), 4u);
  EXPECT_EQ(editor.AddRoom(Room("C", 90)), 5u);
  EXPECT_EQ(tags(), "A A-2 B C R5 C-2 ");
  // Each added room gets its result straight away.
  EXPECT_EQ(editor.Results().size(), 6u);
  EXPECT_EQ(editor.Results()[5].szTag, "C-2");
  EXPECT_EQ(editor.Results()[5].status, TRoomStatus::Selected);

  // B moves from index 2 to the end, and the current room follows it.
  editor.MoveRoom(2, 5);
  EXPECT_EQ(tags(), "A A-2 C R5 C-2 B ");
  EXPECT_EQ(current(), "B");
  // C-2 moves to the front, and its result moves with it.
  editor.MoveRoom(4, 0);
  EXPECT_EQ(tags(), "C-2 A A-2 C R5 B ");
  EXPECT_EQ(editor.Results()[0].szTag, "C-2");
  EXPECT_EQ(current(), "B");

  // Deleting the current room at the end of the list makes the room before it current.
  editor.DeleteRoom(5);
  EXPECT_EQ(tags(), "C-2 A A-2 C R5 ");
  EXPECT_EQ(current(), "R5"); // the one before it at the end of the list

  // A tag already held by another room and an empty tag are both refused with the same message
  // number.
  for (const char* refused : {"A", ""}) {
    const std::optional<CTSelectionMessage> message = editor.SetTag(0, refused);
    ASSERT_TRUE(message) << refused;
    EXPECT_EQ(message->nMsgNo, kMsgTagNotUnique);
  }
  // A room may keep its own tag; no message comes back.
  EXPECT_FALSE(editor.SetTag(0, "C-2"));
  EXPECT_FALSE(editor.SetTag(0, "Z"));
  EXPECT_EQ(editor.Results()[0].szTag, "Z");
}

TEST_F(ScheduleEditorTest, AModelsInputsMakeARoomThatSelectsTheSame)
{
  // The inputs are set through the model's own calls, and RoomInputsOf copies them into a room.
  model.SetFamily(1);
  model.NumberOfPersonsClick();
  model.NumberOfPersons().SetVal(12);
  model.DesignSupplyESP().SetVal(80);
  model.CapacityCallBack();
  ASSERT_TRUE(model.CurrentBrisa());
  CTScheduleRoom room;
  room.szTag = "P";
  room.inputs = RoomInputsOf(model);
  EXPECT_EQ(room.inputs.Persons, 12);
  EXPECT_FALSE(room.inputs.RoomSurface_m2);
  // The run uses empty defaults, so the room's own inputs alone must reproduce the model's
  // selection.
  const CTRoomResult result = CTScheduleRunner(&db.factory).RunRoom(room, {});
  ASSERT_TRUE(result.figures);
  EXPECT_EQ(result.figures->szUnit, model.CurrentBrisa()->GetName());
  EXPECT_DOUBLE_EQ(result.figures->AvailableSupply_Pa, model.Figures().SupplyAvailable_Pa);
}

TEST_F(ScheduleEditorTest, ACancelledOpenChangesNothing)
{
  CTSchedule other;
  other.rooms = {Room("X", 60), Room("Y", 60)};
  // A third argument that answers true makes Open give up and return false, leaving the three
  // rooms in place.
  EXPECT_FALSE(editor.Open(other, {}, [] { return true; }));
  EXPECT_EQ(editor.Schedule().rooms.size(), 3u);
}

} // namespace
} // namespace aw::schedule

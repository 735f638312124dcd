// The undo history over whole states: names, depth, redo after undo, and
// which state counts as saved.

#include "engine/UndoHistory.h"

#include <gtest/gtest.h>

namespace aw {
namespace {

TEST(UndoHistoryTest, StepsBackAndForthByNameAndKeepsTwentyOfThem)
{
  CTUndoHistory<int> history;
  history.Reset(0);
  EXPECT_FALSE(history.CanUndo());
  EXPECT_EQ(history.Undo(), nullptr);
  for (int i = 1; i <= 25; ++i)
    history.Record("change " + std::to_string(i), i);
  EXPECT_EQ(history.UndoName(), "change 25");
  int steps = 0;
  while (const int* state = history.Undo()) {
    ++steps;
    EXPECT_EQ(*state, 25 - steps);
  }
  EXPECT_EQ(steps, 20);
  EXPECT_EQ(history.Current(), 5) << "the oldest steps fell off";
  EXPECT_EQ(history.RedoName(), "change 6");
  ASSERT_TRUE(history.Redo());
  EXPECT_EQ(history.Current(), 6);
  history.Record("other", 100);
  EXPECT_FALSE(history.CanRedo()) << "a new change drops what was taken back";
}

TEST(UndoHistoryTest, OnlyTheSavedStateCountsAsUnchanged)
{
  CTUndoHistory<int> history;
  history.Reset(1);
  EXPECT_TRUE(history.AtSaved());
  history.Record("a", 2);
  EXPECT_FALSE(history.AtSaved());
  history.MarkSaved();
  history.Record("b", 3);
  history.Undo();
  EXPECT_TRUE(history.AtSaved()) << "back at the saved state";
  history.Undo();
  EXPECT_FALSE(history.AtSaved()) << "the state before saving is a change, even though it was the opened one";
  history.Redo();
  EXPECT_TRUE(history.AtSaved());
  history.Record("c", 2); // the same value as the saved state, but another step
  EXPECT_FALSE(history.AtSaved());
}

} // namespace
} // namespace aw

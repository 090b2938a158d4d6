/*
 * Checks the marathon high score table as a player sees it, by loading the real table scene and
 * reading its labels, orbs and active flags. Tests store entries first, then name the last result,
 * either through a finished marathon or by setting the drawer's static values, and then draw.
 * Drawing loads the scene again and runs one frame, so anything the drawer reads must be in place
 * before that, or be set in the configure callback. Preferences and the last result are shared by
 * the whole process and are reset around each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modes/MarathonData.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/RichTextLabel.h"
#include "scores/ScoreListMarathon.h"
#include "scores/ScoreListMarathonDrawer.h"
#include "support/TestEngine.h"

namespace orbrace::test {
namespace {

class ScoreListMarathonDrawerTest : public ::testing::Test {
protected:
    void SetUp() override {
        PlayerPrefs::Close();
        // The last result is static in the drawer; one left by an earlier test would mark a row
        // here.
        ScoreListMarathonDrawer::ClearLast();
    }
    void TearDown() override {
        PlayerPrefs::Close();
        ScoreListMarathonDrawer::ClearLast();
    }

    static void Store(const std::vector<std::pair<int, Element>>& entries) {
        // Starts from a new list without loading the stored one, so the saved table holds just
        // these entries.
        ScoreListMarathon list;
        for (const auto& [level, element] : entries) {
            list.AddScore(level, element);
        }
        list.Save();
    }

    // Loads the table scene; `configure` may change the drawer before its first frame draws.
    template <class Configure>
    void Draw(Configure configure) {
        // A second Draw in the same test replaces the scene, so pointers into the earlier one must
        // not be kept.
        scene = &t.LoadScene("ScoreTable");
        drawer = scene->Find("Canvas/Table")->GetComponent<ScoreListMarathonDrawer>();
        configure(*drawer);
        t.Frame();
    }
    void Draw() {
        Draw([](ScoreListMarathonDrawer&) {});
    }

    std::vector<std::string> RowTexts() const {
        std::vector<std::string> texts;
        for (const auto& row : scene->Find("Canvas/Table/Rows")->Children()) {
            // After a redraw, replaced rows can still be among the children until the frame ends;
            // they are left out.
            if (row->IsAlive()) {
                texts.push_back(row->GetComponentInChildren<RichTextLabel>(true)->GetText());
            }
        }
        return texts;
    }
    GameObject& RowOrb(int index) const {
        const GameObject& row =
            *scene->Find("Canvas/Table/Rows")->Children()[static_cast<size_t>(index)];
        // The orb is the second child of a row, so the order of children in the row matters here.
        return *row.Children()[1];
    }
    std::string CurrentValue() const {
        return scene->Find("Canvas/Table/Current/Value")->GetComponent<RichTextLabel>()->GetText();
    }
    bool Active(const char* path) const { return scene->Find(path)->ActiveSelf(); }

    TestEngine t{TestData() / "scores"};
    Scene* scene = nullptr;
    ScoreListMarathonDrawer* drawer = nullptr;
};

// Level 7 goes below 9 and 8 into index 2, shown as "03.". The test sets no last result itself:
// saving the run provides it.
TEST_F(ScoreListMarathonDrawerTest, NewestResultIsMarkedAndShownWithItsOrb) {
    Store({{9, Element::Fire}, {8, Element::Air}});
    MarathonData run;
    run.level = 7;
    run.element = Element::Water;
    run.SaveLastScore();  // enters the third row

    Draw();
    const std::vector<std::string> rows = RowTexts();
    ASSERT_EQ(rows.size(), 10u);
    EXPECT_EQ(rows[0], "01. Level 9");
    // The newest entry names its track; those stored before tracks name none.
    EXPECT_EQ(rows[2], "03. Level 7 \u00B7 Meadow !");
    EXPECT_EQ(rows[9], "10. Level 0");
    EXPECT_EQ(CurrentValue(), "Level 7");
    EXPECT_TRUE(Active("Canvas/Table/Current/Caption"));

    const MaterialRef water = drawer->orbMaterialPerElement.at(Element::Water);
    EXPECT_EQ(RowOrb(2).GetComponent<MeshRenderer>()->SharedMaterial(), water);
    EXPECT_EQ(scene->Find("Canvas/Table/Current/Value/Orb")
                  ->GetComponent<MeshRenderer>()
                  ->SharedMaterial(),
              water);
    // Index 3 is the first of the seven entries left empty.
    EXPECT_FALSE(RowOrb(3).ActiveSelf()) << "empty entries show no orb";
}

// The mark needs both level and element to match the last result, and goes to the first such row
// alone.
TEST_F(ScoreListMarathonDrawerTest, WhichRowIsMarked) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, Element>> stored;
        int lastLevel;
        Element lastElement;
        int markedRow;  // -1: none
    };
    const Case cases[] = {
        // Equal results go below older ones, so the older equal row is the first match.
        {"older equal row", {{7, Element::Water}, {7, Element::Water}}, 7, Element::Water, 0},
        {"same level, other element", {{7, Element::Water}}, 7, Element::Fire, -1},
        {"not in the table", {{9, Element::Air}}, 3, Element::Air, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the previous case's table before the next is stored.
        PlayerPrefs::DeleteAll();
        Store(c.stored);
        ScoreListMarathonDrawer::lastScore = c.lastLevel;
        ScoreListMarathonDrawer::lastElement = c.lastElement;
        Draw();
        const std::vector<std::string> rows = RowTexts();
        for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
            // Checked in both directions: the expected row has the mark and the others lack it.
            // With -1 no index matches, so no row may have it.
            EXPECT_EQ(rows[static_cast<size_t>(i)].ends_with(" !"), i == c.markedRow)
                << rows[static_cast<size_t>(i)];
        }
    }
}

// With no last result, the line is hidden under the scene's own setting and appears once a default
// message is given.
TEST_F(ScoreListMarathonDrawerTest, CurrentScoreLineWithoutAResult) {
    Draw();
    EXPECT_FALSE(Active("Canvas/Table/Current/Caption"));
    EXPECT_FALSE(Active("Canvas/Table/Current/Value"));

    Draw([](ScoreListMarathonDrawer& d) { d.currentScoreDefaultMessage = "No marathon yet"; });
    EXPECT_TRUE(Active("Canvas/Table/Current/Caption"));
    EXPECT_TRUE(Active("Canvas/Table/Current/Value"));
    EXPECT_EQ(CurrentValue(), "No marathon yet");
    // The missing result affects just that line; the rows are drawn as usual.
    EXPECT_EQ(RowTexts()[0], "01. Level 0");
}

// The row does match the last result, yet a format of nothing but spaces leaves its text unchanged
// instead of blanking it.
TEST_F(ScoreListMarathonDrawerTest, BlankNewRecordFormatKeepsThePlainText) {
    Store({{4, Element::Earth}});
    ScoreListMarathonDrawer::lastScore = 4;
    ScoreListMarathonDrawer::lastElement = Element::Earth;
    Draw([](ScoreListMarathonDrawer& d) { d.newRecordFormatMessage = "   "; });
    EXPECT_EQ(RowTexts()[0], "01. Level 4");
}

TEST_F(ScoreListMarathonDrawerTest, ClearingAfterShowingMarksNoRowOnRedraw) {
    Store({{4, Element::Earth}});
    ScoreListMarathonDrawer::lastScore = 4;
    ScoreListMarathonDrawer::lastElement = Element::Earth;
    Draw([](ScoreListMarathonDrawer& d) { d.clearLastScoreAfterShowing = true; });
    // The mark is drawn before the level is cleared, so this first showing still has it.
    EXPECT_EQ(RowTexts()[0], "01. Level 4 !");
    EXPECT_FALSE(ScoreListMarathonDrawer::lastScore.has_value());
    EXPECT_EQ(ScoreListMarathonDrawer::lastElement, Element::Earth)
        << "only the level is forgotten";

    // The stored entry is the same as before; the mark is gone because the level it was matched
    // against has been cleared.
    drawer->Restart();
    t.Frame();  // the old rows go at the end of the frame
    const std::vector<std::string> rows = RowTexts();
    // Ten and not twenty: the redraw replaces the rows instead of adding to them.
    ASSERT_EQ(rows.size(), 10u);
    EXPECT_EQ(rows[0], "01. Level 4");
}

}  // namespace
}  // namespace orbrace::test

// Editors opened one after another cascade: each stands down and right of
// the one opened before it, so none hides another exactly.
#include "editors/support/EditorHarness.h"

#include "editors/RegisterEditors.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

class EditorCascadeTest : public EditorHarness::Harness {};

TEST_F(EditorCascadeTest, EachNewEditorStandsDownAndRightOfTheLast)
{
    const auto& records = Editors::EditorRecords();
    ASSERT_GE(records.size(), 2u);
    StandardEditorWindow* first = Open(records[0]);
    StandardEditorWindow* second = Open(records[1]);
    StandardEditorWindow* third = Open(records[0]);
    EXPECT_EQ(second->Left() - first->Left(), 26);
    EXPECT_EQ(second->Top() - first->Top(), 26);
    EXPECT_EQ(third->Left() - second->Left(), 26);
    EXPECT_EQ(third->Top() - second->Top(), 26);

    // With the last one closed, the next starts where the default places a window.
    const QPoint defaultPlace(static_cast<int>(first->Left()), static_cast<int>(first->Top()));
    for (StandardEditorWindow* editor : {first, second, third}) {
        editor->Close();
    }
    StandardEditorWindow* alone = Open(records[0]);
    EXPECT_EQ(QPoint(static_cast<int>(alone->Left()), static_cast<int>(alone->Top())), defaultPlace);
}

TEST_F(EditorCascadeTest, TheCascadeStartsAgainAtTheScreensCornerPastItsEdge)
{
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    StandardEditorWindow* first = Open(Editors::EditorRecords().front());
    first->SetLeft(available.right() - 60);
    first->SetTop(available.bottom() - 60);
    StandardEditorWindow* next = Open(Editors::EditorRecords().front());
    EXPECT_EQ(next->frameGeometry().topLeft(), available.topLeft());
}

} // namespace

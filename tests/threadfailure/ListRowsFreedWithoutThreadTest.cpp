// The batch list's delete where no thread can start. This program's own
// pthread_create stands in front of the system's: while a test asks, it
// fails as the system does when it has no room for another thread (EAGAIN),
// so that std::thread throws std::system_error; otherwise it starts the
// thread as the system would.
#include "platform/forms/DesktopListBox.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QItemSelection>

#include <atomic>
#include <cerrno>
#include <dlfcn.h>
#include <pthread.h>
#include <thread>
#include <vector>

namespace {

std::atomic<bool> gThreadsFail{false};
std::atomic<int> gRefused{0};

} // namespace

extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attributes, void* (*start)(void*),
                              void* argument)
{
    using Create = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
    static const auto system = reinterpret_cast<Create>(dlsym(RTLD_NEXT, "pthread_create"));
    if (gThreadsFail) {
        ++gRefused;
        return EAGAIN;
    }
    return system(thread, attributes, start, argument);
}

namespace {

using Platform::DesktopListBox;

// A row that tells where it was freed.
struct Freed {
    std::atomic<int> count{0};
    std::atomic<bool> elsewhere{false};
    std::thread::id window = std::this_thread::get_id();
};

class Row : public QTreeWidgetItem {
public:
    Row(const QStringList& cells, Freed& freed) : QTreeWidgetItem(cells), mFreed(freed) {}
    ~Row() override
    {
        if (std::this_thread::get_id() != mFreed.window) mFreed.elsewhere = true;
        ++mFreed.count;
    }

private:
    Freed& mFreed;
};

// 1,000 rows with 10 selected (rows 100, 200 ... 1,000, the last among them).
void Fill(DesktopListBox& list, Freed& freed)
{
    list.SetColumnCount(2);
    list.SetRowSelectionType(DesktopListBox::RowSelectionTypes::Multiple);
    for (int i = 0; i < 1000; ++i) {
        list.addTopLevelItem(new Row({QStringLiteral("r%1").arg(i), QStringLiteral("c%1").arg(i)}, freed));
        list.SetRowTagAt(i, i);
    }
    for (int i = 99; i < 1000; i += 100) list.SetRowSelectedAt(i, true);
    ASSERT_EQ(list.SelectedRowCount(), 10);
}

void ExpectKept(const DesktopListBox& list)
{
    ASSERT_EQ(list.RowCount(), 990);
    int r = 0;
    for (int i = 0; i < 1000; ++i) {
        if ((i + 1) % 100 == 0) continue;
        ASSERT_EQ(list.CellTextAt(r, 0), QStringLiteral("r%1").arg(i)) << r;
        ASSERT_EQ(list.CellTextAt(r, 1), QStringLiteral("c%1").arg(i)) << r;
        ASSERT_EQ(list.RowTagAt(r).toInt(), i) << r;
        ++r;
    }
    EXPECT_EQ(list.SelectedRowCount(), 0);
}

// No thread can start: the kept rows are all back, in their order, and the
// removed ones were freed on the window's thread before the call returned.
TEST(ListRowsFreedWithoutThread, TheKeptRowsAreBackAndTheRemovedFreedOnTheWindowsThread)
{
    Freed freed;
    DesktopListBox list;
    Fill(list, freed);
    int changes = 0;
    QObject::connect(&list, &DesktopListBox::SelectionChanged, [&] { ++changes; });
    gRefused = 0;
    gThreadsFail = true;
    list.RemoveSelectedRows();
    gThreadsFail = false;
    EXPECT_EQ(gRefused, 1) << "the freeing thread was asked for and refused";
    ExpectKept(list);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(freed.count, 10);
    EXPECT_FALSE(freed.elsewhere);

    // A later delete starts its thread again.
    list.SetRowSelectedAt(0, true);
    list.RemoveSelectedRows();
    EXPECT_EQ(list.RowCount(), 989);
    EXPECT_EQ(list.CellTextAt(0), "r1");
}

// The same delete where threads start: the same rows kept, the removed ones
// freed on the thread of their own (joined when the list goes).
TEST(ListRowsFreedWithoutThread, WhereAThreadStartsTheRemovedRowsAreFreedOnIt)
{
    Freed freed;
    {
        DesktopListBox list;
        Fill(list, freed);
        gRefused = 0;
        list.RemoveSelectedRows();
        EXPECT_EQ(gRefused, 0);
        ExpectKept(list);
    }
    EXPECT_EQ(freed.count, 1000);
    EXPECT_TRUE(freed.elsewhere);
}

} // namespace

// The application's menus as Qt shows them: every title and item reads as its
// caption and carries a mnemonic of its own within its menu, as long as one of
// its letters is left.

#include "editor/menus/MainMenuBar.h"
#include "editor/menus/MenuWelcome.h"
#include "platform/forms/DesktopMenuBar.h"

#include <QAction>
#include <gtest/gtest.h>

using Platform::MenuItem;

namespace {

// What Qt shows for a text: "&&" is one ampersand, "&" marks the next
// character as the mnemonic.
struct QtReading {
    QString shown;
    QString mnemonics;
};

QtReading ReadAsQt(const QString& text)
{
    QtReading reading;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('&') && i + 1 < text.size()) {
            ++i;
            if (text.at(i) != QLatin1Char('&')) {
                reading.mnemonics += text.at(i).toCaseFolded();
            }
        }
        reading.shown += text.at(i);
    }
    return reading;
}

// A caption as the menus' convention shows it: "&&" is one ampersand, "&"
// before a letter or digit marks it and is not shown.
QString CaptionShown(const QString& caption)
{
    QString shown;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption.at(i) == QLatin1Char('&') && i + 1 < caption.size() &&
            (caption.at(i + 1) == QLatin1Char('&') || caption.at(i + 1).isLetterOrNumber())) {
            ++i;
        }
        shown += caption.at(i);
    }
    return shown;
}

void CheckMenu(const MenuItem* menu)
{
    SCOPED_TRACE(menu->Name().toStdString());
    QString taken;
    QList<const MenuItem*> without;
    for (std::int64_t i = 0; i < menu->Count(); ++i) {
        const MenuItem* item = menu->MenuAt(i);
        if (item->IsSeparator()) {
            continue;
        }
        const QtReading reading = ReadAsQt(item->Action()->text().section(QLatin1Char('\t'), 0, 0));
        EXPECT_EQ(reading.shown.toStdString(), CaptionShown(item->Text()).toStdString());
        ASSERT_LE(reading.mnemonics.size(), 1) << item->Text().toStdString();
        if (reading.mnemonics.isEmpty()) {
            without << item;
        } else {
            EXPECT_FALSE(taken.contains(reading.mnemonics))
                << item->Text().toStdString() << " repeats " << reading.mnemonics.toStdString();
            taken += reading.mnemonics;
        }
        if (item->Count() > 0) {
            CheckMenu(item);
        }
    }
    for (const MenuItem* item : without) {
        for (const QChar c : CaptionShown(item->Text())) {
            EXPECT_TRUE(!c.isLetter() || taken.contains(c.toCaseFolded()))
                << item->Text().toStdString() << " has none though " << QString(c).toStdString() << " is free";
        }
    }
}

TEST(MainMenuMnemonics, EveryMenuGivesEachItemItsOwnLetter)
{
    MainMenu::MainMenuBar::ReleaseInstance();
    MainMenu::MenuWelcome::ReleaseInstance();
    for (const MenuItem* bar : {static_cast<MenuItem*>(MainMenu::MainMenuBar::Instance()),
                                static_cast<MenuItem*>(MainMenu::MenuWelcome::Instance())}) {
        ASSERT_GT(bar->Count(), 0);
        CheckMenu(bar);
    }
    EXPECT_EQ(MainMenu::MainMenuBar::Instance()->Child("FileMenu")->Action()->text(), "&File");
    EXPECT_EQ(MainMenu::MainMenuBar::Instance()->Lookup("FileQuit")->Action()->text(), "&Quit")
        << "a caption's own mnemonic stays";
    MainMenu::MainMenuBar::ReleaseInstance();
    MainMenu::MenuWelcome::ReleaseInstance();
}

} // namespace

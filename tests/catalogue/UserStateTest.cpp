// The user's state of a symbology (favourite, last access) and the samples
// that show the user's name.

#include "catalogue/EditorTable.h"
#include "catalogue/Symbology.h"
#include "engine/ZephralBarcodeGenerator.h"
#include "platform/Errors.h"
#include "platform/Picture.h"
#include "support/Oracles.h"
#include "support/TestSupport.h"
#include "symbologies/code128/ZephralCode128.h"
#include "symbologies/code128/ZephralCode93.h"
#include "symbologies/eanupc/ZephralEAN13.h"
#include "symbologies/twowidth/ZephralCode39.h"

#include <gtest/gtest.h>

using namespace Zephral;

namespace {

std::shared_ptr<Symbology> Sample(const QString& generator, const QString& value)
{
    const QString settings = QStringLiteral("%SETTINGS\n% Symbology: %1\n% Value: %2\n").arg(generator, value);
    return Symbology::Create(generator, generator, {}, "", "", {}, value, settings, generator);
}

QString ReadPreview(const std::shared_ptr<Symbology>& record)
{
    const auto picture = record->Preview();
    if (!picture) {
        return QStringLiteral("(no picture)");
    }
    return TestSupport::DecodeOne(TestSupport::OnWhite(picture->Image(), 40)).text;
}

class UserName : public ::testing::Test {
protected:
    void TearDown() override { Symbology::SetUserNameSource({}); }
};

TEST_F(UserName, AcceptedWholeOrNotAtAll)
{
    const struct {
        const char* system;
        const char* full;
        const char* first;
    } cases[] = {
        {"  Ada Lovelace\t", "Ada Lovelace", "Ada"},
        {"Grace", "Grace", "Grace"},
        {"Jean-Luc Picard", "", ""},
        {"Miles O'Brien", "", ""},
        {"R2 D2", "", ""},
        {"Zoë Washburne", "", ""},
        {"J. Smith", "", ""},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        QString system = QString::fromUtf8(c.system);
        Symbology::SetUserNameSource([&system] { return system; });
        EXPECT_EQ(Symbology::UserFullName(), QString::fromLatin1(c.full)) << c.system;
        EXPECT_EQ(Symbology::UserFirstName(), QString::fromLatin1(c.first)) << c.system;
        system = QStringLiteral("Someone Else");
        EXPECT_EQ(Symbology::UserFullName(), QString::fromLatin1(c.full)) << "asked once per process";
    }

    int asked = 0;
    Symbology::SetUserNameSource([&asked]() -> QString {
        if (++asked == 1) throw Platform::IOException(QStringLiteral("no answer"));
        return QStringLiteral("Ada");
    });
    EXPECT_EQ(Symbology::UserFullName(), "");
    EXPECT_EQ(Symbology::UserFullName(), "Ada") << "a failure asks again next time";

    Symbology::SetUserNameSource({});
    const QString fromSystem = Symbology::UserFullName();
    for (const QChar c : fromSystem) {
        EXPECT_TRUE(c == QLatin1Char(' ') || (c.unicode() < 128 && c.isLetter())) << fromSystem.toStdString();
    }
}

TEST_F(UserName, PersonalizesOnlyThePlaceholdersOfThreeEncoders)
{
    Symbology::SetUserNameSource([] { return QStringLiteral("Ada Lovelace"); });
    const struct {
        const char* generator;
        const char* value;
        const char* shown;
    } cases[] = {
        {"Code 39", "HELLO", "ADA"},
        {"Code 39", "Hello", "ADA"},
        {"Code 39", "YourName", "ADA"},
        {"Code 39", "HELLO WORLD", "HELLO WORLD"},
        {"Code 93", "YourName", "Ada"},
        {"Code 93", "Full Name", "Full Name"},
        {"Code 128", "Hello, there.", "Ada Lovelace"},
        {"Code 128", "your name", "Ada Lovelace"},
        {"Code 128", "Goodbye", "Goodbye"},
        {"EAN-13", "5901234123457", "5901234123457"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReadPreview(Sample(c.generator, c.value)), QString::fromLatin1(c.shown))
            << c.generator << " " << c.value;
    }

    Symbology::SetUserNameSource([] { return QStringLiteral("Ada-Lovelace"); });
    EXPECT_EQ(ReadPreview(Sample("Code 128", "Hello")), "Hello") << "a rejected name personalises nothing";

    const auto empty = Symbology::Create("Empty", "", {}, "", "", {}, "", "", "EAN-13");
    EXPECT_EQ(empty->Preview(), nullptr);
    const auto sample = Sample("EAN-13", "5901234123457");
    EXPECT_EQ(sample->Preview().get(), sample->Preview().get());
}

TEST(UserState, KeptInTheStoreUnderTheInternalName)
{
    std::map<QString, bool> favorites;
    std::map<QString, QDateTime> used;
    SetSymbologyPreferenceStore({
        [&](const QString& name) { return favorites[name]; },
        [&](const QString& name, bool value) { favorites[name] = value; },
        [&](const QString& name) -> std::optional<QDateTime> {
            return used.count(name) ? std::optional<QDateTime>(used[name]) : std::nullopt;
        },
        [&](const QString& name, const std::optional<QDateTime>& when) { used[name] = when.value_or(QDateTime()); },
    });
    const auto one = Symbology::Create("UPC-A", "UPC-A", {}, "", "", {}, "", "", "UPC-A");
    const auto other = Symbology::Create("UPC-A", "Another record", {}, "", "", {}, "", "", "UPC-A");
    EXPECT_FALSE(other->Favorite());
    one->SetFavorite(true);
    EXPECT_TRUE(other->Favorite()) << "the flag lives in the store";
    EXPECT_TRUE(favorites["UPC-A"]);
    EXPECT_FALSE(one->LastAccess().has_value()) << "never opened";

    SetLastAccessRecorder({});
    const QDateTime before = QDateTime::currentDateTime();
    RecordLastAccess(*other);
    ASSERT_TRUE(used.count("UPC-A")) << "without a recorder the use goes to the store";
    EXPECT_GE(used["UPC-A"], before);
    EXPECT_EQ(one->LastAccess(), used["UPC-A"]);

    QStringList recorded;
    SetLastAccessRecorder([&](const QString& name, const QDateTime& when) {
        recorded << name;
        EXPECT_GE(when, before);
    });
    used.clear();
    RecordLastAccess(*Symbology::Create("Code 11", "", {}, "", "", {}, "", "", "Barcode Generator"));
    EXPECT_EQ(recorded, QStringList{"Code 11"});
    EXPECT_TRUE(used.empty()) << "an installed recorder takes the use instead of the store";
    SetLastAccessRecorder({});
    SetSymbologyPreferenceStore({});
    EXPECT_FALSE(one->Favorite()) << "the in-memory store starts empty";
}

} // namespace

// tessaly-render takes each of its options once: every option its help lists,
// given twice, is refused with the usage, and nothing is written; each given
// once draws.

#include "RenderToolRun.h"
#include "support/Oracles.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

struct Outcome {
    int exitCode = -1;
    QByteArray output;
    QByteArray error;
};

Outcome Start(const QString& folder, const QStringList& arguments)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(RenderToolRun::Tool(), arguments);
    if (!process.waitForFinished(120000)) return {};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, process.readAllStandardOutput(),
            process.readAllStandardError()};
}

// An option as the tool's help lists it.
struct Listed {
    QString name;
    bool takesValue;
};

// The tool's help: its usage line and its options.
struct Help {
    QString usage;
    std::vector<Listed> options;
};

Help ToolHelp()
{
    QTemporaryDir dir;
    const Outcome run = Start(dir.path(), {"--help"});
    EXPECT_EQ(run.exitCode, 0);
    const QStringList lines = QString::fromUtf8(run.output).split(QLatin1Char('\n'));
    Help help{lines.value(0), {}};
    static const QRegularExpression form(QStringLiteral("^  (--[a-z-]+)( [A-Z]+)?  +\\S"));
    for (const QString& line : lines) {
        const auto match = form.match(line);
        if (match.hasMatch()) help.options.push_back({match.captured(1), match.hasCaptured(2)});
    }
    return help;
}

// Two values of each option that takes one, each drawing alone: the first
// writes a.png from a.txt, the second b.bmp from b.txt.
const std::map<QString, std::pair<QString, QString>> kValues = {
    {"--settings", {"a.txt", "b.txt"}},
    {"--out", {"a.png", "b.bmp"}},
    {"--format", {"png", "bmp"}},
};

const char kFirstDrawn[] = "5901234123457";
const char kSecondDrawn[] = "ABC";

void WriteSettings(const QString& folder)
{
    for (const auto& [name, lines] :
         {std::pair<const char*, QByteArray>{"a.txt", "% Symbology: EAN-13\n% Value: 5901234123457\n"},
          std::pair<const char*, QByteArray>{"b.txt", "% Symbology: Code 128\n% Value: ABC\n"}}) {
        QFile file(folder + QLatin1Char('/') + QLatin1String(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("%SETTINGS\n" + lines);
    }
}

// Every option that takes a value, each once, with its first or its second value.
QStringList EachOnce(const Help& help, bool second)
{
    QStringList arguments;
    for (const Listed& option : help.options) {
        if (!option.takesValue) continue;
        const auto values = kValues.at(option.name);
        arguments << option.name << (second ? values.second : values.first);
    }
    return arguments;
}

// The folder's files by name, as one text.
std::string FilesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name).join(QStringLiteral(", ")).toStdString();
}

} // namespace

TEST(RenderToolOptions, EachOptionGivenTwiceIsRefusedWithTheUsageAndWritesNothing)
{
    const Help help = ToolHelp();
    ASSERT_TRUE(help.usage.startsWith("usage: tessaly-render ")) << help.usage.toStdString();
    // The values here cover the help's options exactly.
    std::size_t valued = 0;
    for (const Listed& option : help.options) {
        EXPECT_EQ(kValues.count(option.name), option.takesValue ? 1u : 0u) << option.name.toStdString();
        valued += option.takesValue ? 1 : 0;
    }
    ASSERT_EQ(valued, kValues.size());
    ASSERT_TRUE(std::any_of(help.options.begin(), help.options.end(),
                            [](const Listed& option) { return option.name == "--help"; }));

    struct Case {
        std::string what;
        QStringList arguments;
    };
    std::vector<Case> cases;
    for (const Listed& option : help.options) {
        const std::string name = option.name.toStdString();
        if (!option.takesValue) {
            cases.push_back({name + " twice", QStringList{option.name, option.name}});
            cases.push_back({name + " twice after the others", EachOnce(help, false) << option.name << option.name});
            continue;
        }
        const auto values = kValues.at(option.name);
        cases.push_back(
            {name + " again with its other value, last", EachOnce(help, false) << option.name << values.second});
        cases.push_back({name + " again with its other value, first",
                         QStringList{option.name, values.second} + EachOnce(help, false)});
        cases.push_back({name + " again with the same value", EachOnce(help, false) << option.name << values.first});
    }
    cases.push_back({"every option twice", EachOnce(help, false) + EachOnce(help, true)});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what + ": " + c.arguments.join(' ').toStdString());
        QTemporaryDir dir;
        WriteSettings(dir.path());
        const Outcome run = Start(dir.path(), c.arguments);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(QString::fromUtf8(run.error), "tessaly-render: " + help.usage + '\n');
        EXPECT_TRUE(run.output.isEmpty()) << run.output.toStdString();
        EXPECT_EQ(FilesIn(dir.path()), "a.txt, b.txt");
    }
}

// Each option once draws, with either of its values; with the help as well,
// the help is printed and nothing is written.
TEST(RenderToolOptions, EachOptionOnceDraws)
{
    const Help help = ToolHelp();
    const struct {
        const char* what;
        bool second;
        const char* written;
        const char* files; // the folder's files after the run
        const char* decoded;
    } cases[] = {
        {"the first values", false, "a.png", "a.png, a.txt, b.txt", kFirstDrawn},
        {"the second values", true, "b.bmp", "a.txt, b.bmp, b.txt", kSecondDrawn},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        WriteSettings(dir.path());
        const Outcome run = Start(dir.path(), EachOnce(help, c.second));
        EXPECT_EQ(run.exitCode, 0) << run.error.toStdString();
        EXPECT_TRUE(run.error.isEmpty() && run.output.isEmpty()) << run.error.toStdString();
        EXPECT_EQ(FilesIn(dir.path()), c.files);
        const QImage picture(dir.filePath(QString::fromLatin1(c.written)));
        ASSERT_FALSE(picture.isNull());
        EXPECT_EQ(TestSupport::DecodeOne(TestSupport::OnWhite(picture, 20)).text.toStdString(), c.decoded);
    }
    QTemporaryDir dir;
    WriteSettings(dir.path());
    const Outcome run = Start(dir.path(), EachOnce(help, false) << "--help");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.output.startsWith((help.usage + '\n').toUtf8()));
    EXPECT_TRUE(run.error.isEmpty()) << run.error.toStdString();
    EXPECT_EQ(FilesIn(dir.path()), "a.txt, b.txt");
}

// An option given with an empty value is refused with the usage, as one
// without its value is, wherever it stands; nothing is written.
TEST(RenderToolOptions, EachOptionWithAnEmptyValueIsRefusedWithTheUsage)
{
    const Help help = ToolHelp();
    ASSERT_TRUE(help.usage.startsWith("usage: tessaly-render ")) << help.usage.toStdString();
    for (const Listed& option : help.options) {
        if (!option.takesValue) continue;
        // The others with their first values, this one empty, first and last.
        QStringList others;
        for (const Listed& other : help.options) {
            if (other.takesValue && other.name != option.name) others << other.name << kValues.at(other.name).first;
        }
        for (const QStringList& arguments :
             {QStringList{option.name, QString()} + others, QStringList(others) << option.name << QString()}) {
            SCOPED_TRACE(arguments.join(' ').toStdString());
            QTemporaryDir dir;
            WriteSettings(dir.path());
            const Outcome run = Start(dir.path(), arguments);
            EXPECT_EQ(run.exitCode, 2);
            EXPECT_EQ(QString::fromUtf8(run.error), "tessaly-render: " + help.usage + '\n');
            EXPECT_TRUE(run.output.isEmpty()) << run.output.toStdString();
            EXPECT_EQ(FilesIn(dir.path()), "a.txt, b.txt");
        }
    }
}

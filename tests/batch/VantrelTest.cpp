#include "BatchTestSupport.h"

#include "batch/Naming.h"
#include "batch/Vantrel.h"
#include "batch/Writers.h"
#include "controls/ProgressWindow.h"
#include "engine/ArtisticTextObject.h"
#include "output/BarcodeOutput.h"
#include "output/PostScriptToPDF.h"
#include "platform/DesktopApplications.h"
#include "platform/forms/DesktopWindow.h"
#include "support/Oracles.h"
#include "support/ReferenceValues.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>
#include <unistd.h>

using namespace BarcodeVantrel;
using namespace BatchTests;

namespace {

class VantrelTest : public BatchFolderTest {
protected:
    void SetUp() override
    {
        BatchFolderTest::SetUp();
        Install();
    }
    // The prompt, the folder opener and the step record for the current worker.
    void Install()
    {
        SetValuePrompt([this](const QString& name, bool addOn, bool elementStrings, Platform::DesktopWindow* parent,
                              const ListAccepted& accept, const RowCheck&, const EditorBatch::CheckDigitRule&,
                              const EditorBatch::Worker::DocumentCheck&) {
            ++prompts;
            promptArguments = QStringList{name, addOn ? "add-on" : "", elementStrings ? "element strings" : ""};
            promptParent = parent;
            if (values.empty()) return false;
            ValueList result;
            for (const auto& [barcode, addOnValue] : values) {
                result.values.push_back(std::make_shared<VantrelValue>(barcode, addOnValue));
            }
            result.namingScheme = scheme;
            result.outputFormat = format;
            return accept(result);
        });
        Platform::DesktopApplications::SetDefaultOpener([this](const QString& path) {
            opened.push_back(path);
            return true;
        });
        vantrel->StepHandled = [this](const Step& step) {
            QString text = step.name;
            if (const auto* entry = std::get_if<std::shared_ptr<VantrelValue>>(&step.payload)) {
                text += ' ' + (*entry)->Barcode();
            } else if (const bool* flag = std::get_if<bool>(&step.payload)) {
                text += *flag ? " failed" : " ok";
            } else if (const QString* message = std::get_if<QString>(&step.payload)) {
                text += ' ' + *message;
            }
            steps << text;
            if (vantrel->Progress()) progress = vantrel->Progress();
            // The bar as the user last saw it; a closed window reads 0.
            if (progress && !progress->Canceled()) lastBar = progress->Value();
            if (step.name == "Barcode" && cancelAfter > 0 && requested.size() == cancelAfter) {
                progress->CancelButton()->Press();
            }
        };
    }
    void TearDown() override
    {
        vantrel.reset();
        SetValuePrompt(nullptr);
        Platform::DesktopApplications::SetDefaultOpener(nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        BatchFolderTest::TearDown();
    }

    // A fresh worker for the next case of a table, with nothing recorded yet.
    void Restart()
    {
        vantrel = std::make_shared<Vantrel>();
        Install();
        steps.clear();
        requested.clear();
        opened.clear();
    }
    void Values(int count)
    {
        values.clear();
        for (int i = 1; i <= count; ++i) values.emplace_back(QStringLiteral("V%1").arg(i), QString());
    }
    // Runs Go with the folder dialog answered, and waits for the thread's end.
    void GoAndWait(Platform::DesktopWindow* parent = nullptr)
    {
        dialogs->AnswerFile(dir.path());
        vantrel->Go("EAN-13", true, false, parent);
        WaitForEnd();
    }
    void WaitForEnd()
    {
        QEventLoop loop;
        QObject::connect(vantrel.get(), &QThread::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
        QTimer::singleShot(20000, &loop, &QEventLoop::quit);
        if (vantrel->isRunning()) loop.exec();
        ASSERT_FALSE(vantrel->isRunning()) << "the run did not end";
        QCoreApplication::processEvents();
    }
    // A handler that records the names it is asked for and answers from answers
    // (true once they run out).
    void Handle(std::vector<bool> answers = {})
    {
        vantrel->BarcodeRequested = [this, answers](Vantrel&, const QString& folder, const QString& name,
                                                    const QString& fileFormat, const VantrelValue&) {
            EXPECT_EQ(folder, vantrel->OutputFolderPath());
            EXPECT_EQ(fileFormat, format);
            requested << name;
            if (onRequest) onRequest(int(requested.size()));
            const std::size_t i = requested.size() - 1;
            return i < answers.size() ? answers[i] : true;
        };
    }

    // A handler that writes each requested file from layer itself and records its name.
    void WriteFromLayer(const std::shared_ptr<ArtisticLayer>& layer)
    {
        vantrel->BarcodeRequested = [this, layer](Vantrel& sender, const QString& folder, const QString& name,
                                                  const QString& fmt, const VantrelValue&) {
            requested << name;
            sender.WriteFile(layer, folder, name, fmt);
            return true;
        };
    }
    // Files named V<n> fail with error from file failingFile on (or at it alone), when
    // created or else when written; created, when given, gets the name of each file created.
    void FailFiles(int failingFile, bool onlyThatFile, bool creating, int error, QStringList* created = nullptr)
    {
        SetFailureProbe([=](const QString& path, bool isCreating) {
            if (created && isCreating) *created << QFileInfo(path).fileName();
            const int file = QFileInfo(path).completeBaseName().mid(1).toInt();
            const bool fails = onlyThatFile ? file == failingFile : file >= failingFile;
            return fails && isCreating == creating ? error : 0;
        });
    }
    // The one message since before: the caution icon and text, with the folder for %1.
    void ExpectOneCaution(std::size_t before, const char* text)
    {
        ASSERT_EQ(dialogs->Messages().size(), before + 1);
        const auto& message = dialogs->Messages().back();
        EXPECT_EQ(message.Message.toStdString(),
                  ("Barcode Vantrel\n\n" + QString::fromUtf8(text).arg(Inner(QFileInfo(dir.path()).absoluteFilePath())))
                      .toStdString());
        EXPECT_EQ(message.Icon, Platform::MessageDialogRequest::IconTypes::Caution);
    }

    // The folder tests' runs: count EAN-13 values 40063813330<n> with their
    // check digits, named by the barcode, written as fileFormat.
    void RestartWithEAN13Values(int count, const char* fileFormat)
    {
        Restart();
        values.clear();
        for (int i = 1; i <= count; ++i) {
            values.emplace_back(TestSupport::WithCheck(QStringLiteral("40063813330%1").arg(i)), QString());
        }
        scheme = "[barcode]";
        format = fileFormat;
    }
    // The formats and drawings of a folder test's runs: PNG drawn in each
    // request and drawn ahead, and, where a converter is there, PDF drawn in
    // each request.
    static std::vector<std::pair<const char*, bool>> FolderRuns()
    {
        std::vector<std::pair<const char*, bool>> runs{{"PNG", false}, {"PNG", true}};
        if (BarcodeOutput::PostScriptToPDF::Available()) runs.emplace_back("PDF", false);
        return runs;
    }
    // The entry's value set on an EAN-13 layer, as its editor sets its artwork.
    static void ApplyEAN13(ArtisticLayer& artwork, const VantrelValue& entry)
    {
        static_cast<ZephralEAN13&>(*artwork.GetBarcode()).SetValue(entry.Barcode());
    }
    // A handler that records each requested name, sets layer to the entry and
    // writes its file, then calls afterWrite; ahead, the entries are also
    // drawn ahead on copies of layer.
    void DrawAndWrite(const std::shared_ptr<ArtisticLayer>& layer, bool ahead,
                      const std::function<void()>& afterWrite = {})
    {
        vantrel->BarcodeRequested = [this, layer, afterWrite](Vantrel& sender, const QString& folder,
                                                              const QString& name, const QString& fmt,
                                                              const VantrelValue& entry) {
            requested << name;
            ApplyEAN13(*layer, entry);
            sender.WriteFile(layer, folder, name, fmt);
            if (afterWrite) afterWrite();
            return true;
        };
        if (ahead) vantrel->Artwork = {layer, ApplyEAN13};
    }
    // Runs Go without an add-on with the folder dialog answered with folder,
    // and waits for the thread's end.
    void GoInto(const QString& folder)
    {
        dialogs->AnswerFile(folder);
        vantrel->Go("EAN-13", false, false, nullptr);
        WaitForEnd();
    }
    // The one message since before: the caution that written of entries were
    // generated, the file at path not created for reason.
    void ExpectPartialRun(std::size_t before, int written, int entries, const QString& path, const QString& reason)
    {
        ASSERT_EQ(dialogs->Messages().size(), before + 1);
        const auto& message = dialogs->Messages().back();
        EXPECT_EQ(message.Message.toStdString(),
                  QStringLiteral("Barcode Vantrel\n\n%1 of %2 barcodes have been generated; %3 files could not be "
                                 "written.\n\nCannot create \"%4\": %5")
                      .arg(written)
                      .arg(entries)
                      .arg(entries - written)
                      .arg(Inner(path), reason)
                      .toStdString());
        EXPECT_EQ(message.Icon, Platform::MessageDialogRequest::IconTypes::Caution);
    }

    std::shared_ptr<Vantrel> vantrel = std::make_shared<Vantrel>();
    std::vector<std::pair<QString, QString>> values;
    QString scheme = "[barcode]-[add on]";
    QString format = "PNG";
    int prompts = 0;
    QStringList promptArguments;
    Platform::DesktopWindow* promptParent = nullptr;
    QStringList steps;
    QStringList requested;
    std::vector<QString> opened;
    std::function<void(int)> onRequest;
    QPointer<ProgressWindow::ProgressWindow> progress;
    std::int64_t lastBar = -1;
    int cancelAfter = 0;
};

const QString kDone = "Message Barcode Vantrel\n\nAll barcodes have been generated.";

TEST_F(VantrelTest, StepsOfARunByHowItEnds)
{
    struct Case {
        const char* what;
        int entries;
        bool handler;
        std::vector<bool> answers;
        int cancelAfter; // the Cancel button pressed after this many requests; 0 for never
        QStringList steps;
        std::int64_t bar;
        std::size_t left;
    };
    const Case cases[] = {
        {"one entry", 1, true, {}, 0, {"Start", "Barcode V1", "Stop ok", kDone, "OpenOutput"}, 1, 0},
        {"three entries",
         3,
         true,
         {},
         0,
         {"Start", "Barcode V1", "Barcode V2", "Barcode V3", "Stop ok", kDone, "OpenOutput"},
         3,
         0},
        {"no handler", 3, false, {}, 0, {"Start", "Barcode V1", "Stop failed"}, 1, 2},
        {"third of five fails",
         5,
         true,
         {true, true, false},
         0,
         {"Start", "Barcode V1", "Barcode V2", "Barcode V3", "Stop failed"},
         3,
         2},
        {"cancel after the second of five",
         5,
         true,
         {},
         2,
         {"Start", "Barcode V1", "Barcode V2", "Barcode V3", "Stop ok"},
         2,
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        lastBar = -1;
        cancelAfter = c.cancelAfter;
        Values(c.entries);
        const std::size_t messages = dialogs->Messages().size();
        std::vector<QString> events;
        vantrel->Started = [&](Vantrel&) {
            events.push_back(vantrel->Progress() ? "Started with a window" : "Started");
        };
        vantrel->Stopped = [&](Vantrel&, bool failed) {
            events.push_back(QString(failed ? "Stopped failed" : "Stopped ok") +
                             (vantrel->Progress() ? " with a window" : ""));
        };
        if (c.handler) Handle(c.answers);
        auto* parent = Platform::DesktopWindow::Create<Platform::DesktopWindow>();
        parent->Show();
        GoAndWait(parent);
        EXPECT_EQ(steps, c.steps);
        EXPECT_EQ(lastBar, c.bar);
        EXPECT_EQ(vantrel->EntriesLeft(), c.left);
        const bool complete = c.steps.size() == qsizetype(c.entries) + 4;
        EXPECT_EQ(dialogs->Messages().size() - messages, complete ? 1u : 0u);
        EXPECT_EQ(opened,
                  complete ? std::vector<QString>{QFileInfo(dir.path()).absoluteFilePath()} : std::vector<QString>{});
        const bool failed = c.steps.back() == "Stop failed";
        EXPECT_EQ(events, (std::vector<QString>{"Started", failed ? "Stopped failed" : "Stopped ok"}));
        EXPECT_EQ(vantrel->Canceled(), c.cancelAfter > 0);
        EXPECT_FALSE(progress) << "the progress window is closed and gone";
        EXPECT_EQ(promptParent, parent);
        EXPECT_EQ(promptArguments, (QStringList{"EAN-13", "add-on", ""}));
        cancelAfter = 0;
        parent->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(VantrelTest, TheProgressWindowCountsTheEntriesOverItsParent)
{
    Values(4);
    Handle();
    auto* parent = Platform::DesktopWindow::Create<Platform::DesktopWindow>();
    parent->Show();
    std::vector<std::int64_t> bar;
    onRequest = [&](int) {
        ASSERT_TRUE(progress);
        bar.push_back(progress->Value());
        EXPECT_EQ(progress->MaximumValue(), 4);
        EXPECT_EQ(progress->Title(), "Generating barcodes\u2026");
        EXPECT_EQ(progress->parentWidget(), parent);
        EXPECT_TRUE(progress->isVisible());
        EXPECT_EQ(progress->windowModality(), Qt::WindowModal);
    };
    GoAndWait(parent);
    EXPECT_EQ(bar, (std::vector<std::int64_t>{0, 1, 2, 3})) << "it moves after each request";
    parent->close();
}

TEST_F(VantrelTest, NamesFollowTheSchemeAndMissingFilesAreCounted)
{
    values = {{"5555510000", "12"}, {"A/B", ""}, {"5555510000", "12"}, {"777", "1"}};
    const auto layer = EAN13Layer("4006381333931");
    vantrel->BarcodeRequested = [&](Vantrel& sender, const QString& folder, const QString& name, const QString& fmt,
                                    const VantrelValue& entry) {
        requested << name;
        // The third file cannot be made: a format outside the five.
        sender.WriteFile(layer, folder, name, requested.size() == 3 ? "JPEG" : fmt);
        return true;
    };
    GoAndWait();
    EXPECT_EQ(requested, (QStringList{"5555510000-12", "A/B", "5555510000-12", "777-1"}));
    EXPECT_EQ(Files(), (QStringList{"5555510000-12.png", "777-1.png", "AB.png"}));
    ASSERT_GE(steps.size(), 2);
    EXPECT_EQ(steps[steps.size() - 2],
              "Message Barcode Vantrel\n\n3 of 4 barcodes have been generated; 1 file could not be written.");
    EXPECT_EQ(Vantrel::CompletionMessage(10, 3),
              "Barcode Vantrel\n\n7 of 10 barcodes have been generated; 3 files could not be written.");
}

// A file that cannot be written is named with its reason under a warning; a
// full disk or a folder that cannot be written ends the run there, and a
// folder that received nothing is not opened.
TEST_F(VantrelTest, WriteFailuresGiveTheirReasonAndAFullDiskEndsTheRun)
{
    // Drawn ahead where the limit on open descriptors leaves the drawing threads.
    const PoolLimit drawing(Platform::DescriptorPool::Drawing, true);
    const struct {
        const char* what;
        int entries;
        int failingFile; // 1-based; this file and every later one fail
        bool creating;   // the failure comes when the file is created, else when it is written
        int error;
        bool onlyThatFile;
        const char* message; // %1 is the folder
        QStringList requested;
        QStringList files;
    } cases[] = {
        {"read-only folder",
         3,
         1,
         true,
         EROFS,
         false,
         "0 of 3 barcodes have been generated; 3 files could not be written.\n\n"
         "Cannot create \"%1/V1.png\": Read-only file system",
         {"V1"},
         {}},
        {"folder without write permission",
         2,
         1,
         true,
         EACCES,
         false,
         "0 of 2 barcodes have been generated; 2 files could not be written.\n\n"
         "Cannot create \"%1/V1.png\": Permission denied",
         {"V1"},
         {}},
        {"disk full at the third of five",
         5,
         3,
         false,
         ENOSPC,
         false,
         "2 of 5 barcodes have been generated; 3 files could not be written.\n\n"
         "Cannot write \"%1/V3.png\": No space left on device",
         {"V1", "V2", "V3"},
         {"V1.png", "V2.png"}},
        {"one file's device error",
         3,
         2,
         true,
         EIO,
         true,
         "2 of 3 barcodes have been generated; 1 file could not be written.\n\n"
         "Cannot create \"%1/V2.png\": Input/output error",
         {"V1", "V2", "V3"},
         {"V1.png", "V3.png"}},
    };
    const auto layer = EAN13Layer("4006381333931");
    for (const auto& c : cases)
        for (const bool ahead : {false, true}) {
            if (ahead && !drawing.Refusal().empty()) continue;
            SCOPED_TRACE(c.what + std::string(ahead ? ", drawn ahead" : ""));
            Restart();
            for (const QString& file : Files()) QFile::remove(QDir(dir.path()).filePath(file));
            Values(c.entries);
            scheme = "[barcode]";
            WriteFromLayer(layer);
            if (ahead) vantrel->Artwork = {layer, [](ArtisticLayer&, const VantrelValue&) {}};
            FailFiles(c.failingFile, c.onlyThatFile, c.creating, c.error);
            const std::size_t before = dialogs->Messages().size();
            GoAndWait();
            SetFailureProbe(nullptr);
            EXPECT_EQ(requested, c.requested);
            EXPECT_EQ(Files(), c.files);
            ExpectOneCaution(before, c.message);
            EXPECT_EQ(opened.empty(), c.files.isEmpty());
            EXPECT_EQ(vantrel->FilesDrawnAhead() > 0, ahead);
        }

    // A run that wrote every file says so under the information icon.
    Restart();
    Values(2);
    vantrel->BarcodeRequested = [&](Vantrel& sender, const QString& folder, const QString& name, const QString& fmt,
                                    const VantrelValue&) {
        sender.WriteFile(layer, folder, name, fmt);
        return true;
    };
    GoAndWait();
    ASSERT_FALSE(dialogs->Messages().empty());
    EXPECT_EQ(dialogs->Messages().back().Message, "Barcode Vantrel\n\nAll barcodes have been generated.");
    EXPECT_EQ(dialogs->Messages().back().Icon, Platform::MessageDialogRequest::IconTypes::Note);
    if (!drawing.Refusal().empty()) GTEST_SKIP() << "not drawn ahead: " << drawing.Refusal();
}

// A PDF batch keeps its files until they are converted together; a file that
// cannot be written then is named with its reason, and after a full disk or a
// folder that cannot be written no later file is tried.
TEST_F(VantrelTest, PDFWriteFailuresGiveTheirReasonAndAFullDiskStopsTheWrites)
{
    if (!BarcodeOutput::PostScriptToPDF::Available()) GTEST_SKIP() << "no converter";
    const struct {
        const char* what;
        int failingFile; // 1-based; this file and every later one fail
        bool creating;
        int error;
        bool onlyThatFile;
        const char* message; // %1 is the folder
        QStringList tried;   // the files whose creation was attempted
        QStringList files;
    } cases[] = {
        {"read-only folder",
         1,
         true,
         EROFS,
         false,
         "0 of 3 barcodes have been generated; 3 files could not be written.\n\n"
         "Cannot create \"%1/V1.pdf\": Read-only file system",
         {"V1.pdf"},
         {}},
        {"disk full at the second of three",
         2,
         false,
         ENOSPC,
         false,
         "1 of 3 barcodes have been generated; 2 files could not be written.\n\n"
         "Cannot write \"%1/V2.pdf\": No space left on device",
         {"V1.pdf", "V2.pdf"},
         {"V1.pdf"}},
        {"one file's device error",
         2,
         true,
         EIO,
         true,
         "2 of 3 barcodes have been generated; 1 file could not be written.\n\n"
         "Cannot create \"%1/V2.pdf\": Input/output error",
         {"V1.pdf", "V2.pdf", "V3.pdf"},
         {"V1.pdf", "V3.pdf"}},
    };
    const auto layer = EAN13Layer("4006381333931");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        for (const QString& file : Files()) QFile::remove(QDir(dir.path()).filePath(file));
        Values(3);
        scheme = "[barcode]";
        format = "PDF";
        WriteFromLayer(layer);
        QStringList tried;
        FailFiles(c.failingFile, c.onlyThatFile, c.creating, c.error, &tried);
        const std::size_t before = dialogs->Messages().size();
        GoAndWait();
        SetFailureProbe(nullptr);
        EXPECT_EQ(tried, c.tried);
        EXPECT_EQ(Files(), c.files);
        ExpectOneCaution(before, c.message);
        EXPECT_EQ(opened.empty(), c.files.isEmpty());
    }
    format = "PNG";
}

// An output folder moved away (to the trash, say), moved with a folder above
// it renamed, removed, or replaced by a file during a run ends the run at the
// first file that cannot be made, with the reason naming it: the folder
// moved or removed where its path names nothing, the system's words where it
// names a file. The files written before it are whole where the folder went,
// and no message says all were generated. The same run with the folder left
// in place writes every file.
TEST_F(VantrelTest, AFolderGoneMidRunEndsTheRunWithTheReason)
{
    TESSALY_SKIP_WITHOUT_PROGRAM("gs");
    constexpr int kEntries = 8;
    constexpr int kGoneAfter = 3; // the folder goes once this many files are requested
    enum class Gone { No, Moved, FolderAboveRenamed, Removed, ReplacedByAFile };
    const struct {
        const char* what;
        Gone gone;
        const char* reason;
    } cases[] = {
        {"the folder left in place", Gone::No, ""},
        {"the folder moved away", Gone::Moved, "the folder chosen for this run was moved or removed"},
        {"a folder above it renamed", Gone::FolderAboveRenamed, "the folder chosen for this run was moved or removed"},
        {"the folder removed", Gone::Removed, "the folder chosen for this run was moved or removed"},
        {"the folder replaced by a file", Gone::ReplacedByAFile, "Not a directory"},
    };
    ASSERT_EQ(QString::fromLocal8Bit(std::strerror(ENOTDIR)), "Not a directory");
    const auto layer = EAN13Layer("4006381333931");
    const auto runs = FolderRuns();
    for (const auto& c : cases)
        for (const auto& [fileFormat, ahead] : runs) {
            SCOPED_TRACE(std::string(c.what) + ", " + fileFormat + (ahead ? ", drawn ahead" : ""));
            const bool isPDF = QByteArray(fileFormat) == "PDF";
            RestartWithEAN13Values(kEntries, fileFormat);
            TestSupport::ShortTemporaryDir run;
            const QDir top(run.path());
            ASSERT_TRUE(top.mkpath("above/out"));
            const QString out = top.filePath("above/out");
            // Where the files written before are found afterwards; none when removed.
            const QString found = c.gone == Gone::FolderAboveRenamed ? top.filePath("renamed/out")
                                  : c.gone == Gone::Removed          ? QString()
                                  : c.gone == Gone::No               ? out
                                                                     : top.filePath("trash");
            DrawAndWrite(layer, ahead, [&] {
                if (c.gone == Gone::No || requested.size() != kGoneAfter) return;
                if (c.gone == Gone::FolderAboveRenamed) {
                    EXPECT_TRUE(QDir().rename(top.filePath("above"), top.filePath("renamed")));
                } else if (c.gone == Gone::Removed) {
                    EXPECT_TRUE(QDir(out).removeRecursively());
                } else {
                    EXPECT_TRUE(QDir().rename(out, found));
                }
                if (c.gone == Gone::ReplacedByAFile) {
                    EXPECT_TRUE(QFile(out).open(QIODevice::WriteOnly));
                }
            });
            const std::size_t before = dialogs->Messages().size();
            GoInto(out);
            const QString extension = isPDF ? "pdf" : "png";
            if (c.gone == Gone::No) {
                ASSERT_EQ(dialogs->Messages().size(), before + 1);
                EXPECT_EQ(requested.size(), kEntries);
                EXPECT_EQ(dialogs->Messages().back().Message, "Barcode Vantrel\n\nAll barcodes have been generated.");
                EXPECT_EQ(QDir(out).entryList(QDir::Files).size(), kEntries);
                for (const auto& [value, addOn] : values) {
                    EXPECT_EQ(DecodeFile(QDir(out).filePath(value + "." + extension)), value);
                }
                EXPECT_EQ(opened, std::vector<QString>{out});
                continue;
            }
            // The PDFs are written once their group is converted, after every request.
            const int written = isPDF ? 0 : kGoneAfter;
            EXPECT_EQ(requested.size(), isPDF ? kEntries : kGoneAfter + 1) << "no file is tried after the failure";
            if (!found.isEmpty()) {
                const QStringList files = QDir(found).entryList(QDir::Files | QDir::Hidden, QDir::Name);
                EXPECT_EQ(files.size(), written);
                for (int i = 0; i < written; ++i) {
                    EXPECT_EQ(DecodeFile(QDir(found).filePath(values[i].first + "." + extension)), values[i].first);
                }
            }
            ExpectPartialRun(before, written, kEntries, QDir(out).filePath(values[written].first + "." + extension),
                             c.reason);
            EXPECT_TRUE(opened.empty()) << "no folder is opened";
            EXPECT_EQ(QFileInfo(out).isFile(), c.gone == Gone::ReplacedByAFile);
        }
    format = "PNG";
    if (!BarcodeOutput::PostScriptToPDF::Available()) GTEST_SKIP() << "no converter: not run for PDF";
}

// A run's files go into its own folder alone: a file asked for in another
// folder is counted missing with the reason, nothing written there; beside
// it the same file asked for in the run's folder is written and decodes.
TEST_F(VantrelTest, AFileAskedForInAnotherFolderThanTheRunsIsRefused)
{
    const QString value = TestSupport::WithCheck("400638133393");
    const auto layer = EAN13Layer(value);
    TestSupport::ShortTemporaryDir other;
    for (const bool own : {true, false}) {
        SCOPED_TRACE(own ? "the run's folder" : "another folder");
        RestartWithEAN13Values(0, "PNG");
        values = {{value, QString()}};
        vantrel->BarcodeRequested = [&](Vantrel& sender, const QString& folder, const QString& name, const QString& fmt,
                                        const VantrelValue&) {
            sender.WriteFile(layer, own ? folder : other.path(), name, fmt);
            return true;
        };
        TestSupport::ShortTemporaryDir out;
        const std::size_t before = dialogs->Messages().size();
        GoInto(out.path());
        ASSERT_EQ(dialogs->Messages().size(), before + 1);
        const QString message = dialogs->Messages().back().Message;
        EXPECT_EQ(QDir(other.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
        if (own) {
            EXPECT_EQ(message, "Barcode Vantrel\n\nAll barcodes have been generated.");
            EXPECT_EQ(DecodeFile(QDir(out.path()).filePath(value + ".png")), value);
            continue;
        }
        EXPECT_EQ(message.toStdString(),
                  QStringLiteral("Barcode Vantrel\n\n0 of 1 barcodes have been generated; 1 file could not be "
                                 "written.\n\nCannot create \"%1\": it is not in the folder chosen for this run.")
                      .arg(Inner(QDir(other.path()).filePath(value + ".png")))
                      .toStdString());
        EXPECT_EQ(QDir(out.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    }
    format = "PNG";
}

// A picture the system cannot make (a side beyond 32767 pixels, or more
// pixels in all than it holds) or a resolution below 1 writes no file, and
// the completion message says why, naming the file. The same artwork at 300
// dpi is written and decodes.
TEST_F(VantrelTest, APictureThatCannotBeMadeGivesItsReasonInTheMessage)
{
    const QString value = TestSupport::WithCheck("400638133393");
    const auto sideOf = [](const QString& path) {
        const QImage image = path.endsWith(".tif") ? ReadTIFF(path) : QImage(path);
        return image.size();
    };
    QSize at300;
    const struct {
        std::int64_t dpi;
        const char* why; // empty: written
    } cases[] = {{300, ""}, {20000, "in all"}, {30000, "a side"}, {0, "dpi"}};
    const QRegularExpression tooLarge(QStringLiteral(
        "^the picture of (\\d+) x (\\d+) pixels at (\\d+) dpi is too large \\(at most 32767 pixels a side "
        "and 268435456 pixels in all\\)\\.$"));
    for (const auto& c : cases)
        for (const char* fileFormat : {"PNG", "TIFF", "BMP"})
            for (const bool ahead : {false, true}) {
                SCOPED_TRACE(QStringLiteral("%1 dpi, %2%3")
                                 .arg(c.dpi)
                                 .arg(fileFormat, ahead ? ", drawn ahead" : "")
                                 .toStdString());
                RestartWithEAN13Values(0, fileFormat);
                values = {{value, QString()}};
                const auto layer = EAN13Layer(value, c.dpi);
                DrawAndWrite(layer, ahead);
                TestSupport::ShortTemporaryDir out;
                const std::size_t before = dialogs->Messages().size();
                GoInto(out.path());
                const QString file = QDir(out.path()).filePath(value + "." + FormatExtension(fileFormat));
                ASSERT_EQ(dialogs->Messages().size(), before + 1);
                const QString message = dialogs->Messages().back().Message;
                if (QByteArray(c.why).isEmpty()) {
                    EXPECT_EQ(message, "Barcode Vantrel\n\nAll barcodes have been generated.");
                    EXPECT_EQ(DecodeFile(file), value);
                    at300 = sideOf(file);
                    continue;
                }
                EXPECT_EQ(QDir(out.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
                const QString head =
                    QStringLiteral("Barcode Vantrel\n\n0 of 1 barcodes have been generated; 1 file could not be "
                                   "written.\n\nCannot write \"%1\": ")
                        .arg(Inner(file));
                ASSERT_TRUE(message.startsWith(head)) << message.toStdString();
                const QString reason = message.mid(head.size());
                if (c.dpi < 1) {
                    EXPECT_EQ(reason, "the DPI must be set to a positive value to save to an image file.");
                    continue;
                }
                const QRegularExpressionMatch match = tooLarge.match(reason);
                ASSERT_TRUE(match.hasMatch()) << reason.toStdString();
                const qint64 width = match.captured(1).toLongLong();
                const qint64 height = match.captured(2).toLongLong();
                EXPECT_EQ(match.captured(3).toLongLong(), c.dpi);
                // The picture at 300 dpi, scaled: within a pixel of each 300 dpi pixel's share.
                ASSERT_FALSE(at300.isEmpty());
                const double scale = double(c.dpi) / 300.0;
                EXPECT_LE(std::abs(double(width) - at300.width() * scale), scale + 1) << width;
                EXPECT_LE(std::abs(double(height) - at300.height() * scale), scale + 1) << height;
                if (QByteArray(c.why) == "a side") {
                    EXPECT_GT(width, 32767);
                } else {
                    EXPECT_LE(width, 32767);
                    EXPECT_LE(height, 32767);
                    EXPECT_GT(width * height, qint64(1) << 28);
                }
            }
    format = "PNG";
}

// The output folder's path made to name another folder while the worker is
// held at a row's step (the chosen folder moved aside, and a link to another
// folder or a new folder of the same name put in its place): no file of the
// run goes into the other folder; the run stops at that row with the reason,
// the files before it whole in the folder chosen, and the path is not
// opened. Made to name another folder after a file's name was checked and
// before the file is created (in the free-name test), that file still goes
// into the folder chosen, and the run stops at the next one.
TEST_F(VantrelTest, AFolderReplacedMidRunGetsNoFileOfTheRun)
{
    constexpr int kEntries = 6;
    constexpr int kReplacedAt = 3; // the row at which the path comes to name another folder
    enum class By { Link, NewFolder };
    const struct {
        const char* what;
        By by;
        bool beforeTheCreate; // else between two rows
    } cases[] = {
        {"replaced by a link to another folder between rows", By::Link, false},
        {"replaced by a new folder between rows", By::NewFolder, false},
        {"replaced by a link to another folder before a create", By::Link, true},
        {"replaced by a new folder before a create", By::NewFolder, true},
    };
    const auto layer = EAN13Layer("4006381333931");
    const auto runs = FolderRuns();
    for (const auto& c : cases)
        for (const auto& [fileFormat, ahead] : runs) {
            SCOPED_TRACE(std::string(c.what) + ", " + fileFormat + (ahead ? ", drawn ahead" : ""));
            const bool isPDF = QByteArray(fileFormat) == "PDF";
            // The PDFs are written after every request: only between rows.
            if (isPDF && c.beforeTheCreate) continue;
            RestartWithEAN13Values(kEntries, fileFormat);
            const QString extension = isPDF ? "pdf" : "png";
            TestSupport::ShortTemporaryDir run;
            const QDir top(run.path());
            const QString out = top.filePath("out");
            const QString aside = top.filePath("aside");
            const QString other = top.filePath("other");
            ASSERT_TRUE(top.mkdir("out") && top.mkdir("other"));
            bool replaced = false;
            const auto replace = [&] {
                replaced = true;
                EXPECT_TRUE(QDir().rename(out, aside));
                if (c.by == By::Link) {
                    EXPECT_TRUE(QFile::link(other, out));
                } else {
                    EXPECT_TRUE(QDir().mkdir(out));
                }
            };
            const QString replacedName = values[kReplacedAt - 1].first + "." + extension;
            if (c.beforeTheCreate) {
                SetNameProbe([&](const QString& path) {
                    if (!replaced && path == QDir(out).filePath(replacedName)) replace();
                    return PathTaken(path);
                });
            } else {
                // Held at the step: the worker waits until it has been handled.
                const auto record = vantrel->StepHandled;
                vantrel->StepHandled = [&, record, rows = 0](const Step& step) mutable {
                    record(step);
                    if (step.name == "Barcode" && ++rows == kReplacedAt) replace();
                };
            }
            DrawAndWrite(layer, ahead);
            const std::size_t before = dialogs->Messages().size();
            GoInto(out);
            SetNameProbe(nullptr);
            ASSERT_TRUE(replaced);
            // Between rows the replaced row's file is the first refused; before a
            // create, that file is made and the next is refused.
            const int written = isPDF ? 0 : c.beforeTheCreate ? kReplacedAt : kReplacedAt - 1;
            EXPECT_EQ(requested.size(), isPDF ? kEntries : written + 1) << "no file is tried after the failure";
            EXPECT_TRUE(QDir(other).entryList(QDir::Files).isEmpty()) << "nothing in the folder linked to";
            EXPECT_TRUE(QDir(out).entryList(QDir::Files).isEmpty()) << "nothing in the folder now at the path";
            const QStringList files = QDir(aside).entryList(QDir::Files, QDir::Name);
            ASSERT_EQ(files.size(), written);
            for (int i = 0; i < written; ++i) {
                EXPECT_EQ(DecodeFile(QDir(aside).filePath(values[i].first + "." + extension)), values[i].first);
            }
            ExpectPartialRun(before, written, kEntries, QDir(out).filePath(values[written].first + "." + extension),
                             "the folder chosen for this run was replaced by another");
            EXPECT_TRUE(opened.empty()) << "the path, naming another folder, is not opened";
        }
    format = "PNG";
    if (!BarcodeOutput::PostScriptToPDF::Available()) GTEST_SKIP() << "no converter: not run for PDF";
}

// The entries drawn ahead on copies give the files, names and counts of a run
// that draws each entry in its request, byte for byte.
TEST_F(VantrelTest, FilesDrawnAheadAreThoseOfARunDrawingEachEntryInItsRequest)
{
    TESSALY_SKIP_WITHOUT_PROGRAM("gs");
    const PoolLimit drawing(Platform::DescriptorPool::Drawing, true);
    if (!drawing.Refusal().empty()) GTEST_SKIP() << "nothing can be drawn ahead: " << drawing.Refusal();
    const auto layer = EAN13Layer("4006381333931");
    auto text = std::make_shared<ArtisticTextObject>();
    text->SetText("Lot [[Lot]]");
    layer->TextObjects().push_back(text);
    // As an editor sets up its artwork, its own or a copy; the merge fields lent as it lends them.
    const auto apply = [](ArtisticLayer& artwork, const VantrelValue& entry) {
        auto& symbol = static_cast<ZephralEAN13&>(*artwork.GetBarcode());
        symbol.SetValue(entry.Barcode());
        symbol.SetAddOn(FormatAddOn(entry.AddOn()));
    };
    const auto run = [&](const char* fileFormat, bool ahead, const QString& out) {
        Restart();
        values.clear();
        for (int i = 0; i < 12; ++i)
            values.emplace_back(TestSupport::WithCheck(QStringLiteral("40063813%1").arg(i, 4, 10, QChar('0'))),
                                i % 3 == 0 ? QStringLiteral("12") : QString());
        SetValuePrompt([&](const QString&, bool, bool, Platform::DesktopWindow*, const ListAccepted& accept,
                           const RowCheck&, const EditorBatch::CheckDigitRule&,
                           const EditorBatch::Worker::DocumentCheck&) {
            ValueList list;
            for (const auto& [barcode, addOn] : values) {
                list.values.push_back(std::make_shared<VantrelValue>(barcode, addOn));
                list.values.back()->SetMergeField("Lot", "L" + barcode.right(2));
            }
            list.namingScheme = "[barcode]-[add on]";
            list.outputFormat = fileFormat;
            return accept(list);
        });
        format = fileFormat;
        vantrel->BarcodeRequested = [&](Vantrel& sender, const QString& folder, const QString& name, const QString& fmt,
                                        const VantrelValue& entry) {
            requested << name;
            text->SetMergeFields(std::make_shared<const ArtisticTextObject::MergeFieldList>(*entry.MergeFields()));
            apply(*layer, entry);
            sender.WriteFile(layer, folder, name, fmt);
            text->SetMergeFields(nullptr);
            return true;
        };
        if (ahead) vantrel->Artwork = {layer, apply};
        dialogs->AnswerFile(out);
        vantrel->Go("EAN-13", true, false, nullptr);
        WaitForEnd();
        return std::make_pair(requested, steps);
    };
    bool pdfRun = true;
    for (const char* fileFormat : {"PNG", "TIFF", "BMP", "EPS", "PDF"}) {
        SCOPED_TRACE(fileFormat);
        if (QByteArray(fileFormat) == "PDF" && !BarcodeOutput::PostScriptToPDF::Available()) {
            pdfRun = false;
            continue;
        }
        QTemporaryDir serialOut;
        QTemporaryDir aheadOut;
        const auto serial = run(fileFormat, false, serialOut.path());
        EXPECT_EQ(vantrel->FilesDrawnAhead(), 0);
        const auto ahead = run(fileFormat, true, aheadOut.path());
        EXPECT_EQ(vantrel->FilesDrawnAhead(), 12);
        EXPECT_EQ(ahead, serial) << "the same requests and steps, the completion message included";
        const QStringList names = QDir(serialOut.path()).entryList(QDir::Files, QDir::Name);
        ASSERT_EQ(names.size(), 12);
        EXPECT_EQ(QDir(aheadOut.path()).entryList(QDir::Files, QDir::Name), names);
        for (const QString& name : names) {
            const QString a = QDir(serialOut.path()).filePath(name);
            const QString b = QDir(aheadOut.path()).filePath(name);
            if (QByteArray(fileFormat) == "PDF") {
                // Ghostscript dates each PDF (and a slow group run may be converted
                // file by file): the pages are compared as Ghostscript draws them.
                const QImage page = TestSupport::GhostscriptPicture(a, 150);
                ASSERT_FALSE(page.isNull()) << name.toStdString();
                EXPECT_EQ(TestSupport::GhostscriptPicture(b, 150), page) << name.toStdString();
            } else {
                EXPECT_TRUE(ReadBytes(a) == ReadBytes(b)) << name.toStdString();
            }
            EXPECT_EQ(QFileInfo(b).permissions(), QFileInfo(a).permissions()) << name.toStdString();
        }
        EXPECT_EQ(DecodeFile(QDir(aheadOut.path()).filePath(names[0])), values[0].first + " 12");
    }
    format = "PNG";
    if (!pdfRun) GTEST_SKIP() << "no converter: not run for PDF";
}

// What the descriptors of this process open on files of the folder lead to.
QStringList OpenFilesIn(const QString& folder)
{
    const QByteArray prefix = QFile::encodeName(QFileInfo(folder).canonicalFilePath()) + '/';
    QStringList open;
    const QDir descriptors(QStringLiteral("/proc/self/fd"));
    for (const QString& fd : descriptors.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        char target[4096];
        const ssize_t n = ::readlink(QFile::encodeName(descriptors.filePath(fd)).constData(), target, sizeof target);
        if (n > 0 && QByteArray(target, int(n)).startsWith(prefix)) open << QString::fromLocal8Bit(target, int(n));
    }
    return open;
}

// Drawing ahead shows nothing of the entries not yet written: no file, no
// request, and the owner's layer as the owner left it; a run ended by a
// cancel or a failed entry leaves only the files of the entries it wrote,
// and no file of the others open.
TEST_F(VantrelTest, EntriesDrawnAheadLeaveNoTraceUntilWritten)
{
    const PoolLimit drawing(Platform::DescriptorPool::Drawing, true);
    if (!drawing.Refusal().empty()) GTEST_SKIP() << "nothing can be drawn ahead: " << drawing.Refusal();
    const auto layer = EAN13Layer("4006381333931");
    const QImage before = layer->GeneratePicture()->Image();
    const struct {
        const char* what;
        int cancelAfter;  // 0 for never
        int failingEntry; // the handler answers false for it; 0 for none
        QStringList requested;
    } cases[] = {
        {"cancel after the second of twenty", 2, 0, {"V1", "V2", "V3"}},
        {"the third of twenty fails", 0, 3, {"V1", "V2", "V3"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        for (const QString& file : Files()) QFile::remove(QDir(dir.path()).filePath(file));
        Values(20);
        scheme = "[barcode]";
        cancelAfter = c.cancelAfter;
        QStringList ownStateAtRequest;
        QStringList written;
        vantrel->BarcodeRequested = [&](Vantrel& sender, const QString& folder, const QString& name, const QString& fmt,
                                        const VantrelValue& entry) {
            requested << name;
            auto& symbol = static_cast<ZephralEAN13&>(*layer->GetBarcode());
            ownStateAtRequest << symbol.Value();
            if (requested.size() == c.failingEntry) return false;
            if (requested.size() == c.cancelAfter + 1 && c.cancelAfter > 0) return true;
            symbol.SetValue(TestSupport::WithCheck("59012341" + entry.Barcode().mid(1).rightJustified(4, '0')));
            sender.WriteFile(layer, folder, name, fmt);
            symbol.SetValue("4006381333931");
            written << name + ".png";
            return true;
        };
        vantrel->Artwork = {
            layer, [](ArtisticLayer& copy, const VantrelValue& entry) {
                static_cast<ZephralEAN13&>(*copy.GetBarcode())
                    .SetValue(TestSupport::WithCheck("59012341" + entry.Barcode().mid(1).rightJustified(4, '0')));
            }};
        GoAndWait();
        cancelAfter = 0;
        // The cancel is noticed at the next entry, which is not requested.
        EXPECT_EQ(requested, c.cancelAfter > 0 ? c.requested.mid(0, c.cancelAfter) : c.requested);
        EXPECT_EQ(Files(), written.mid(0, c.cancelAfter > 0 ? c.cancelAfter : 2));
        EXPECT_EQ(OpenFilesIn(dir.path()), QStringList()) << "the unnamed files of entries not written closed";
        EXPECT_EQ(vantrel->FilesDrawnAhead(), int(Files().size()));
        for (const QString& state : ownStateAtRequest) EXPECT_EQ(state, "4006381333931");
        EXPECT_EQ(layer->GeneratePicture()->Image(), before);
        for (const QString& file : Files()) {
            const QString value =
                TestSupport::WithCheck("59012341" + file.mid(1, file.indexOf('.') - 1).rightJustified(4, '0'));
            EXPECT_EQ(DecodeFile(dir.filePath(file)), value);
        }
    }
}

// A handler that writes another layer, or sets its layer up otherwise than
// the artwork it gave, has its files drawn from what it writes, in its request.
TEST_F(VantrelTest, AHandlerThatDrawsForItselfIsDrawnInItsRequest)
{
    const auto layer = EAN13Layer("4006381333931");
    const auto own = EAN13Layer("5901234123457");
    for (const bool otherLayer : {true, false}) {
        SCOPED_TRACE(otherLayer ? "another layer" : "set up otherwise");
        Restart();
        for (const QString& file : Files()) QFile::remove(QDir(dir.path()).filePath(file));
        Values(3);
        scheme = "[barcode]";
        vantrel->Artwork = {layer, [](ArtisticLayer& copy, const VantrelValue&) {
                                static_cast<ZephralEAN13&>(*copy.GetBarcode()).SetValue("9780201379624");
                            }};
        vantrel->BarcodeRequested = [&](Vantrel& sender, const QString& folder, const QString& name, const QString& fmt,
                                        const VantrelValue&) {
            requested << name;
            if (!otherLayer) static_cast<ZephralEAN13&>(*layer->GetBarcode()).SetValue("5901234123457");
            sender.WriteFile(otherLayer ? own : layer, folder, name, fmt);
            return true;
        };
        GoAndWait();
        EXPECT_EQ(requested, (QStringList{"V1", "V2", "V3"}));
        EXPECT_EQ(vantrel->FilesDrawnAhead(), 0);
        ASSERT_EQ(Files(), (QStringList{"V1.png", "V2.png", "V3.png"}));
        for (const QString& file : Files()) EXPECT_EQ(DecodeFile(dir.filePath(file)), "5901234123457");
    }
}

// The run's new files are synced once, at its end, through the folder they
// went into: a folder above it renamed after the last file still has its
// files synced, where a sync by the path would find nothing.
TEST_F(VantrelTest, NewFilesAreSyncedOnceAtTheEndOfTheRun)
{
    values = {{"5555510000", ""}, {"777", ""}, {"1234", ""}};
    const QStringList names = {"1234.png", "5555510000.png", "777.png"};
    const QString drawn = TestSupport::WithCheck("400638133393");
    const auto layer = EAN13Layer(drawn);
    for (const bool renamed : {false, true}) {
        SCOPED_TRACE(renamed ? "a folder above renamed" : "the folder in place");
        QTemporaryDir run;
        const QDir top(run.path());
        ASSERT_TRUE(top.mkpath("above/out"));
        const QString out = top.filePath("above/out");
        const QString found = renamed ? top.filePath("renamed/out") : out;
        QStringList synced;
        QStringList seenAtSync;
        std::vector<bool> answers;
        int syncsDuringTheRun = 0;
        SetFolderSync([&](const RunFolder& folder) {
            synced << folder.Path();
            seenAtSync = QDir(found).entryList(QDir::Files | QDir::Hidden, QDir::Name);
            answers.push_back(SyncFolder(folder));
            return answers.back();
        });
        requested.clear();
        vantrel->BarcodeRequested = [&](Vantrel& sender, const QString& folder, const QString& name, const QString& fmt,
                                        const VantrelValue&) {
            syncsDuringTheRun += int(synced.size());
            requested << name;
            sender.WriteFile(layer, folder, name, fmt);
            if (renamed && requested.size() == int(values.size())) {
                EXPECT_TRUE(QDir().rename(top.filePath("above"), top.filePath("renamed")));
            }
            return true;
        };
        const std::size_t before = dialogs->Messages().size();
        dialogs->AnswerFile(out);
        vantrel->Go("EAN-13", true, false, nullptr);
        WaitForEnd();
        SetFolderSync(nullptr);
        EXPECT_EQ(syncsDuringTheRun, 0);
        EXPECT_EQ(synced, QStringList{out});
        EXPECT_EQ(answers, std::vector<bool>{true}) << "synced through the folder";
        EXPECT_EQ(seenAtSync, names);
        ASSERT_EQ(dialogs->Messages().size(), before + 1);
        EXPECT_EQ(dialogs->Messages().back().Message, "Barcode Vantrel\n\nAll barcodes have been generated.");
        for (const auto& [value, addOn] : values) {
            EXPECT_EQ(DecodeFile(QDir(found).filePath(value + ".png")), drawn) << value.toStdString();
        }
    }
    EXPECT_FALSE(SyncFolder(RunFolder(dir.filePath("no such folder"))));
}

// The thumbnails are made beside the run: every file has its own once the
// files are finished, before they are synced, in the normal size alone (the
// icon's 128 pixels), as a file saved on its own with its value has it.
TEST_F(VantrelTest, EveryFileHasItsThumbnailsWhenTheRunsFilesAreFinished)
{
    // Drawn ahead where the limit on open descriptors leaves the drawing threads.
    const PoolLimit drawing(Platform::DescriptorPool::Drawing, true);
    values = {{"4006381333931", ""}, {"5901234123457", ""}, {"9780201379624", ""}};
    const auto layer = EAN13Layer("4006381333931");
    for (const char* fileFormat : {"PNG", "EPS", "PDF"})
        for (const bool ahead : {false, true}) {
            if (ahead && !drawing.Refusal().empty()) continue;
            SCOPED_TRACE(fileFormat + std::string(ahead ? ", drawn ahead" : ""));
            Restart();
            format = fileFormat;
            scheme = QStringLiteral("[barcode]");
            QStringList missingAtSync;
            QStringList largeAtSync;
            SetFolderSync([&](const RunFolder& folder) {
                for (const QString& name : Files()) {
                    const QString file = QDir(folder.Path()).filePath(name);
                    if (!QFileInfo::exists(BarcodeOutput::DocumentIconFile(file))) missingAtSync << name;
                    if (QFileInfo::exists(BarcodeOutput::DocumentIconFile(file, true))) largeAtSync << name;
                }
                return true;
            });
            vantrel->BarcodeRequested = [&](Vantrel& sender, const QString& folder, const QString& name,
                                            const QString& fmt, const VantrelValue& entry) {
                std::static_pointer_cast<ZephralEAN13>(layer->GetBarcode())->SetValue(entry.Barcode());
                sender.WriteFile(layer, folder, name, fmt);
                return true;
            };
            if (ahead) {
                vantrel->Artwork = {
                    layer, [](ArtisticLayer& copy, const VantrelValue& entry) {
                        std::static_pointer_cast<ZephralEAN13>(copy.GetBarcode())->SetValue(entry.Barcode());
                    }};
            }
            GoAndWait();
            SetFolderSync(nullptr);
            EXPECT_EQ(vantrel->FilesDrawnAhead(), ahead ? 3 : 0);
            EXPECT_EQ(missingAtSync, QStringList());
            EXPECT_EQ(largeAtSync, QStringList());
            ASSERT_EQ(Files().size(), 3);
            QTemporaryDir alone;
            for (const auto& [barcode, addOn] : values) {
                const QString extension = QString::fromLatin1(fileFormat).toLower();
                const QString file = dir.filePath(barcode + '.' + extension);
                const QImage icon(BarcodeOutput::DocumentIconFile(file));
                ASSERT_EQ(icon.size(), QSize(128, 128)) << barcode.toStdString();
                EXPECT_EQ(icon.text(QStringLiteral("Thumb::Size")).toLongLong(), QFileInfo(file).size());
                EXPECT_FALSE(QFileInfo::exists(BarcodeOutput::DocumentIconFile(file, true)));
                // The icon of the value's file written alone, which decodes.
                const QString single = WriteInto(EAN13Layer(barcode), alone.path(), barcode, "PNG");
                ASSERT_EQ(DecodeFile(single), barcode);
                const QImage own(BarcodeOutput::DocumentIconFile(single));
                ASSERT_EQ(own.size(), QSize(128, 128));
                EXPECT_TRUE(icon.convertToFormat(QImage::Format_ARGB32) == own.convertToFormat(QImage::Format_ARGB32))
                    << barcode.toStdString();
            }
            for (const QString& name : Files()) QFile::remove(dir.filePath(name));
        }
    if (!drawing.Refusal().empty()) GTEST_SKIP() << "not drawn ahead: " << drawing.Refusal();
}

TEST_F(VantrelTest, StopMidRunReturnsAtOnceAndClosesTheProgressWindow)
{
    for (const bool insideTheStep : {false, true}) {
        SCOPED_TRACE(insideTheStep ? "from inside a step" : "between steps");
        vantrel = std::make_shared<Vantrel>();
        Install();
        requested.clear();
        steps.clear();
        Values(5);
        Handle();
        // The processor time of this process's threads, the run's among them,
        // while the stop waits for the run to end.
        const auto cpu = [] {
            timespec t{};
            ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
            return double(t.tv_sec) * 1000 + double(t.tv_nsec) / 1e6;
        };
        double stopTook = -1;
        const auto stop = [&] {
            const double before = cpu();
            vantrel->Stop();
            stopTook = cpu() - before;
        };
        onRequest = [&](int n) {
            if (n != 2) return;
            if (insideTheStep) {
                stop();
            } else {
                QTimer::singleShot(0, vantrel.get(), stop);
            }
        };
        dialogs->AnswerFile(dir.path());
        vantrel->Go("EAN-13", true, false, nullptr);
        QEventLoop loop;
        QObject::connect(vantrel.get(), &QThread::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
        QTimer::singleShot(20000, &loop, &QEventLoop::quit);
        if (vantrel->isRunning()) loop.exec();
        QCoreApplication::processEvents();
        EXPECT_GE(stopTook, 0);
        EXPECT_LT(stopTook, TestSupport::CpuBound(200));
        EXPECT_FALSE(vantrel->isRunning());
        EXPECT_EQ(requested.size(), 2) << "no request after the stop";
        EXPECT_FALSE(steps.contains("Stop ok"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(progress) << "the stopped run's progress window is gone";
        EXPECT_FALSE(vantrel->StateRunning());
    }
}

TEST_F(VantrelTest, GoInsideAStepStartsNoSecondRun)
{
    auto nested = std::make_shared<NestedDialogs>();
    Platform::DialogsOverride inUse(nested);
    Values(2);
    Handle();
    nested->AnswerFile(dir.path());
    nested->AnswerFile(dir.path());
    // The completion message box is open: the batch command is pressed again.
    nested->whileOpen = [&] { vantrel->Go("EAN-13", true, false, nullptr); };
    vantrel->Go("EAN-13", true, false, nullptr);
    WaitForEnd();
    EXPECT_EQ(prompts, 1);
    EXPECT_EQ(requested, (QStringList{"V1", "V2"}));
    EXPECT_EQ(opened.size(), 1u) << "the first run ends as usual";
}

TEST_F(VantrelTest, PromptsAndWhatTheWorkerKeeps)
{
    // The value list cancelled: no folder dialog, no thread, nothing kept.
    Values(0);
    vantrel->Go("UPC-A", true, false, nullptr);
    EXPECT_EQ(prompts, 1);
    EXPECT_TRUE(dialogs->FileDialogs().empty());
    EXPECT_FALSE(vantrel->isRunning());
    EXPECT_EQ(vantrel->EntriesLeft(), 0u);
    EXPECT_EQ(vantrel->NamingScheme(), "");
    EXPECT_EQ(vantrel->OutputFormat(), "");

    // The folder dialog cancelled: the entries and choices stay until the next Go.
    Values(3);
    scheme = "[barcode] [add on]";
    format = "TIFF";
    vantrel->Go("UPC-A", true, false, nullptr);
    ASSERT_EQ(dialogs->FileDialogs().size(), 1u);
    EXPECT_EQ(dialogs->FileDialogs()[0].Kind, Platform::FileDialogRequest::Kinds::SelectFolder);
    EXPECT_EQ(dialogs->FileDialogs()[0].PromptText.toStdString(), "Choose the Folder for the Barcode Files");
    EXPECT_EQ(dialogs->FileDialogs()[0].Title.toStdString(), "") << "the prompt is the dialog's caption";
    EXPECT_FALSE(vantrel->isRunning());
    EXPECT_EQ(vantrel->EntriesLeft(), 3u);
    EXPECT_EQ(vantrel->NamingScheme(), "[barcode] [add on]");
    EXPECT_EQ(vantrel->OutputFormat(), "TIFF");
    EXPECT_EQ(vantrel->OutputFolderPath(), "");

    // A later cancelled value list drops them, but keeps the last confirmed choices.
    Values(0);
    vantrel->Go("UPC-A", true, false, nullptr);
    EXPECT_EQ(vantrel->EntriesLeft(), 0u);
    EXPECT_EQ(vantrel->NamingScheme(), "[barcode] [add on]");

    // A folder that does not exist yet is made and used.
    Values(1);
    Handle();
    const QString made = dir.filePath("new/folder");
    dialogs->AnswerFile(made);
    vantrel->Go("UPC-A", true, false, nullptr);
    WaitForEnd();
    EXPECT_TRUE(QFileInfo(made).isDir());
    EXPECT_EQ(vantrel->OutputFolderPath(), QFileInfo(made).absoluteFilePath());
}

TEST_F(VantrelTest, EachGoStartsFromAClearWorker)
{
    // After a cancel, the next run is not cancelled at its first entry.
    Values(3);
    Handle();
    cancelAfter = 1;
    GoAndWait();
    EXPECT_TRUE(vantrel->Canceled());
    EXPECT_EQ(vantrel->EntriesLeft(), 1u);
    cancelAfter = 0;
    requested.clear();
    GoAndWait();
    EXPECT_FALSE(vantrel->Canceled());
    EXPECT_EQ(requested, (QStringList{"V1", "V2", "V3"}));

    // After a failure, its entries left over are dropped before the value list opens.
    requested.clear();
    Handle({false});
    GoAndWait();
    EXPECT_EQ(vantrel->EntriesLeft(), 2u);
    std::size_t leftWhenPrompted = 99;
    SetValuePrompt([&](const QString&, bool, bool, Platform::DesktopWindow*, const ListAccepted&, const RowCheck&,
                       const EditorBatch::CheckDigitRule&, const EditorBatch::Worker::DocumentCheck&) {
        leftWhenPrompted = vantrel->EntriesLeft();
        return false;
    });
    vantrel->Go("EAN-13", true, false, nullptr);
    EXPECT_EQ(leftWhenPrompted, 0u);
}

TEST_F(VantrelTest, EntriesAreCopiesWithTablesOfTheirOwn)
{
    VantrelValue source(" 123 ", "");
    EXPECT_EQ(source.Barcode(), " 123 ");
    EXPECT_TRUE(source.MergeFields());
    EXPECT_TRUE(source.MergeFields()->empty());
    source.SetMergeField("Lot", "A");
    source.SetMergeField("Size", "");
    source.SetMergeField("Lot", "B");
    EXPECT_EQ(*source.MergeFields(), (VantrelValue::MergeFieldTable{{"Lot", "B"}, {"Size", ""}}));
    const auto clone = source.Clone();
    EXPECT_EQ(clone->Barcode(), " 123 ");
    EXPECT_EQ(*clone->MergeFields(), *source.MergeFields());
    EXPECT_NE(clone->MergeFields(), source.MergeFields());
    clone->SetMergeField("New", "x");
    source.SetMergeField("Other", "y");
    EXPECT_EQ(clone->MergeFields()->size(), 3u);
    EXPECT_EQ(source.MergeFields()->size(), 3u);
    EXPECT_EQ(clone->MergeFields()->back().first, "New");
    EXPECT_EQ(source.MergeFields()->back().first, "Other");
}

} // namespace

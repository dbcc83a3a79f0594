#pragma once
// The outside applications a barcode can be sent to: one object per
// application for the life of the process. An application is found among the
// installed desktop entries, afresh at every request: first by the entry id
// made from each of its bundle identifiers ("com.adobe.illustrator.desktop"),
// then by the name of its bundle without ".app" ("Adobe Illustrator"). An
// application without a Linux build is simply never found.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

namespace Platform {
class Picture;
struct DesktopEntry;
} // namespace Platform

namespace BarcodeOutput {

class LocalApplication {
public:
    enum class ApplicationTypes : std::int64_t {
        Acrobat = 0,
        Distiller = 1,
        Illustrator = 2,
        InDesign = 3,
        Photoshop = 4,
        Affinity = 5,
        Designer = 6,
        Figma = 7,
        Paint = 8,
        Preview = 9,
        Sketch = 10,
    };

    virtual ~LocalApplication();

    // The eleven objects in the order of their types, in a new list.
    static std::vector<std::shared_ptr<LocalApplication>> AllApplications();
    // The object of a type; Platform::InvalidArgumentException (empty
    // message) for a value outside 0 to 10.
    static std::shared_ptr<LocalApplication> Application(ApplicationTypes type);
    static std::shared_ptr<LocalApplication> Application(std::int64_t type);
    // The object whose display name equals name ignoring letter case;
    // Platform::InvalidArgumentException (empty message) when none does.
    static std::shared_ptr<LocalApplication> Application(const QString& name);

    ApplicationTypes ApplicationType() const { return mApplicationType; }
    QString DisplayName() const;
    const QStringList& MacBundleIdentifiers() const { return mMacBundleIdentifiers; }
    const QString& MacCreatorCode() const { return mMacCreatorCode; }
    const QString& ExecutableNameMac() const { return mExecutableNameMac; }

    // The installed desktop entry's file, or empty.
    QString ExecutableFile() const;
    bool Exists() const;
    // A 16-point icon at double density (32 x 32 pixels, 144 DPI), made once
    // per application; none when the application is not installed or has no
    // icon.
    std::shared_ptr<Platform::Picture> IconSmall() const;
    // Starts the application on the file; false for a missing file or a
    // folder, an application that is not installed, or one that did not start.
    virtual bool OpenDocument(const QString& file);
    virtual QString ToString() const { return DisplayName(); }
    explicit operator QString() const { return ToString(); }

private:
    explicit LocalApplication(ApplicationTypes type);
    void LoadIdentifiers();
    Platform::DesktopEntry Entry() const;

    ApplicationTypes mApplicationType = ApplicationTypes::Acrobat;
    QStringList mMacBundleIdentifiers;
    QString mMacCreatorCode;
    QString mExecutableNameMac;
};

} // namespace BarcodeOutput

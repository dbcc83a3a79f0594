/*
 * Keeps each control's declaration in dynamic properties on the widget itself, so there is no
 * separate registry and a declaration lives as long as its widget. Declare writes the keys and
 * words, KeysOf and WordsOf read them, and ControlsOf finds the declared controls by their
 * non-empty key lists. DeclaredOn turns them into a table that Declare can apply to a sheet with
 * controls of the same names. The remaining functions compose the words.
 */
#include "editor/SheetKeys.h"

#include <QVariant>
#include <QWidget>

#include <stdexcept>

namespace SheetKeys {

namespace {

const char* const kKeys = "sheetKeys";
const char* const kWords = "sheetKeyWords";
const char* const kCustomRow = "sheetCustomRow";

} // namespace

void Declare(QWidget* control, const QStringList& keys, const QString& words)
{
    // A second call replaces the first declaration. With an empty key list ControlsOf passes the
    // control over.
    control->setProperty(kKeys, keys);
    control->setProperty(kWords, words);
}

QStringList KeysOf(const QObject* control)
{
    // A property that was never set reads as an empty list, the same answer as for a null control.
    return control ? control->property(kKeys).toStringList() : QStringList();
}

QString WordsOf(const QObject* control)
{
    return control ? control->property(kWords).toString() : QString();
}

void DeclareCustomRow(QWidget* menu)
{
    menu->setProperty(kCustomRow, true);
}

bool EndsWithCustomRow(const QObject* menu)
{
    return menu && menu->property(kCustomRow).toBool();
}

std::vector<QWidget*> ControlsOf(const QWidget& sheet)
{
    std::vector<QWidget*> controls;
    // The search covers nested widgets at every depth but not the sheet itself.
    for (QWidget* widget : sheet.findChildren<QWidget*>()) {
        if (!KeysOf(widget).isEmpty()) controls.push_back(widget);
    }
    return controls;
}

void Declare(QWidget* control, const Declared& row)
{
    Declare(control, row.keys, row.words);
}

void Declare(QWidget& sheet, const std::vector<Declared>& table)
{
    for (const Declared& row : table) {
        auto* control = sheet.findChild<QWidget*>(row.control);
        // Rows before the missing one have already been declared when this throws.
        if (!control) throw std::logic_error("a declared control the sheet has not: " + row.control.toStdString());
        Declare(control, row.keys, row.words);
    }
}

std::vector<Declared> DeclaredOn(const QWidget& sheet)
{
    std::vector<Declared> declared;
    for (const QWidget* control : ControlsOf(sheet)) {
        declared.push_back({control->objectName(), KeysOf(control), WordsOf(control)});
    }
    return declared;
}

QString MenuWords(const QString& sheet, const QString& caption)
{
    // Both arguments go in with one call, so a "%1" inside a caption is not replaced in turn.
    return QStringLiteral("a row of the %1 sheet's \"%2\" menu").arg(sheet, caption);
}

QString BoxWords(const QString& sheet, const QString& caption)
{
    return QStringLiteral("the %1 sheet's \"%2\" box ticked or not").arg(sheet, caption);
}

QString WellWords(const QString& sheet, const QString& caption)
{
    return QStringLiteral("a colour chosen in the %1 sheet's \"%2\" well").arg(sheet, caption);
}

QString FieldWords(const QString& sheet, const QString& section, const QString& caption)
{
    // The numbers choose the argument, not its place: "Advanced", "Margins" and "Left" give: a
    // value typed in the "Left" field under the Advanced sheet's "Margins".
    return QStringLiteral("a value typed in the \"%3\" field under the %1 sheet's \"%2\"").arg(sheet, section, caption);
}

QString SliderWords(const QString& sheet, const QString& section, const QString& caption)
{
    return QStringLiteral("the \"%3\" slider under the %1 sheet's \"%2\" moved").arg(sheet, section, caption);
}

QString ButtonWords(const QString& sheet, const QString& section, const QString& caption)
{
    return QStringLiteral("a choice made with the \"%3\" button under the %1 sheet's \"%2\"")
        .arg(sheet, section, caption);
}

} // namespace SheetKeys

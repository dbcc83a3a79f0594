#pragma once
// A sheet's control declares, where it is made, the settings entries it
// shows and writes, and the words a refusal of one of them names it by. The
// sheet finds its controls' declarations among its own widgets: to show a
// refused entry as written, to know which entries a row chosen writes, and
// to tell an editor's refusal where it ends.

#include <QString>
#include <QStringList>

#include <vector>

class QObject;
class QWidget;

namespace SheetKeys {

// Declares the keys the control shows and writes, and where any of its rows
// or states chosen ends a refusal of one of them, in a refusal's words ("a
// row of the Text sheet's \"Human Readable Font\" menu").
void Declare(QWidget* control, const QStringList& keys, const QString& words);
// The keys a control declares; none for a control that declares none.
QStringList KeysOf(const QObject* control);
QString WordsOf(const QObject* control);
// Declares, where a menu is made, that its last row is its custom row (one
// that opens a choice of its own): a row showing an entry as written goes
// before it.
void DeclareCustomRow(QWidget* menu);
bool EndsWithCustomRow(const QObject* menu);

// A control's declaration as its sheet holds it.
struct Declared {
    QString control; // by name
    QStringList keys;
    QString words;
};
// The controls of a sheet that declare keys, in creation order.
std::vector<Declared> DeclaredOn(const QWidget& sheet);
// Declares the control as the row of a table does.
void Declare(QWidget* control, const Declared& row);
// Declares each control of the table, found by name among the sheet's
// widgets: the sheet's constructor declares the table its kind gives
// without building it.
void Declare(QWidget& sheet, const std::vector<Declared>& table);
// Every declared control of the sheet, in creation order.
std::vector<QWidget*> ControlsOf(const QWidget& sheet);

// The words of a menu's, a check box's and a colour well's, on the sheet
// the toolbar item named opens ("Color", "Advanced").
QString MenuWords(const QString& sheet, const QString& caption);
QString BoxWords(const QString& sheet, const QString& caption);
QString WellWords(const QString& sheet, const QString& caption);
// The words of a field's and a slider's under a section's or a list's
// caption ("Margins", "Custom Additional Text").
QString FieldWords(const QString& sheet, const QString& section, const QString& caption);
QString SliderWords(const QString& sheet, const QString& section, const QString& caption);
QString ButtonWords(const QString& sheet, const QString& section, const QString& caption);

} // namespace SheetKeys

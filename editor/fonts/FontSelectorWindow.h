#pragma once
// The "Font" dialog: a typeface, one of its styles and a size in points, with
// the PostScript name of the chosen face under the three columns.
//
// Prompt is the only way to open it. The typefaces and styles come from the
// system font catalogue (NimbiFont); the font handed back is the engine
// catalogue's own object (ZephralFont), never a copy. A face the system lists
// but the engine does not know can be selected; OK then refuses it.

#include "engine/ZephralFont.h"
#include "platform/forms/DesktopWindow.h"

#include <QRect>

class QPainter;
#include <vector>

namespace Platform {
class DesktopButton;
class DesktopLabel;
class DesktopListBox;
class DesktopTextField;
} // namespace Platform

class FontSelectorWindow : public Platform::DesktopWindow {
    Q_OBJECT
public:
    // Shows the dialog preset to font (when there is one) and size (when above
    // 0), modally. True when the user confirmed with OK: font then refers to
    // the chosen font and size holds the chosen size. False after Cancel, with
    // both left as they were; so are they when a failure passes on.
    static bool Prompt(ZephralFont::Ptr& font, double& size, Platform::DesktopWindow* parent = nullptr);

    ~FontSelectorWindow() override;

    // The family and style names selected in their lists; empty unless exactly
    // one row is selected. Setting selects the first row of that text (letter
    // case ignored), raising the list's selection change; empty clears the
    // selection; a text no row holds leaves the selection alone.
    QString Typeface() const;
    void SetTypeface(const QString& value);
    QString Style() const;
    void SetStyle(const QString& value);
    // The engine font the typeface and style name, or none. Setting selects its
    // family, then its style (the family's styles are listed by then); none
    // clears both lists' selections.
    ZephralFont::Ptr Font() const;
    void SetFont(const ZephralFont::Ptr& font);
    // The size committed last, in tenths of a point; 0 for none. Setting
    // rounds to tenths and, when that differs, shows it in the size field and
    // selects the list row of that whole size, or no row.
    double FontSize() const { return mSize; }
    void SetFontSize(double value);
    double Size() const { return mSize; }

    // What OK confirmed: none and 0 until then.
    ZephralFont::Ptr ResultFont() const { return mResultFont; }
    double ResultFontSize() const { return mResultFontSize; }

    // The form's controls; a missing one is KeyNotFoundException.
    Platform::DesktopListBox* TypefaceList() const;
    Platform::DesktopLabel* TypefaceLabel() const;
    Platform::DesktopLabel* StyleLabel() const;
    Platform::DesktopListBox* StyleList() const;
    Platform::DesktopLabel* PostScriptLabel() const;
    Platform::DesktopButton* OKButton() const;
    Platform::DesktopButton* CancelButton() const;
    Platform::DesktopLabel* SizeLabel() const;
    Platform::DesktopTextField* SizeField() const;
    Platform::DesktopListBox* SizeList() const;

    // The heading band's colour and the rules' colour, as the desktop has them
    // now; the window's own fill and disabled-text colours where it has none.
    static Platform::ColorGroup controlBackgroundColor();
    static Platform::ColorGroup gridColor();

protected:
    void CreateControls() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    FontSelectorWindow();

    void Layout();
    void CreateFormControls();

    void ReloadTypefaces();
    void ReloadStyles();
    void UpdatePostScriptName();

    // Handlers of the controls' events; each receives the control.
    void TypefaceList_Opening(Platform::DesktopListBox* list);
    void TypefaceList_SelectionChanged(Platform::DesktopListBox* list);
    void StyleList_SelectionChanged(Platform::DesktopListBox* list);
    void StyleList_Opening(Platform::DesktopListBox* list);
    void OKButton_Pressed(Platform::DesktopButton* button);
    void CancelButton_Pressed(Platform::DesktopButton* button);
    void SizeField_FocusLost(Platform::DesktopTextField* field);
    // True would consume the key; the field never does.
    bool SizeField_KeyDown(Platform::DesktopTextField* field, const QString& key);
    void SizeList_SelectionChanged(Platform::DesktopListBox* list);
    void SizeList_Opening(Platform::DesktopListBox* list);

    // The window's own events.
    void Event_Opening();
    void Event_Closing();
    void Event_Paint(QPainter& painter, const std::vector<QRect>& areas);

    // Commits the size typed in the field when it reads above 0.
    void CommitTypedSize();

    ZephralFont::Ptr mResultFont;
    double mResultFontSize = 0;
    double mSize = 0;
    bool mSuppressSizeChangeEvents = false;
};

#pragma once
// The GS1-128 coupon editor: a UPC-A value completed with its check digit,
// one of five coupon formats and its one or two digit-only data fields,
// which give the GS1-128 companion's element strings (8100, 8101 or 8102,
// and 21); the standard sizes over 0.33 mm and the Advanced sheet.

#include "editor/panel/TypedEditorWindow.h"
#include "gs1/GS1ElementString.h"

#include <memory>
#include <vector>

class ZephralUPCAPlusGS1128;

class BarcodeGS1128CouponWin : public TypedEditorWindow<BarcodeGS1128CouponWin, ZephralUPCAPlusGS1128> {
    Q_OBJECT
public:
    using TypedEditorWindow::TypedEditorWindow;

    static EditorPanel::Description MakeDescription();

    // The companion's element strings for a format row (0 to 4) and the two
    // fields' texts, each fixed to its length with zeros; none for another row.
    // A field whose text is the data of the last element of its identifier
    // in held (a loaded document's, not typed since) keeps that element as
    // it stands, unpadded.
    static std::vector<std::shared_ptr<GS1ElementString>> CouponElements(
        int format, const QString& field1, const QString& field2,
        const std::vector<std::shared_ptr<GS1ElementString>>& held = {});
    // The UPC-A field's text as the encoder takes it: the first 11 characters,
    // completed with zeros, and their GS1 check digit.
    static QString UPCValueOf(const QString& text);

protected:
    void CreateControls() override;
};

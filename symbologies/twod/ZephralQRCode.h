#pragma once
// QR Code through libqrencode: the smallest version that holds the value's
// bytes at the chosen error-correction level, drawn as one square per dark
// module with an optional quiet zone of four modules.

#include "symbologies/common/TableSettings.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

class ZephralQRCode : public SettingsText::TableSettings<ZephralQRCode> {
public:
    // libqrencode's level numbers.
    enum class QRecLevel : std::int64_t { LevelL = 0, LevelM = 1, LevelQ = 2, LevelH = 3 };

    // The value of the "Symbology" settings key.
    static const QString SymbologyName;

    ZephralQRCode();

    double BarHeight() const override { return 0; }
    void SetBarHeight(double) override {}
    std::shared_ptr<Platform::Picture> GeneratePicture() override;
    QByteArray GeneratePostScript() override;
    bool Is2D() const override { return true; }
    bool ReportsAsTwoDimensional() const override { return true; }
    double MillimeterHeight() override;
    double MillimeterWidth() override;
    // Without its light margins, the quiet zone of four modules on every side.
    Light LightOutside(bool picture) override;
    std::shared_ptr<RenderSurface> Render(std::int64_t type) override;
    double XDimension() const override { return mXDimension; }
    // 0.254..2.286 mm is taken; anything else stores 0.762.
    void SetXDimension(double value) override;

    // Passed to libqrencode as it is; a number outside L..H gives no symbol.
    QRecLevel ErrorCorrection() const { return mErrorCorrection; }
    void SetErrorCorrection(QRecLevel level) { mErrorCorrection = level; }
    // A quiet zone of four modules on every side, in the size and the drawing.
    bool LightMargins() const { return mLightMargins; }
    void SetLightMargins(bool on) { mLightMargins = on; }
    // The content kind chosen in the editor; only stored and written.
    const QString& srApplication() const { return mApplication; }
    void SetSrApplication(const QString& kind) { mApplication = kind; }
    // The text encoded, as UTF-8 bytes up to the first NUL.
    const QString& Value() const { return mValue; }
    void SetValue(const QString& value) { mValue = value; }
    // Whether the symbol carries the whole text: none after a NUL.
    static bool Carries(const QString& text) { return !text.contains(QChar(u'\0')); }
    // Why a value, its UTF-8 bytes up to the first NUL, is beyond the largest
    // symbol (version 40) at a level, named in the unit of the value: digits
    // for a value of digits, characters for one of the alphanumeric set,
    // else bytes ("a QR Code holds at most 5,596 digits at level M; the value
    // has 5,597"); nullopt within it, or for a level outside L to H.
    static std::optional<QString> OversizeFault(const QString& value, QRecLevel level);
    // Whether the largest symbol at a level holds the value, its UTF-8 bytes
    // up to the first NUL, where counting them tells: a value within the
    // symbol's bytes, or all digits or all of the alphanumeric set within its
    // count of them, is held; one beyond it, or a mix whose least bits (10
    // for 3 digits, 11 for 2 alphanumeric characters, 8 a byte) are beyond
    // the symbol's, is not; nullopt for a mix between, and for a level
    // outside L to H, where only encoding tells.
    static std::optional<bool> HeldByCount(const QString& value, QRecLevel level);
    // A value not in Base64 as the encoder keeps it, or holding a NUL byte,
    // where a QR Code's value ends.
    std::optional<ValueRefusal> WrittenEntriesFault(const BarcodeSettings& given) override;
    // The value beyond its level's largest symbol.
    std::optional<ValueRefusal> ValueSizeFault() override;

private:
    friend SettingsText::TableSettings<ZephralQRCode>;
    static const KeyTable& Keys();
    static constexpr const char* NoSettings = nullptr;

    // The modules row by row from the top, non-zero for dark; empty when there
    // is no symbol.
    // Kept for the value and level it was made from, so that the size and
    // the drawing of one render share one encoding.
    const std::vector<std::uint8_t>& Encode() const;
    // Modules per side without the quiet zone; 0 when there is no symbol.
    std::int64_t ModuleWidth() const;

    QRecLevel mErrorCorrection = QRecLevel::LevelM;
    bool mLightMargins = true;
    QString mApplication;
    QString mValue;
    double mXDimension = 0.762;

    struct Encoding {
        bool made = false;
        QString value;
        QRecLevel level = QRecLevel::LevelM;
        std::vector<std::uint8_t> modules;
    };
    mutable Encoding mEncoding;
};

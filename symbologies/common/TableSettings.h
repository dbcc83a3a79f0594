#pragma once
// The settings functions of an encoder whose own entries are one
// SettingsTable: SymbSettings appends the table's entries to the common
// settings; SetSymbSettings applies the common entries, then reads every entry
// through the table. The encoder keeps its table (a KeyTable, which opens
// with the encoder's SymbologyName) and names what no settings do, or takes
// that from the class it builds on:
//
//   class ZephralEAN8 : public SettingsText::TableSettings<ZephralEAN8> {
//   public:
//       static inline const QString SymbologyName = QStringLiteral("EAN-8");
//       ...
//   private:
//       friend SettingsText::TableSettings<ZephralEAN8>;
//       static const KeyTable& Keys();
//       // Raised as NilObjectException for no settings; nullptr: they are ignored.
//       static constexpr const char* NoSettings = "No settings to apply.";
//   };
//
// Base is the class the encoder builds on; the kinds built on zint have a
// rule of their own (ZephralZint.h).

#include "engine/BarcodeBase.h"
#include "engine/BarcodeSettings.h"
#include "platform/Errors.h"
#include "symbologies/common/SettingsTable.h"

#include <QString>

#include <memory>
#include <optional>

namespace SettingsText {

template <class Encoder, class Base = BarcodeBase>
class TableSettings : public Base {
public:
    using KeyTable = NamedSettingsTable<Encoder>;

    // The encoder's own rows, each key's form and range or choices.
    static const auto& SettingsKeys() { return Encoder::Keys(); }

    std::shared_ptr<BarcodeSettings> SymbSettings() override
    {
        return Encoder::Keys().Written(this->BaseSettings(), static_cast<const Encoder&>(*this));
    }

    std::optional<QString> WrittenEntry(const QString& key) override
    {
        return Encoder::Keys().WrittenEntry(key, static_cast<const Encoder&>(*this));
    }

    void SetSymbSettings(const std::shared_ptr<BarcodeSettings>& settings) override
    {
        this->SetBaseSettings(settings);
        if (!settings) {
            if constexpr (Encoder::NoSettings != nullptr) {
                throw Platform::NilObjectException(QString::fromLatin1(Encoder::NoSettings));
            }
            return;
        }
        Encoder::Keys().ReadAll(*settings, static_cast<Encoder&>(*this));
    }

    std::optional<EntryFault> HeldEntryFault(const QString& key, const QString& value) const override
    {
        if (auto reason = Encoder::Keys().NotHeld(key, value, static_cast<const Encoder&>(*this))) return reason;
        return Base::HeldEntryFault(key, value);
    }

    QStringList ReadKeys() const override { return Base::ReadKeys() + Encoder::Keys().ReadKeys(); }
    QStringList KeptKeys() const override
    {
        return Base::KeptKeys() + Encoder::Keys().KeptKeys(static_cast<const Encoder&>(*this));
    }

protected:
    using Base::Base;
};

} // namespace SettingsText

#pragma once
// A sheet's controls bound to properties of its encoder, declared once: a
// check box to a Boolean property, a menu to a property by its rows' tags, a
// group of controls through a binding of its own. From the bindings the sheet
// gets its opening load, the three trial hooks of SymbologySettingsWindow
// (KeepValues, ApplyControls, RestoreValues) and Reset.
//
// The bindings reach the encoder of the sheet's layer as Encoder, by one
// checked cast; a layer without one, or whose encoder is of another class,
// loads nothing, writes nothing and draws no preview.
//
// The controls' change events draw the sheet's trial preview once the sheet
// has opened (Open), never while the bindings load the controls: the load
// guard of every sheet is here.

#include "editor/SymbologySettingsWindow.h"
#include "engine/ArtisticLayer.h"
#include "platform/forms/DesktopCheckBox.h"
#include "platform/forms/DesktopPopupMenu.h"
#include "platform/forms/DesktopTextField.h"

#include <QMetaObject>
#include <QVariant>

#include <concepts>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace SheetBindings {

// One control (or group of controls) bound to an encoder of class Encoder.
template <class Encoder>
class Binding {
public:
    virtual ~Binding() = default;
    // The controls from the encoder.
    virtual void Load(const Encoder& encoder) = 0;
    // The encoder from the controls.
    virtual void Apply(Encoder& encoder) const = 0;
    // Remembers what Apply changes; Restore puts it back.
    virtual void Keep(const Encoder& encoder) = 0;
    virtual void Restore(Encoder& encoder) const = 0;
};

// A menu row's tag for a value, and the value of a tag: enumerations as
// 64-bit integers, anything else as itself.
template <class Value>
QVariant TagOf(const Value& value)
{
    if constexpr (std::is_enum_v<Value>) {
        return QVariant::fromValue(static_cast<qint64>(value));
    } else {
        return QVariant::fromValue(value);
    }
}

template <class Value>
Value ValueOfTag(const QVariant& tag)
{
    if constexpr (std::is_enum_v<Value>) {
        return static_cast<Value>(tag.toLongLong());
    } else {
        return tag.value<Value>();
    }
}

// A control bound to one property of the encoder, read by a getter and
// written by a setter: Keep remembers the property, Restore writes it back.
template <class Encoder, class Value>
class PropertyBinding : public Binding<Encoder> {
public:
    using Getter = std::function<Value(const Encoder&)>;
    using Setter = std::function<void(Encoder&, Value)>;

    void Keep(const Encoder& encoder) override { mKept = mGet(encoder); }
    void Restore(Encoder& encoder) const override { mSet(encoder, mKept); }

protected:
    PropertyBinding(Getter get, Setter set) : mGet(std::move(get)), mSet(std::move(set)) {}

    Getter mGet;
    Setter mSet;

private:
    Value mKept{};
};

// A check box's value is a Boolean property of the encoder.
template <class Encoder>
class CheckBoxBinding : public PropertyBinding<Encoder, bool> {
public:
    using typename PropertyBinding<Encoder, bool>::Getter;
    using typename PropertyBinding<Encoder, bool>::Setter;

    CheckBoxBinding(Platform::DesktopCheckBox* box, Getter get, Setter set)
        : PropertyBinding<Encoder, bool>(std::move(get), std::move(set)), mBox(box)
    {
    }
    // Bound to a Boolean field of the encoder.
    CheckBoxBinding(Platform::DesktopCheckBox* box, bool Encoder::*field)
        : CheckBoxBinding(box, field, [field](Encoder& encoder, bool value) { encoder.*field = value; })
    {
    }
    void Load(const Encoder& encoder) override { mBox->SetValue(this->mGet(encoder)); }
    // A box showing its entry as written (mixed) writes nothing.
    void Apply(Encoder& encoder) const override
    {
        if (!mBox->ShowsRefused()) this->mSet(encoder, mBox->Value());
    }

private:
    Platform::DesktopCheckBox* mBox;
};

// A menu's selected row is a property of the encoder: the row whose tag is
// the property's value. Loading a value that no row has leaves the selection
// as it is; with no row selected (or a separator) Apply writes nothing.
template <class Encoder, class Value>
class MenuBinding : public PropertyBinding<Encoder, Value> {
public:
    using typename PropertyBinding<Encoder, Value>::Getter;
    using typename PropertyBinding<Encoder, Value>::Setter;

    MenuBinding(Platform::DesktopPopupMenu* menu, Getter get, Setter set)
        : PropertyBinding<Encoder, Value>(std::move(get), std::move(set)), mMenu(menu)
    {
    }
    void Load(const Encoder& encoder) override
    {
        const QVariant tag = TagOf(this->mGet(encoder));
        for (std::int64_t row = 0; row <= mMenu->LastRowIndex(); ++row) {
            if (!mMenu->RowIsSeparator(row) && mMenu->RowTagAt(row) == tag) {
                mMenu->SetSelectedRowIndex(row);
                return;
            }
        }
    }
    void Apply(Encoder& encoder) const override
    {
        const std::int64_t row = mMenu->SelectedRowIndex();
        if (row >= 0 && !mMenu->RowIsSeparator(row) && !SymbologySettingsWindow::ShowsWritten(mMenu)) {
            this->mSet(encoder, ValueOfTag<Value>(mMenu->RowTagAt(row)));
        }
    }

private:
    Platform::DesktopPopupMenu* mMenu;
};

// The bindings of a sheet whose layer's encoder is an Encoder.
template <class Encoder>
class Bindings {
public:
    explicit Bindings(SymbologySettingsWindow* sheet) : mSheet(sheet) {}
    ~Bindings()
    {
        // The sheet outlives its members: its controls must not reach bindings that are gone.
        for (const QMetaObject::Connection& connection : mConnections) {
            QObject::disconnect(connection);
        }
    }
    Bindings(const Bindings&) = delete;
    Bindings& operator=(const Bindings&) = delete;

    // The layer's encoder as an Encoder; null without one.
    std::shared_ptr<Encoder> Target() const
    {
        const std::shared_ptr<ArtisticLayer> layer = mSheet->Finishing();
        return layer ? std::dynamic_pointer_cast<Encoder>(layer->GetBase()) : nullptr;
    }

    // A check box bound to a Boolean field, or to a getter and a setter
    // (member functions or anything callable with the encoder).
    void Bind(Platform::DesktopCheckBox* box, bool Encoder::*field)
    {
        Add(std::make_unique<CheckBoxBinding<Encoder>>(box, field), box, &Platform::DesktopCheckBox::ValueChanged);
    }
    void Bind(Platform::DesktopCheckBox* box, typename CheckBoxBinding<Encoder>::Getter get,
              typename CheckBoxBinding<Encoder>::Setter set)
    {
        Add(std::make_unique<CheckBoxBinding<Encoder>>(box, std::move(get), std::move(set)), box,
            &Platform::DesktopCheckBox::ValueChanged);
    }

    // A menu bound to a field, or to a getter and a setter, by its rows' tags.
    template <class Value>
    requires(!std::is_function_v<Value>) void Bind(Platform::DesktopPopupMenu* menu, Value Encoder::*field)
    {
        Bind(menu, field, [field](Encoder& encoder, Value value) { encoder.*field = std::move(value); });
    }
    template <class Get, class Set>
    requires std::invocable<Get&, const Encoder&>
    void Bind(Platform::DesktopPopupMenu* menu, Get get, Set set)
    {
        using Value = std::remove_cvref_t<std::invoke_result_t<Get&, const Encoder&>>;
        Add(std::make_unique<MenuBinding<Encoder, Value>>(menu, std::move(get), std::move(set)), menu,
            &Platform::DesktopPopupMenu::SelectionChanged);
    }

    // A group of controls that brings its binding (Group::Binding<Encoder>)
    // and announces its changes (Group::Changed).
    template <class Group>
    requires requires { typename Group::template Binding<Encoder>; }
    void Bind(Group* group)
    {
        Add(std::make_unique<typename Group::template Binding<Encoder>>(group), group, &Group::Changed);
    }

    // A binding of the sheet's own, whose controls announce their changes by
    // the sender's signal.
    template <class Sender, class Signal>
    void Add(std::unique_ptr<Binding<Encoder>> binding, const Sender* sender, Signal signal)
    {
        mBindings.push_back(std::move(binding));
        Watch(sender, signal);
    }

    // Makes a signal of sender a change of the bound controls.
    template <class Sender, class Signal>
    void Watch(const Sender* sender, Signal signal)
    {
        mConnections.push_back(QObject::connect(sender, signal, mSheet, [this] { Changed(); }));
    }

    // True from Open on, except while the bindings load the controls.
    bool Live() const { return mLive; }
    // What every bound control's change does: while live and with an encoder
    // of the bindings' class, the sheet's trial preview (keep, apply, draw,
    // restore).
    void Changed()
    {
        if (mLive && Target()) {
            mSheet->PreviewControls();
        }
    }

    // The controls from the layer's encoder; nothing without one.
    void Load()
    {
        if (const std::shared_ptr<Encoder> encoder = Target()) {
            LoadFrom(*encoder);
        }
    }
    // The end of the sheet's opening: Load, the entries the controls show as
    // written (SymbologySettingsWindow::ShowWrittenEntries), then the change
    // handling on and the first preview.
    void Open()
    {
        Load();
        mSheet->ShowWrittenEntries();
        mLive = true;
        Changed();
    }
    // The controls from an encoder's defaults, then one preview (once the
    // sheet has opened); the layer's encoder is left as it is.
    void Reset(const Encoder& defaults)
    {
        // A field's limit loaded before its text judges the text the reset leaves.
        const Platform::DesktopTextField::JudgingAfter judging;
        LoadFrom(defaults);
        Changed();
    }
    void Reset() requires std::default_initializable<Encoder>
    {
        const Encoder defaults;
        Reset(defaults);
    }

    // The sheet's KeepValues, ApplyControls and RestoreValues, in the order
    // the bindings were made.
    void Keep()
    {
        if (const std::shared_ptr<Encoder> encoder = Target()) {
            for (const auto& binding : mBindings) binding->Keep(*encoder);
        }
    }
    void Apply() const
    {
        if (const std::shared_ptr<Encoder> encoder = Target()) {
            for (const auto& binding : mBindings) binding->Apply(*encoder);
        }
    }
    void Restore() const
    {
        if (const std::shared_ptr<Encoder> encoder = Target()) {
            for (const auto& binding : mBindings) binding->Restore(*encoder);
        }
    }

private:
    // The controls from the encoder with the change handling off, then as it was.
    void LoadFrom(const Encoder& encoder)
    {
        struct Quiet {
            bool& live;
            const bool was = live;
            ~Quiet() { live = was; }
        } quiet{mLive};
        mLive = false;
        for (const auto& binding : mBindings) binding->Load(encoder);
    }

    SymbologySettingsWindow* mSheet;
    bool mLive = false;
    std::vector<std::unique_ptr<Binding<Encoder>>> mBindings;
    std::vector<QMetaObject::Connection> mConnections;
};

} // namespace SheetBindings

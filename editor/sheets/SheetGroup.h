#pragma once
// The names every group of a sheet's controls gives: its Design (places,
// tab indexes and texts) and its Binding to an encoder of any class.

template <class DesignType, template <class> class BindingTemplate>
struct SheetGroup {
    using Design = DesignType;

    template <class Encoder>
    using Binding = BindingTemplate<Encoder>;
};
